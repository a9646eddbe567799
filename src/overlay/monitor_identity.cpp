#include "overlay/monitor_identity.h"

#include <algorithm>

#include "base/path_names.h"

namespace luvek {
namespace {

constexpr std::u16string_view kPathStart = u"\\\\?\\";

bool IsControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsStorableField(std::u16string_view text, std::size_t max_length, bool semicolon_allowed) {
  return text.size() <= max_length && std::none_of(text.begin(), text.end(), [&](char16_t c) {
           return IsControlCharacter(c) || (!semicolon_allowed && c == u';');
         });
}

bool IsStorableDevice(std::u16string_view device) {
  return !device.empty() && IsStorableField(device, kMaxMonitorDeviceLength, false);
}

bool IsStorablePath(std::u16string_view path) {
  return path.size() > kPathStart.size() && path.starts_with(kPathStart) &&
         IsStorableField(path, kMaxMonitorPathLength, false);
}

bool IsStorableName(std::u16string_view name) {
  return IsStorableField(name, kMaxMonitorNameLength, true);
}

bool Same(const std::u16string& a, const std::u16string& b) {
  return !a.empty() && SameFolderIgnoringAsciiCase(a, b);
}

// The model in an interface path: the hardware id after "DISPLAY#" ("DEL40F6"), the
// same on every port; empty for a path of another shape.
std::u16string_view ModelOf(std::u16string_view path) {
  const std::size_t start = path.find(u'#');
  if (start == std::u16string_view::npos) return {};
  const std::size_t end = path.find(u'#', start + 1);
  if (end == std::u16string_view::npos) return {};
  return path.substr(start + 1, end - start - 1);
}

bool SameModel(std::u16string_view a, std::u16string_view b) {
  const std::u16string model_a(ModelOf(a));
  return !model_a.empty() && SameFolderIgnoringAsciiCase(model_a, std::u16string(ModelOf(b)));
}

std::optional<std::size_t> OnlyOfTheModel(const std::u16string& path,
                                          const std::vector<MonitorInfo>& monitors) {
  std::optional<std::size_t> found;
  for (std::size_t index = 0; index < monitors.size(); ++index) {
    if (!SameModel(path, monitors[index].path)) continue;
    if (found) return std::nullopt;
    found = index;
  }
  return found;
}

}  // namespace

std::optional<std::size_t> FindMonitor(const MonitorIdentity& wanted,
                                       const std::vector<MonitorInfo>& monitors) {
  for (std::size_t index = 0; index < monitors.size(); ++index) {
    if (Same(wanted.path, monitors[index].path)) return index;
  }
  if (!wanted.path.empty()) {
    if (const auto index = OnlyOfTheModel(wanted.path, monitors)) return index;
  }
  for (std::size_t index = 0; index < monitors.size(); ++index) {
    const MonitorInfo& monitor = monitors[index];
    if ((wanted.path.empty() || monitor.path.empty()) && Same(wanted.device, monitor.device))
      return index;
  }
  return std::nullopt;
}

std::u16string MonitorIdentityToText(const MonitorIdentity& monitor) {
  if (!IsStorableDevice(monitor.device) || !IsStorablePath(monitor.path)) return monitor.device;
  return monitor.device + u";" + monitor.path + u";" +
         (IsStorableName(monitor.name) ? monitor.name : u"");
}

MonitorIdentity MonitorIdentityFromText(std::u16string_view text) {
  const std::size_t device_end = text.find(u';');
  if (device_end != std::u16string_view::npos) {
    const std::u16string_view device = text.substr(0, device_end);
    const std::u16string_view rest = text.substr(device_end + 1);
    const std::size_t path_end = rest.find(u';');
    if (path_end != std::u16string_view::npos) {
      const std::u16string_view path = rest.substr(0, path_end);
      const std::u16string_view name = rest.substr(path_end + 1);
      if (IsStorableDevice(device) && IsStorablePath(path) && IsStorableName(name)) {
        return {std::u16string(device), std::u16string(path), std::u16string(name)};
      }
    }
  }
  return {std::u16string(text), u"", u""};
}

}  // namespace luvek

#include "reminding/monitor_choice.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace luvek {
namespace {

constexpr std::u16string_view kPrimaryText = u"primary";
constexpr std::u16string_view kCursorText = u"cursor";
constexpr std::u16string_view kDevicePrefix = u"device;";

bool IsControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The limits of a device name stored alone, which earlier versions wrote and read.
bool IsStorableDevice(std::u16string_view device) {
  return !device.empty() && device.size() <= kMaxMonitorDeviceLength &&
         std::none_of(device.begin(), device.end(), IsControlCharacter);
}

// The squared distance from the point to the nearest pixel of the work area: 0 inside
// it (half-open, as Windows' RECT: the right and bottom edges lie outside).
std::int64_t SquaredDistance(const Rect& work, Point point) {
  const auto axis = [](std::int64_t at, std::int64_t start, std::int64_t length) -> std::int64_t {
    const std::int64_t last = start + std::max<std::int64_t>(length, 1) - 1;
    return at < start ? start - at : (at > last ? at - last : 0);
  };
  const std::int64_t dx = axis(point.x, work.x, work.width);
  const std::int64_t dy = axis(point.y, work.y, work.height);
  return dx * dx + dy * dy;
}

std::size_t PrimaryIndex(const std::vector<MonitorInfo>& monitors) {
  const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                    [](const MonitorInfo& monitor) { return monitor.primary; });
  return primary == monitors.end() ? 0 : static_cast<std::size_t>(primary - monitors.begin());
}

// The first work area that holds the cursor (at distance 0), else the nearest one;
// of two as near, the first listed.
std::size_t IndexUnderCursor(const std::vector<MonitorInfo>& monitors, Point cursor) {
  std::size_t nearest = 0;
  for (std::size_t index = 1; index < monitors.size(); ++index) {
    if (SquaredDistance(monitors[index].work, cursor) <
        SquaredDistance(monitors[nearest].work, cursor)) {
      nearest = index;
    }
  }
  return nearest;
}

}  // namespace

std::optional<std::size_t> ChooseMonitor(const MonitorChoice& choice,
                                         const std::vector<MonitorInfo>& monitors, Point cursor) {
  if (monitors.empty()) return std::nullopt;
  switch (choice.kind) {
    case MonitorKind::kUnderCursor:
      return IndexUnderCursor(monitors, cursor);
    case MonitorKind::kNamed:
      if (const std::optional<std::size_t> index = FindMonitor(choice.monitor, monitors))
        return index;
      break;
    case MonitorKind::kPrimary:
      break;
  }
  return PrimaryIndex(monitors);
}

std::u16string MonitorChoiceToText(const MonitorChoice& choice) {
  switch (choice.kind) {
    case MonitorKind::kUnderCursor:
      return std::u16string(kCursorText);
    case MonitorKind::kNamed: {
      std::u16string text = std::u16string(kDevicePrefix) + MonitorIdentityToText(choice.monitor);
      if (MonitorChoiceFromText(text)) return text;
      break;
    }
    case MonitorKind::kPrimary:
      break;
  }
  return std::u16string(kPrimaryText);
}

std::optional<MonitorChoice> MonitorChoiceFromText(const std::u16string& text) {
  const std::u16string_view view(text);
  if (view == kPrimaryText) return MonitorChoice{MonitorKind::kPrimary, {}};
  if (view == kCursorText) return MonitorChoice{MonitorKind::kUnderCursor, {}};
  if (!view.starts_with(kDevicePrefix)) return std::nullopt;
  MonitorIdentity monitor = MonitorIdentityFromText(view.substr(kDevicePrefix.size()));
  if (monitor.path.empty() && !IsStorableDevice(monitor.device)) return std::nullopt;
  return MonitorChoice{MonitorKind::kNamed, std::move(monitor)};
}

}  // namespace luvek

#include "reminding/device_use.h"

#include <algorithm>

namespace luvek {
namespace {

// Lower case within the alphabets whose capitals sit at a fixed distance from their
// small letters, or in pairs of a capital and its small letter.
char16_t LowerCase(char16_t unit) {
  if (unit >= u'A' && unit <= u'Z') return unit + 0x20;
  if (unit >= 0x00C0 && unit <= 0x00DE && unit != 0x00D7) return unit + 0x20;  // Latin-1, not '×'
  // Latin Extended-A; the Turkish dotted capital I has no small letter of its own.
  if (unit >= 0x0100 && unit <= 0x0137 && unit % 2 == 0 && unit != 0x0130) return unit + 1;
  if (unit >= 0x0139 && unit <= 0x0148 && unit % 2 == 1) return unit + 1;
  if (unit >= 0x014A && unit <= 0x0177 && unit % 2 == 0) return unit + 1;
  if (unit >= 0x0179 && unit <= 0x017E && unit % 2 == 1) return unit + 1;
  if (unit == 0x0178) return 0x00FF;
  if (unit >= 0x0391 && unit <= 0x03AB && unit != 0x03A2) return unit + 0x20;  // Greek
  if (unit >= 0x0410 && unit <= 0x042F) return unit + 0x20;                    // Cyrillic
  if (unit >= 0x0400 && unit <= 0x040F) return unit + 0x50;
  return unit;
}

// "Contoso.Meet_8wekyb3d8bbwe" is read as "Contoso.Meet".
std::u16string PackageName(std::u16string_view family_name) {
  return std::u16string(family_name.substr(0, family_name.rfind(u'_')));
}

}  // namespace

std::u16string FoldedPath(std::u16string_view path) {
  std::u16string folded(path);
  std::transform(folded.begin(), folded.end(), folded.begin(), LowerCase);
  return folded;
}

std::u16string DesktopProgramPath(std::u16string_view entry_name) {
  std::u16string path(entry_name);
  std::replace(path.begin(), path.end(), u'#', u'\\');
  return path;
}

std::u16string FileNameOf(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

bool BegunSinceStartAndNotEnded(const DeviceUseEntry& entry, std::uint64_t machine_start) {
  return entry.start != 0 && entry.start > machine_start && entry.stop == 0;
}

bool NeedsRunningPrograms(const std::vector<DeviceUseEntry>& entries, std::uint64_t machine_start) {
  return std::any_of(entries.begin(), entries.end(), [&](const DeviceUseEntry& entry) {
    return entry.desktop_program && BegunSinceStartAndNotEnded(entry, machine_start);
  });
}

std::optional<std::u16string> ProgramHoldingDevice(
    const std::vector<DeviceUseEntry>& entries, std::uint64_t machine_start,
    const std::set<std::u16string>& running_programs) {
  for (const DeviceUseEntry& entry : entries) {
    if (!BegunSinceStartAndNotEnded(entry, machine_start)) continue;
    if (!entry.desktop_program) return PackageName(entry.name);
    const std::u16string path = DesktopProgramPath(entry.name);
    if (running_programs.contains(FoldedPath(path))) return FileNameOf(path);
  }
  return std::nullopt;
}

std::optional<std::uint32_t> ProcessCapturing(const std::vector<CaptureSession>& sessions,
                                              std::uint32_t own_process_id) {
  for (const CaptureSession& session : sessions) {
    if (session.active && !session.system_sounds && session.process_id != 0 &&
        session.process_id != own_process_id) {
      return session.process_id;
    }
  }
  return std::nullopt;
}

}  // namespace luvek

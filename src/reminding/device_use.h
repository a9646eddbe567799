#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace luvek {

// One program's entry where Windows records the use of the camera or the microphone for
// its privacy indicator. Times are FILETIME units (100 ns since 1601, UTC); 0 stands
// for a value that is absent.
struct DeviceUseEntry {
  std::u16string name;           // a package family name, or a desktop program's path
                                 // with '#' for each '\'
  bool desktop_program = false;  // the entry lies below "NonPackaged"
  std::uint64_t start = 0;       // LastUsedTimeStart
  std::uint64_t stop = 0;        // LastUsedTimeStop: 0 while the use lasts
};

// A path as the running programs and the entries are compared: Windows ignores the
// case of file names, so the letters of the Latin, Greek and Cyrillic alphabets are
// taken in lower case.
std::u16string FoldedPath(std::u16string_view path);
// The path a desktop program's entry is named after: each '#' back to '\'.
std::u16string DesktopProgramPath(std::u16string_view entry_name);
// The last part of a path ("meet.exe"), as the user reads which program it is.
std::u16string FileNameOf(std::u16string_view path);

// Whether an entry may tell of a use going on now: begun after the machine's last start
// and not ended. Windows leaves an entry with no end behind when a program crashed or
// was removed while it used the device, and the entry outlives restarts.
bool BegunSinceStartAndNotEnded(const DeviceUseEntry& entry, std::uint64_t machine_start);
// Whether ProgramHoldingDevice would look at the running programs: one of the entries
// is a desktop program's that may be in use. Listing the processes is left undone
// otherwise.
bool NeedsRunningPrograms(const std::vector<DeviceUseEntry>& entries, std::uint64_t machine_start);

// The program that holds the device by its entries, as the user reads its name, or
// none: the first entry that began since the machine's start and has not ended, and,
// for a desktop program, whose program runs now (its FoldedPath among
// `running_programs`, each folded as FoldedPath does). A desktop program is named by
// its file name ("meet.exe"), a packaged app by its package's name without the
// publisher's id ("Contoso.Meet"); a packaged app's use is taken as the entry tells it.
std::optional<std::u16string> ProgramHoldingDevice(
    const std::vector<DeviceUseEntry>& entries, std::uint64_t machine_start,
    const std::set<std::u16string>& running_programs);

// One audio session on a capture endpoint, as Core Audio tells it.
struct CaptureSession {
  std::uint32_t process_id = 0;
  bool active = false;         // AudioSessionStateActive: it captures now
  bool system_sounds = false;  // the session of the system's own sounds
};
// The process that captures sound now: that of the first active session that is
// neither the system sounds' nor of `own_process_id` (nor of the idle process 0).
std::optional<std::uint32_t> ProcessCapturing(const std::vector<CaptureSession>& sessions,
                                              std::uint32_t own_process_id);

}  // namespace luvek

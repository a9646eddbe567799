#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace luvek {

// What a second start of the program may tell the running one. The numbers travel
// between processes: they never change meaning, and new ones go at the end.
enum class RemoteAction : std::uint32_t {
  kPause = 1,  // for `minutes`
  kPauseUntilTomorrow,
  kResume,
  kShowNow,
  kDone,
  kSnooze,
  kOpenSettings,
};

inline constexpr int kShortestRemotePauseMinutes = 1;
inline constexpr int kLongestRemotePauseMinutes = 24 * 60;

struct RemoteCommand {
  RemoteAction action = RemoteAction::kResume;
  // Only for kPause, within the limits above; 0 for every other action.
  std::int32_t minutes = 0;
  bool operator==(const RemoteCommand&) const = default;
};

// Why a new switch was refused; each has its one line for the user.
enum class RemoteRefusal {
  kPauseNeedsMinutes,  // -pause without a value, or one it does not take
  kTooManyArguments,   // anything after the switch and its value
};

// One look at the arguments after the program's name. A list that does not start with
// one of the new switches is no business of theirs: it goes its old way.
struct RemoteSwitches {
  enum class Outcome { kNotRemote, kCommand, kRefused };
  Outcome outcome = Outcome::kNotRemote;
  RemoteCommand command;
  RemoteRefusal refusal = RemoteRefusal::kPauseNeedsMinutes;
  // The switch as given, for the line that names it.
  std::u16string name;
};

// Switches are compared exactly, as the theme installer's is: "-Pause" is not one.
// -pause takes a number of minutes (decimal digits only, 1 to 1440) or "tomorrow".
RemoteSwitches ReadRemoteSwitches(const std::vector<std::u16string>& arguments);

// The switches that ask for `command`, as a user would type them: "-pause 45".
std::u16string RemoteCommandSwitches(const RemoteCommand& command);

// The form a command travels in (WM_COPYDATA): its tag, then a version, the action and
// the minutes, each four bytes, least significant first.
inline constexpr std::uint32_t kRemoteCommandTag = 0x4C564B52;  // "LVKR"
inline constexpr std::uint32_t kRemoteCommandVersion = 1;
inline constexpr std::size_t kRemoteCommandSize = 12;
std::array<std::uint8_t, kRemoteCommandSize> RemoteCommandBytes(const RemoteCommand& command);
// What anyone on the desktop sent: a command only when the tag, the size, the version,
// the action and its minutes are all as RemoteCommandBytes makes them.
std::optional<RemoteCommand> RemoteCommandFrom(std::uint64_t tag, const void* data,
                                               std::size_t size);

}  // namespace luvek

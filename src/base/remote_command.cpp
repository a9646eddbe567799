#include "base/remote_command.h"

#include <cstring>
#include <string_view>

namespace luvek {
namespace {

struct Switch {
  std::u16string_view name;
  RemoteAction action;
};

constexpr std::u16string_view kPauseSwitch = u"-pause";
constexpr Switch kSwitches[] = {
    {kPauseSwitch, RemoteAction::kPause},  {u"-resume", RemoteAction::kResume},
    {u"-shownow", RemoteAction::kShowNow}, {u"-done", RemoteAction::kDone},
    {u"-snooze", RemoteAction::kSnooze},   {u"-settings", RemoteAction::kOpenSettings},
};

constexpr std::u16string_view kTomorrow = u"tomorrow";

// Leading zeros are taken ("-pause 05" in a script means five minutes); anything but
// digits is not, and a long run of digits stops being counted once past the limit.
std::optional<std::int32_t> PauseMinutes(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t minutes = 0;
  for (const char16_t unit : text) {
    if (unit < u'0' || unit > u'9') return std::nullopt;
    minutes = minutes * 10 + (unit - u'0');
    if (minutes > kLongestRemotePauseMinutes) return std::nullopt;
  }
  if (minutes < kShortestRemotePauseMinutes) return std::nullopt;
  return minutes;
}

RemoteSwitches Refused(std::u16string_view name, RemoteRefusal refusal) {
  RemoteSwitches result;
  result.outcome = RemoteSwitches::Outcome::kRefused;
  result.refusal = refusal;
  result.name = name;
  return result;
}

RemoteSwitches Told(std::u16string_view name, RemoteAction action, std::int32_t minutes = 0) {
  RemoteSwitches result;
  result.outcome = RemoteSwitches::Outcome::kCommand;
  result.command = {action, minutes};
  result.name = name;
  return result;
}

RemoteSwitches ReadPause(const std::vector<std::u16string>& arguments) {
  const std::u16string_view name = kPauseSwitch;
  if (arguments.size() < 2) return Refused(name, RemoteRefusal::kPauseNeedsMinutes);
  std::optional<RemoteCommand> command;
  if (arguments[1] == kTomorrow) {
    command = RemoteCommand{RemoteAction::kPauseUntilTomorrow, 0};
  } else if (const auto minutes = PauseMinutes(arguments[1])) {
    command = RemoteCommand{RemoteAction::kPause, *minutes};
  }
  if (!command) return Refused(name, RemoteRefusal::kPauseNeedsMinutes);
  if (arguments.size() > 2) return Refused(name, RemoteRefusal::kTooManyArguments);
  return Told(name, command->action, command->minutes);
}

void PutWord(std::uint8_t* at, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

std::uint32_t WordAt(const std::uint8_t* at) {
  std::uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word |= std::uint32_t{at[i]} << (8 * i);
  return word;
}

bool MinutesFit(RemoteAction action, std::int32_t minutes) {
  if (action == RemoteAction::kPause)
    return minutes >= kShortestRemotePauseMinutes && minutes <= kLongestRemotePauseMinutes;
  return minutes == 0;
}

}  // namespace

RemoteSwitches ReadRemoteSwitches(const std::vector<std::u16string>& arguments) {
  if (arguments.empty()) return {};
  for (const Switch& known : kSwitches) {
    if (arguments[0] != known.name) continue;
    if (known.action == RemoteAction::kPause) return ReadPause(arguments);
    if (arguments.size() > 1) return Refused(known.name, RemoteRefusal::kTooManyArguments);
    return Told(known.name, known.action);
  }
  return {};
}

std::u16string RemoteCommandSwitches(const RemoteCommand& command) {
  if (command.action == RemoteAction::kPauseUntilTomorrow)
    return std::u16string(kPauseSwitch) + u" " + std::u16string(kTomorrow);
  for (const Switch& known : kSwitches) {
    if (known.action != command.action) continue;
    std::u16string text(known.name);
    if (command.action != RemoteAction::kPause) return text;
    text += u' ';
    for (const char digit : std::to_string(command.minutes)) text += static_cast<char16_t>(digit);
    return text;
  }
  return {};
}

std::array<std::uint8_t, kRemoteCommandSize> RemoteCommandBytes(const RemoteCommand& command) {
  std::array<std::uint8_t, kRemoteCommandSize> bytes{};
  PutWord(bytes.data(), kRemoteCommandVersion);
  PutWord(bytes.data() + 4, static_cast<std::uint32_t>(command.action));
  PutWord(bytes.data() + 8, static_cast<std::uint32_t>(command.minutes));
  return bytes;
}

std::optional<RemoteCommand> RemoteCommandFrom(std::uint64_t tag, const void* data,
                                               std::size_t size) {
  if (tag != kRemoteCommandTag || !data || size != kRemoteCommandSize) return std::nullopt;
  std::uint8_t bytes[kRemoteCommandSize];
  std::memcpy(bytes, data, size);
  if (WordAt(bytes) != kRemoteCommandVersion) return std::nullopt;
  const std::uint32_t action = WordAt(bytes + 4);
  if (action < static_cast<std::uint32_t>(RemoteAction::kPause) ||
      action > static_cast<std::uint32_t>(RemoteAction::kOpenSettings)) {
    return std::nullopt;
  }
  const auto minutes = static_cast<std::int32_t>(WordAt(bytes + 8));
  const RemoteCommand command{static_cast<RemoteAction>(action), minutes};
  if (!MinutesFit(command.action, command.minutes)) return std::nullopt;
  return command;
}

}  // namespace luvek

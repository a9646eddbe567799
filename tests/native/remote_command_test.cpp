#include "base/remote_command.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace luvek {
namespace {

using Outcome = RemoteSwitches::Outcome;
using Arguments = std::vector<std::u16string>;

TEST(RemoteCommandTest, EachSwitchReadsAsItsCommandOrItsRefusal) {
  const struct {
    const char* what;
    Arguments arguments;
    Outcome outcome;
    RemoteCommand command;
    RemoteRefusal refusal;
  } cases[] = {
      {"pause for minutes", {u"-pause", u"45"}, Outcome::kCommand, {RemoteAction::kPause, 45}},
      {"the shortest pause", {u"-pause", u"1"}, Outcome::kCommand, {RemoteAction::kPause, 1}},
      {"the longest pause", {u"-pause", u"1440"}, Outcome::kCommand, {RemoteAction::kPause, 1440}},
      {"leading zeros", {u"-pause", u"0030"}, Outcome::kCommand, {RemoteAction::kPause, 30}},
      {"until tomorrow",
       {u"-pause", u"tomorrow"},
       Outcome::kCommand,
       {RemoteAction::kPauseUntilTomorrow, 0}},
      {"resume", {u"-resume"}, Outcome::kCommand, {RemoteAction::kResume, 0}},
      {"show now", {u"-shownow"}, Outcome::kCommand, {RemoteAction::kShowNow, 0}},
      {"done", {u"-done"}, Outcome::kCommand, {RemoteAction::kDone, 0}},
      {"snooze", {u"-snooze"}, Outcome::kCommand, {RemoteAction::kSnooze, 0}},
      {"settings", {u"-settings"}, Outcome::kCommand, {RemoteAction::kOpenSettings, 0}},
      {"pause alone", {u"-pause"}, Outcome::kRefused, {}, RemoteRefusal::kPauseNeedsMinutes},
      {"no minutes", {u"-pause", u"0"}, Outcome::kRefused, {}, RemoteRefusal::kPauseNeedsMinutes},
      {"a day and a minute",
       {u"-pause", u"1441"},
       Outcome::kRefused,
       {},
       RemoteRefusal::kPauseNeedsMinutes},
      {"digits past any int",
       {u"-pause", u"99999999999999999999"},
       Outcome::kRefused,
       {},
       RemoteRefusal::kPauseNeedsMinutes},
      {"a word", {u"-pause", u"soon"}, Outcome::kRefused, {}, RemoteRefusal::kPauseNeedsMinutes},
      {"a sign", {u"-pause", u"+5"}, Outcome::kRefused, {}, RemoteRefusal::kPauseNeedsMinutes},
      {"negative", {u"-pause", u"-5"}, Outcome::kRefused, {}, RemoteRefusal::kPauseNeedsMinutes},
      {"an empty value",
       {u"-pause", u""},
       Outcome::kRefused,
       {},
       RemoteRefusal::kPauseNeedsMinutes},
      {"tomorrow in capitals",
       {u"-pause", u"Tomorrow"},
       Outcome::kRefused,
       {},
       RemoteRefusal::kPauseNeedsMinutes},
      {"full-width digits",
       {u"-pause", u"\uFF15"},
       Outcome::kRefused,
       {},
       RemoteRefusal::kPauseNeedsMinutes},
      {"after a pause",
       {u"-pause", u"5", u"more"},
       Outcome::kRefused,
       {},
       RemoteRefusal::kTooManyArguments},
      {"after a switch without value",
       {u"-resume", u"now"},
       Outcome::kRefused,
       {},
       RemoteRefusal::kTooManyArguments},
      {"no arguments", {}, Outcome::kNotRemote},
      {"the theme installer", {u"-itheme", u"C:\\Calm.lvkt"}, Outcome::kNotRemote},
      {"a switch in capitals", {u"-Pause", u"5"}, Outcome::kNotRemote},
      {"a switch with a slash", {u"/resume"}, Outcome::kNotRemote},
      {"a longer word", {u"-pauses", u"5"}, Outcome::kNotRemote},
      {"a new switch later on", {u"-itheme", u"-resume"}, Outcome::kNotRemote},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RemoteSwitches read = ReadRemoteSwitches(c.arguments);
    ASSERT_EQ(read.outcome, c.outcome);
    if (c.outcome == Outcome::kCommand) EXPECT_EQ(read.command, c.command);
    if (c.outcome == Outcome::kRefused) EXPECT_EQ(read.refusal, c.refusal);
    if (c.outcome != Outcome::kNotRemote) EXPECT_EQ(read.name, c.arguments.front());
  }
}

// The log names each command by the switches that ask for it, and they read back as it.
TEST(RemoteCommandTest, EachCommandIsNamedByItsSwitches) {
  const struct {
    RemoteCommand command;
    std::u16string switches;
  } cases[] = {
      {{RemoteAction::kPause, 45}, u"-pause 45"},
      {{RemoteAction::kPause, 1440}, u"-pause 1440"},
      {{RemoteAction::kPauseUntilTomorrow, 0}, u"-pause tomorrow"},
      {{RemoteAction::kResume, 0}, u"-resume"},
      {{RemoteAction::kShowNow, 0}, u"-shownow"},
      {{RemoteAction::kDone, 0}, u"-done"},
      {{RemoteAction::kSnooze, 0}, u"-snooze"},
      {{RemoteAction::kOpenSettings, 0}, u"-settings"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemoteCommandSwitches(c.command), c.switches);
    Arguments arguments;
    std::u16string rest = c.switches;
    for (std::size_t space; (space = rest.find(u' ')) != std::u16string::npos;) {
      arguments.push_back(rest.substr(0, space));
      rest.erase(0, space + 1);
    }
    arguments.push_back(rest);
    const RemoteSwitches read = ReadRemoteSwitches(arguments);
    EXPECT_EQ(read.outcome, Outcome::kCommand);
    EXPECT_EQ(read.command, c.command);
  }
}

std::array<std::uint8_t, kRemoteCommandSize> Bytes(std::uint32_t version, std::uint32_t action,
                                                   std::uint32_t minutes) {
  std::array<std::uint8_t, kRemoteCommandSize> bytes{};
  const std::uint32_t words[] = {version, action, minutes};
  for (int w = 0; w < 3; ++w) {
    for (int i = 0; i < 4; ++i) bytes[4 * w + i] = static_cast<std::uint8_t>(words[w] >> (8 * i));
  }
  return bytes;
}

TEST(RemoteCommandTest, EveryCommandTravelsAndArrivesAsItWas) {
  for (std::uint32_t action = 1; action <= 7; ++action) {
    const RemoteCommand command{static_cast<RemoteAction>(action), action == 1 ? 1440 : 0};
    const auto bytes = RemoteCommandBytes(command);
    EXPECT_EQ(bytes, Bytes(1, action, static_cast<std::uint32_t>(command.minutes)));
    EXPECT_EQ(RemoteCommandFrom(kRemoteCommandTag, bytes.data(), bytes.size()), command) << action;
  }
}

// Any window on the desktop may send anything: only the one form is a command.
TEST(RemoteCommandTest, AnythingElseThatArrivesIsNoCommand) {
  const auto good = Bytes(1, 1, 30);
  ASSERT_TRUE(RemoteCommandFrom(kRemoteCommandTag, good.data(), good.size()));
  std::vector<std::uint8_t> longer(good.begin(), good.end());
  longer.push_back(0);
  const struct {
    const char* what;
    std::uint64_t tag;
    std::array<std::uint8_t, kRemoteCommandSize> bytes;
    std::size_t size;
  } cases[] = {
      {"another tag", kRemoteCommandTag + 1, good, good.size()},
      {"the tag in the upper half", std::uint64_t{kRemoteCommandTag} << 32, good, good.size()},
      {"too short", kRemoteCommandTag, good, good.size() - 1},
      {"nothing", kRemoteCommandTag, good, 0},
      {"a later version", kRemoteCommandTag, Bytes(2, 1, 30), good.size()},
      {"version 0", kRemoteCommandTag, Bytes(0, 1, 30), good.size()},
      {"action 0", kRemoteCommandTag, Bytes(1, 0, 0), good.size()},
      {"an action past the last", kRemoteCommandTag, Bytes(1, 8, 0), good.size()},
      {"a pause of 0 minutes", kRemoteCommandTag, Bytes(1, 1, 0), good.size()},
      {"a pause past a day", kRemoteCommandTag, Bytes(1, 1, 1441), good.size()},
      {"a negative pause", kRemoteCommandTag, Bytes(1, 1, 0xFFFFFFFF), good.size()},
      {"minutes with another action", kRemoteCommandTag, Bytes(1, 3, 5), good.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(RemoteCommandFrom(c.tag, c.bytes.data(), c.size));
  }
  EXPECT_FALSE(RemoteCommandFrom(kRemoteCommandTag, longer.data(), longer.size()));
  EXPECT_FALSE(RemoteCommandFrom(kRemoteCommandTag, nullptr, good.size()));
}

}  // namespace
}  // namespace luvek

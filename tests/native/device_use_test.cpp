// Which program holds the camera or the microphone: the entries Windows keeps for its
// privacy indicator read against the machine's start and the programs that run, and
// Core Audio's capture sessions.
#include "reminding/device_use.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

// FILETIME units.
constexpr std::uint64_t kHour = 36'000'000'000;
constexpr std::uint64_t kBoot = 133'000'000'000'000'000;  // some day of 2022
constexpr std::uint64_t kBeforeBoot = kBoot - 48 * kHour;
constexpr std::uint64_t kAfterBoot = kBoot + kHour;

const std::u16string kMeet = u"C:#Program Files#Meet#meet.exe";
const std::set<std::u16string> kMeetRuns = {u"c:\\program files\\meet\\meet.exe",
                                            u"c:\\windows\\explorer.exe"};

TEST(DeviceUseTest, AnEntryHoldsTheDeviceOnlyWhileItsUseCanStillGoOn) {
  const struct {
    const char* what;
    std::vector<DeviceUseEntry> entries;
    std::set<std::u16string> running;
    std::optional<std::u16string> holder;
  } cases[] = {
      {"nothing recorded", {}, kMeetRuns, std::nullopt},
      {"left over from before the start", {{kMeet, true, kBeforeBoot, 0}}, kMeetRuns, std::nullopt},
      {"begun since the start, not ended, running",
       {{kMeet, true, kAfterBoot, 0}},
       kMeetRuns,
       u"meet.exe"},
      {"its program does not run",
       {{u"C:#Program Files#Gone#meet.exe", true, kAfterBoot, 0}},
       kMeetRuns,
       std::nullopt},
      {"ended", {{kMeet, true, kAfterBoot, kAfterBoot + 10}}, kMeetRuns, std::nullopt},
      {"never begun", {{kMeet, true, 0, 0}}, kMeetRuns, std::nullopt},
      {"begun at the start itself", {{kMeet, true, kBoot, 0}}, kMeetRuns, std::nullopt},
      {"a packaged app since the start",
       {{u"Contoso.Meet_8wekyb3d8bbwe", false, kAfterBoot, 0}},
       {},
       u"Contoso.Meet"},
      {"a packaged app left over",
       {{u"Contoso.Meet_8wekyb3d8bbwe", false, kBeforeBoot, 0}},
       {},
       std::nullopt},
      {"a package name without a publisher's id", {{u"Odd", false, kAfterBoot, 0}}, {}, u"Odd"},
      {"the path's case differs",
       {{u"c:#PROGRAM FILES#meet#Meet.EXE", true, kAfterBoot, 0}},
       kMeetRuns,
       u"Meet.EXE"},
      {"letters beyond ASCII in either case",
       {{u"C:#Users#\u00C9LO\u00CFSE#\u0414\u0410.exe", true, kAfterBoot, 0}},
       {u"c:\\users\\\u00E9lo\u00EFse\\\u0434\u0430.exe"},
       u"\u0414\u0410.exe"},
      {"a path that only shares the file name",
       {{u"C:#Other#meet.exe", true, kAfterBoot, 0}},
       kMeetRuns,
       std::nullopt},
      {"a leftover before the one in use",
       {{u"C:#Program Files#Gone#meet.exe", true, kAfterBoot, 0},
        {u"Contoso.Old_1", false, kBeforeBoot, 0},
        {kMeet, true, kAfterBoot, 0}},
       kMeetRuns,
       u"meet.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProgramHoldingDevice(c.entries, kBoot, c.running), c.holder);
  }
}

// The processes are listed only for a desktop program's entry that may be in use.
TEST(DeviceUseTest, TheRunningProgramsAreNeededOnlyForADesktopProgramThatMayBeInUse) {
  EXPECT_FALSE(NeedsRunningPrograms({}, kBoot));
  EXPECT_FALSE(NeedsRunningPrograms(
      {{kMeet, true, kBeforeBoot, 0}, {kMeet, true, kAfterBoot, kAfterBoot}}, kBoot));
  EXPECT_FALSE(NeedsRunningPrograms({{u"Contoso.Meet_1", false, kAfterBoot, 0}}, kBoot));
  EXPECT_TRUE(NeedsRunningPrograms(
      {{u"Contoso.Meet_1", false, kBeforeBoot, 0}, {kMeet, true, kAfterBoot, 0}}, kBoot));
}

TEST(DeviceUseTest, PathsAreReadBackFromTheEntriesNames) {
  EXPECT_EQ(DesktopProgramPath(u"C:#Program Files#Meet#meet.exe"),
            u"C:\\Program Files\\Meet\\meet.exe");
  EXPECT_EQ(DesktopProgramPath(u"\\\\?#no"), u"\\\\?\\no");
  EXPECT_EQ(FileNameOf(u"C:\\Program Files\\Meet\\meet.exe"), u"meet.exe");
  EXPECT_EQ(FileNameOf(u"meet.exe"), u"meet.exe");
  EXPECT_EQ(FoldedPath(u"C:\\\u00C0\u00D7\u0130\u0178\u0401\u03A3"),
            u"c:\\\u00E0\u00D7\u0130\u00FF\u0451\u03C3");
}

TEST(DeviceUseTest, TheCapturingProcessIsAnotherProgramsActiveSession) {
  constexpr std::uint32_t kOwn = 40;
  const struct {
    const char* what;
    std::vector<CaptureSession> sessions;
    std::optional<std::uint32_t> process;
  } cases[] = {
      {"no sessions", {}, std::nullopt},
      {"an active one", {{1234, true, false}}, 1234},
      {"inactive or expired", {{1234, false, false}}, std::nullopt},
      {"the system sounds", {{1234, true, true}}, std::nullopt},
      {"our own", {{kOwn, true, false}}, std::nullopt},
      {"the idle process", {{0, true, false}}, std::nullopt},
      {"the first of another program's among others",
       {{kOwn, true, false}, {77, false, false}, {88, true, false}, {99, true, false}},
       88},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProcessCapturing(c.sessions, kOwn), c.process);
  }
}

}  // namespace
}  // namespace luvek

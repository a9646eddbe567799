#include "reminding/pause.h"

#include <gtest/gtest.h>

#include <limits>

namespace luvek {
namespace {

// 2023-11-14 22:13:20 UTC: twenty seconds into a minute.
constexpr std::int64_t kNow = 1700000000;
constexpr std::int64_t kMinuteStart = kNow - 20;

constexpr Pause Until(std::int64_t utc_seconds) {
  return Pause{.kind = PauseKind::kUntilTime, .until_utc_seconds = utc_seconds};
}

TEST(PauseTest, EachChoiceStartsItsPause) {
  const struct {
    const char* what;
    PauseChoice choice;
    int minutes_until_tomorrow;
    Pause pause;
  } cases[] = {
      {"30 minutes", PauseChoice::k30Minutes, 600, Until(kNow + 1800)},
      {"an hour", PauseChoice::k1Hour, 600, Until(kNow + 3600)},
      {"two hours", PauseChoice::k2Hours, 600, Until(kNow + 7200)},
      {"tomorrow, on its minute", PauseChoice::kUntilTomorrow, 600, Until(kMinuteStart + 36000)},
      {"tomorrow is at least a minute", PauseChoice::kUntilTomorrow, 0, Until(kMinuteStart + 60)},
      {"tomorrow is at most a week", PauseChoice::kUntilTomorrow, 20000,
       Until(kMinuteStart + 7 * 86400)},
      {"until resumed", PauseChoice::kUntilResumed, 600,
       Pause{.kind = PauseKind::kUntilResumed, .until_utc_seconds = 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PauseFrom(c.choice, kNow, c.minutes_until_tomorrow), c.pause);
  }
}

// From the moment asked, not from the minute's start; a length past the limits is
// taken as the nearest limit, so the pause made always runs.
TEST(PauseTest, APauseOfMinutesRunsForThemFromNow) {
  const struct {
    int minutes;
    Pause pause;
  } cases[] = {
      {1, Until(kNow + 60)},
      {45, Until(kNow + 2700)},
      {1440, Until(kNow + 86400)},
      {0, Until(kNow + 60)},
      {-5, Until(kNow + 60)},
      {static_cast<int>(kLongestPauseSeconds / 60) + 1, Until(kNow + kLongestPauseSeconds)},
      {std::numeric_limits<int>::max(), Until(kNow + kLongestPauseSeconds)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutes);
    const Pause pause = PauseForMinutes(c.minutes, kNow);
    EXPECT_EQ(pause, c.pause);
    EXPECT_TRUE(IsPaused(pause, kNow));
  }
}

TEST(PauseTest, ATimedPauseEndsByItself) {
  const struct {
    const char* what;
    Pause pause;
    std::int64_t now;
    bool paused;
    std::optional<std::int64_t> seconds_left;
  } cases[] = {
      {"no pause", Pause{}, kNow, false, std::nullopt},
      {"until resumed", Pause{.kind = PauseKind::kUntilResumed, .until_utc_seconds = 0}, kNow, true,
       std::nullopt},
      {"running", Until(kNow + 1800), kNow, true, 1800},
      {"its last second", Until(kNow + 1), kNow, true, 1},
      {"at its end", Until(kNow), kNow, false, std::nullopt},
      {"long past, after a sleep", Until(kNow - 86400), kNow, false, std::nullopt},
      {"the longest", Until(kNow + kLongestPauseSeconds), kNow, true, kLongestPauseSeconds},
      {"longer: the clock went back", Until(kNow + kLongestPauseSeconds + 1), kNow, false,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsPaused(c.pause, c.now), c.paused);
    EXPECT_EQ(SecondsUntilPauseEnds(c.pause, c.now), c.seconds_left);
  }
}

TEST(PauseTest, StoredFormReadsBackAndAnythingElseIsNone) {
  const struct {
    Pause pause;
    std::u16string text;
  } stored[] = {
      {Pause{}, u""},
      {Pause{.kind = PauseKind::kUntilResumed, .until_utc_seconds = 0}, u"resume"},
      {Until(0), u"until;0"},
      {Until(kNow), u"until;1700000000"},
      {Until(kLatestPauseEnd), u"until;32503680000"},
  };
  for (const auto& c : stored) {
    EXPECT_EQ(PauseToText(c.pause), c.text);
    EXPECT_EQ(PauseFromText(c.text), c.pause);
  }
  const std::u16string bad[] = {
      u" ",
      u"Resume",
      u"resume;",
      u"until",
      u"until;",
      u"until;-1",
      u"until;+5",
      u"until;01",
      u"until;32503680001",
      u"until;99999999999999999999",
      u"until;12a",
      u"until; 12",
      u"until;12 ",
      u"until;1;2",
      u"pause",
      std::u16string(1, u'\0'),
      std::u16string(u"until;5\0", 8),
  };
  for (const std::u16string& text : bad) {
    EXPECT_EQ(PauseFromText(text), std::nullopt) << text.size();
  }
  // Ends outside the limits are written as the nearest, which is what they mean.
  EXPECT_EQ(PauseToText(Until(-5)), u"until;0");
  EXPECT_EQ(PauseToText(Until(kLatestPauseEnd + 1)), u"until;32503680000");
  EXPECT_EQ(PauseToText(Pause{.kind = PauseKind::kNone, .until_utc_seconds = 77}), u"");
}

}  // namespace
}  // namespace luvek

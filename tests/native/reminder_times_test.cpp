// The moments of the local clock a schedule shows at, and the stored forms of its times
// of day and of the snooze length.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "reminding/reminder_schedule.h"

namespace luvek {
namespace {

constexpr std::int64_t kMinute = 60000, kHour = 60 * kMinute, kDay = 24 * kHour;
// Monday 4 January 2027, 00:00 on the local clock.
constexpr std::int64_t kMonday = 1799020800000;

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

ReminderSchedule AtTimes(std::vector<int> times, std::array<bool, 7> days) {
  ReminderSchedule schedule{.always = false, .every_minutes = 20, .for_seconds = 30};
  schedule.at_times_of_day = true;
  schedule.times_of_day = std::move(times);
  schedule.days = days;
  return schedule;
}

ReminderSchedule KeptToClock(int minutes, int seconds = 5) {
  ReminderSchedule schedule{.always = false, .every_minutes = minutes, .for_seconds = seconds};
  schedule.keep_to_clock = true;
  return schedule;
}

constexpr std::array<bool, 7> kWeekdays{true, true, true, true, true, false, false};
constexpr std::array<bool, 7> kNoDay{};

TEST(ReminderTimesTest, NextLocalShowingIsTheNextListedMinuteOrClockMultiple) {
  const struct {
    const char* what;
    ReminderSchedule schedule;
    std::int64_t after;
    std::optional<std::int64_t> next;
  } cases[] = {
      {"the day's first time", AtTimes({540, 810}, kWeekdays), kMonday, kMonday + 9 * kHour},
      {"strictly after", AtTimes({540, 810}, kWeekdays), kMonday + 9 * kHour,
       kMonday + 13 * kHour + 30 * kMinute},
      {"the next day after the last", AtTimes({540, 810}, kWeekdays), kMonday + 14 * kHour,
       kMonday + kDay + 9 * kHour},
      {"over the weekend", AtTimes({540, 810}, kWeekdays), kMonday + 4 * kDay + 14 * kHour,
       kMonday + 7 * kDay + 9 * kHour},
      {"the same day next week", AtTimes({540}, {true, false, false, false, false, false, false}),
       kMonday + 9 * kHour, kMonday + 7 * kDay + 9 * kHour},
      {"no day ticked", AtTimes({540}, kNoDay), kMonday, std::nullopt},
      {"no time listed", AtTimes({}, kWeekdays), kMonday, std::nullopt},
      {"midnight and the last minute", AtTimes({0, 1439}, kWeekdays), kMonday + 23 * kHour,
       kMonday + 23 * kHour + 59 * kMinute},
      {"every 30 on the half hour", KeptToClock(30), kMonday + 10 * kHour + 7 * kMinute,
       kMonday + 10 * kHour + 30 * kMinute},
      {"every 60 on the hour, from the hour", KeptToClock(60), kMonday + 10 * kHour,
       kMonday + 11 * kHour},
      {"every 7 starts again at midnight", KeptToClock(7), kMonday + 23 * kHour + 57 * kMinute,
       kMonday + kDay},
      {"every 240 after 20:00", KeptToClock(240), kMonday + 21 * kHour, kMonday + kDay},
      {"not kept to the clock", ReminderSchedule{false, 30, 5}, kMonday, std::nullopt},
      {"always", ReminderSchedule{}, kMonday, std::nullopt},
      {"showings as long as the period never end", KeptToClock(1, 60), kMonday, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NextLocalShowing(c.schedule, c.after), c.next);
  }
}

TEST(ReminderTimesTest, TimesOfDayStoredFormRoundTripsAndRefusesAnythingElse) {
  const struct {
    ReminderSchedule schedule;
    const char16_t* text;
  } written[] = {
      {AtTimes({540, 810}, kWeekdays), u"on;1111100;540,810"},
      {AtTimes({}, kNoDay), u"on;0000000;"},
      {AtTimes({1439, 0, 2000, -1, 0}, kWeekdays), u"on;1111100;0,1439"},  // as it is used
      {ReminderSchedule{}, u"off;1111111;"},
  };
  for (const auto& w : written) {
    SCOPED_TRACE(Narrow(w.text));
    EXPECT_EQ(TimesOfDayToText(w.schedule), w.text);
    ReminderSchedule read;
    ASSERT_TRUE(TimesOfDayFromText(w.text, read));
    EXPECT_EQ(TimesOfDayToText(read), w.text);
  }
  ReminderSchedule twelve = AtTimes({}, kWeekdays);
  for (int i = 0; i < 13; ++i) twelve.times_of_day.push_back(i * 60);
  ReminderSchedule read;
  ASSERT_TRUE(TimesOfDayFromText(TimesOfDayToText(twelve), read));
  EXPECT_EQ(read.times_of_day.size(), static_cast<std::size_t>(kMaxTimesOfDay)) << "the first 12";

  for (const char16_t* bad :
       {u"", u"on", u"on;", u"on;111110;540", u"on;11111000;540", u"on;1111120;540",
        u"on;1111100540", u"yes;1111100;540", u"on;1111100;540,", u"on;1111100;,540",
        u"on;1111100;810,540", u"on;1111100;540,540", u"on;1111100;1440", u"on;1111100;0540",
        u"on;1111100;-1", u"on;1111100;540;", u"on;1111100;0,1,2,3,4,5,6,7,8,9,10,11,12"}) {
    SCOPED_TRACE(Narrow(bad));
    ReminderSchedule untouched = AtTimes({60}, kNoDay);
    untouched.at_times_of_day = false;
    const ReminderSchedule before = untouched;
    EXPECT_FALSE(TimesOfDayFromText(bad, untouched));
    EXPECT_EQ(untouched, before) << "a damaged value changes nothing";
  }
}

TEST(ReminderTimesTest, SnoozeLengthIsOneOfTheFour) {
  for (const int minutes : kSnoozeMinutes) {
    EXPECT_EQ(SnoozeMinutesFromText(SnoozeMinutesToText(minutes)), minutes);
  }
  EXPECT_EQ(SnoozeMinutesToText(7), u"10") << "written as the default";
  for (const char16_t* bad : {u"", u"0", u"7", u"010", u"60", u"-5", u"5 ", u"x"}) {
    EXPECT_EQ(SnoozeMinutesFromText(bad), std::nullopt) << Narrow(bad);
  }
}

}  // namespace
}  // namespace luvek

#include "reminding/working_hours.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

constexpr int kMon = 0, kTue = 1, kWed = 2, kFri = 4, kSat = 5, kSun = 6;
constexpr int kNever = kWorkingHoursNeverChange;

constexpr int At(int hour, int minute = 0) { return hour * 60 + minute; }

constexpr WorkingHours kOfficeHours{
    true, {true, true, true, true, true, false, false}, At(9), At(17)};
constexpr WorkingHours kNightShift{
    true, {true, true, true, true, true, false, false}, At(22), At(6)};
constexpr WorkingHours kWeekends{true, {false, false, false, false, false, true, true}, 0, 0};
constexpr WorkingHours kMondayFromNine{
    true, {true, false, false, false, false, false, false}, At(9), At(9)};
constexpr WorkingHours kEveryDayFromNine{
    true, {true, true, true, true, true, true, true}, At(9), At(9)};
constexpr WorkingHours kNoDay{
    true, {false, false, false, false, false, false, false}, At(9), At(17)};
constexpr WorkingHours kOff{false, {true, true, true, true, true, false, false}, At(9), At(17)};

TEST(WorkingHoursTest, WithinAndMinutesUntilTheNextChange) {
  const struct {
    const char* what;
    WorkingHours hours;
    LocalTime now;
    bool within;
    int minutes_until_change;
  } cases[] = {
      {"before the day's start", kOfficeHours, {kMon, At(8, 59)}, false, 1},
      {"at the start", kOfficeHours, {kMon, At(9)}, true, At(8)},
      {"the last minute", kOfficeHours, {kMon, At(16, 59)}, true, 1},
      {"at the end", kOfficeHours, {kMon, At(17)}, false, At(16)},
      {"Friday evening to Monday", kOfficeHours, {kFri, At(17)}, false, At(64)},
      {"Sunday to Monday", kOfficeHours, {kSun, At(23, 59)}, false, At(9, 1)},
      {"a day not ticked", kOfficeHours, {kSat, At(12)}, false, At(45)},
      {"a night after midnight", kNightShift, {kTue, At(3)}, true, At(3)},
      {"before midnight", kNightShift, {kMon, At(23)}, true, At(7)},
      {"the night belongs to the day it starts", kNightShift, {kMon, At(3)}, false, At(19)},
      {"Friday's night holds Saturday", kNightShift, {kSat, At(5, 59)}, true, 1},
      {"Saturday morning to Monday night", kNightShift, {kSat, At(6)}, false, At(64)},
      {"a whole day from midnight", kWeekends, {kSat, 0}, true, At(48)},
      {"Sunday's last minute", kWeekends, {kSun, At(23, 59)}, true, 1},
      {"Friday's last minute", kWeekends, {kFri, At(23, 59)}, false, 1},
      {"24 hours from the start", kMondayFromNine, {kTue, At(8, 59)}, true, 1},
      {"and then out for six days", kMondayFromNine, {kTue, At(9)}, false, At(6 * 24)},
      {"before it", kMondayFromNine, {kMon, At(8, 59)}, false, 1},
      {"ranges that touch never change", kEveryDayFromNine, {kTue, At(9)}, true, kNever},
      {"no day ticked", kNoDay, {kMon, At(12)}, false, kNever},
      {"hours off hold all the time", kOff, {kSat, At(12)}, true, kNever},
      {"a weekday past Sunday wraps", kOfficeHours, {7, At(10)}, true, At(7)},
      {"a negative weekday wraps", kOfficeHours, {-1, At(10)}, false, At(23)},
      {"a minute past the day is its last", kOfficeHours, {kMon, 5000}, false, At(9, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WithinWorkingHours(c.hours, c.now), c.within);
    EXPECT_EQ(MinutesUntilChange(c.hours, c.now), c.minutes_until_change);
  }
}

// Walking a whole week minute by minute, the answers agree with each other: the state
// holds for exactly the minutes MinutesUntilChange says, then changes.
TEST(WorkingHoursTest, ChangesComeWhereTheStateChanges) {
  for (const WorkingHours& hours : {kOfficeHours, kNightShift, kWeekends, kMondayFromNine}) {
    for (int minute = 0; minute < 7 * kMinutesPerDay; minute += 7) {
      const LocalTime now{minute / kMinutesPerDay, minute % kMinutesPerDay};
      const int change = MinutesUntilChange(hours, now);
      const bool within = WithinWorkingHours(hours, now);
      const auto later = [&](int minutes) {
        const int at = minute + minutes;
        return LocalTime{at / kMinutesPerDay % 7, at % kMinutesPerDay};
      };
      ASSERT_NE(WithinWorkingHours(hours, later(change)), within) << minute;
      ASSERT_EQ(WithinWorkingHours(hours, later(change - 1)), within) << minute;
    }
  }
}

TEST(WorkingHoursTest, MinutesUntilTheNextStartForPausingUntilTomorrow) {
  const struct {
    const char* what;
    WorkingHours hours;
    LocalTime now;
    int minutes;
  } cases[] = {
      {"after work", kOfficeHours, {kMon, At(16)}, At(17)},
      {"before work the same day", kOfficeHours, {kMon, At(8)}, At(1)},
      {"at the start, the next day's", kOfficeHours, {kMon, At(9)}, At(24)},
      {"over the weekend", kOfficeHours, {kFri, At(18)}, At(63)},
      {"Sunday to Monday", kOfficeHours, {kSun, At(23)}, At(10)},
      {"a night shift", kNightShift, {kMon, At(23)}, At(23)},
      {"a night shift before the weekend", kNightShift, {kFri, At(23)}, At(71)},
      {"inside a 24-hour range", kMondayFromNine, {kMon, At(10)}, At(7 * 24 - 1)},
      {"hours off: the next morning", kOff, {kMon, At(9)}, At(23)},
      {"hours off: this morning", kOff, {kTue, At(7)}, At(1)},
      {"hours off at eight: tomorrow's", kOff, {kTue, At(8)}, At(24)},
      {"hours off on Sunday night", kOff, {kSun, At(23)}, At(9)},
      {"no day ticked", kNoDay, {kWed, At(12)}, At(20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MinutesUntilNextStart(c.hours, c.now), c.minutes);
  }
}

TEST(WorkingHoursTest, StoredFormReadsBackAndAnythingElseIsNone) {
  const struct {
    WorkingHours hours;
    std::u16string text;
  } stored[] = {
      {WorkingHours{}, u"off;1111100;540;1020"},
      {kOfficeHours, u"on;1111100;540;1020"},
      {kNightShift, u"on;1111100;1320;360"},
      {kWeekends, u"on;0000011;0;0"},
      {kNoDay, u"on;0000000;540;1020"},
      {{true, {true, true, true, true, true, true, true}, 1439, 1439}, u"on;1111111;1439;1439"},
  };
  for (const auto& c : stored) {
    EXPECT_EQ(WorkingHoursToText(c.hours), c.text);
    EXPECT_EQ(WorkingHoursFromText(c.text), c.hours);
  }
  const std::u16string bad[] = {
      u"",
      u"on",
      u"on;",
      u"On;1111100;540;1020",
      u"yes;1111100;540;1020",
      u"on;111110;540;1020",
      u"on;11111000;540;1020",
      u"on;1111102;540;1020",
      u"on;1111100;540",
      u"on;1111100;540;",
      u"on;1111100;;1020",
      u"on;1111100;540;1440",
      u"on;1111100;0540;1020",
      u"on;1111100;-1;1020",
      u"on;1111100;+540;1020",
      u"on;1111100; 540;1020",
      u"on;1111100;540;1020;",
      u"on;1111100;540;1020 ",
      u"on,1111100,540,1020",
      u"on;1111100;99999999999999999999;1020",
      std::u16string(u"on;1111100;540;10\0", 18),
  };
  for (const std::u16string& text : bad) {
    EXPECT_EQ(WorkingHoursFromText(text), std::nullopt) << text.size();
  }
}

// Every value that can be stored reads back the same: each set of days and each minute
// as a start and as an end; minutes outside the day are written as its nearest minute.
TEST(WorkingHoursTest, EveryValueRoundTrips) {
  for (int bits = 0; bits < 128; ++bits) {
    WorkingHours hours{
        .enabled = bits % 2 == 0, .days = {}, .start_minute = At(7, 30), .end_minute = At(23, 15)};
    for (int day = 0; day < kDaysPerWeek; ++day) hours.days[day] = (bits >> day & 1) != 0;
    ASSERT_EQ(WorkingHoursFromText(WorkingHoursToText(hours)), hours) << bits;
  }
  for (int minute = 0; minute < kMinutesPerDay; ++minute) {
    const WorkingHours starts{
        .enabled = true, .days = kOfficeHours.days, .start_minute = minute, .end_minute = At(17)};
    const WorkingHours ends{
        .enabled = false, .days = kOfficeHours.days, .start_minute = At(9), .end_minute = minute};
    ASSERT_EQ(WorkingHoursFromText(WorkingHoursToText(starts)), starts) << minute;
    ASSERT_EQ(WorkingHoursFromText(WorkingHoursToText(ends)), ends) << minute;
  }
  EXPECT_EQ(WorkingHoursToText({true, kOfficeHours.days, -5, 2000}), u"on;1111100;0;1439");
}

}  // namespace
}  // namespace luvek

#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>

namespace luvek {

inline constexpr int kMinutesPerDay = 24 * 60;
inline constexpr int kDaysPerWeek = 7;

// The hours the user works, in local time: the days ticked, Monday first, and one range
// of minutes of the day, the same for each of them. A range whose end comes before its
// start crosses midnight and belongs to the day it starts on (Friday 22:00-06:00 holds
// early Saturday, not early Friday); a start equal to its end is a full day of 24 hours
// from the start (00:00-00:00 is midnight to midnight). Minutes outside 0..1439 are
// taken as the nearest of them.
struct WorkingHours {
  bool enabled = false;
  std::array<bool, kDaysPerWeek> days{true, true, true, true, true, false, false};
  int start_minute = 9 * 60;
  int end_minute = 17 * 60;
  bool operator==(const WorkingHours&) const = default;
};

// A moment of the local week, to the minute: the weekday (0 Monday .. 6 Sunday, taken
// modulo 7) and the minute of the day (0..1439, taken as the nearest of them).
struct LocalTime {
  int weekday = 0;
  int minute = 0;
};

// Whether `now` lies within the working hours. Hours that are not enabled hold every
// moment, so that "outside working hours" never holds while they are off.
bool WithinWorkingHours(const WorkingHours& hours, LocalTime now);

// What MinutesUntilChange answers when being within or outside working hours never
// changes: the hours are off, no day is ticked, or every moment of the week is held.
// Compare with it; it is no time to add to a clock.
inline constexpr int kWorkingHoursNeverChange = std::numeric_limits<int>::max();

// Minutes from `now` (the start of its minute) until WithinWorkingHours next gives
// another answer, 1 to a week; kWorkingHoursNeverChange when it never does. Counted in
// local wall-clock minutes: the caller asks again after a change of daylight saving
// time or of the clock.
int MinutesUntilChange(const WorkingHours& hours, LocalTime now);

// The time of day "Pause until tomorrow" ends at when working hours give none.
inline constexpr int kMorningMinute = 8 * 60;

// Minutes from `now` (the start of its minute) until the next start of a ticked day's
// range strictly after it, 1 to a week; when the hours are off or no day is ticked,
// until the next kMorningMinute strictly after it, 1 to a day. The start counts even
// when it falls inside the range of the day before (a 24-hour range), as the start of
// the next working day.
int MinutesUntilNextStart(const WorkingHours& hours, LocalTime now);

// The stored form: "on;" or "off;", then the days as seven '1' or '0' from Monday, then
// ";<start>;<end>" as minutes of the day, 0..1439, in plain decimal: "on;1111100;540;1020".
// The days and times are kept while the hours are off, so that turning them on again
// finds them. Anything else reads as none; the caller then keeps the defaults. Minutes
// outside 0..1439 are written as the nearest of them, which is how they are used.
std::u16string WorkingHoursToText(const WorkingHours& hours);
std::optional<WorkingHours> WorkingHoursFromText(const std::u16string& text);

}  // namespace luvek

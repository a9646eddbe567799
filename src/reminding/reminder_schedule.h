#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace luvek {

inline constexpr int kMinEveryMinutes = 1;
inline constexpr int kMaxEveryMinutes = 240;
inline constexpr int kMinForSeconds = 5;
inline constexpr int kMaxForSeconds = 600;
// How long a scheduled showing takes to fade in, and again to fade out.
inline constexpr std::int64_t kScheduleFadeMs = 400;

inline constexpr int kMaxTimesOfDay = 12;
// The snooze lengths a user may choose, in minutes.
inline constexpr std::array<int, 4> kSnoozeMinutes{5, 10, 15, 30};
inline constexpr int kDefaultSnoozeMinutes = 10;

// When the reminder is on the screen: always, or every `every_minutes` for
// `for_seconds`, counted from when the program started or the schedule changed, or (with
// `keep_to_clock`) on the local clock's multiples of the period; or, with
// `at_times_of_day`, at each of `times_of_day` (minutes of the local day) on the ticked
// `days` (Monday first). With `until_answered` a showing stays until the user answers it
// (Done or Snooze) instead of for `for_seconds`.
struct ReminderSchedule {
  bool always = true;
  int every_minutes = 20;
  int for_seconds = 30;
  bool keep_to_clock = false;
  bool at_times_of_day = false;   // instead of every_minutes; means something unless always
  std::vector<int> times_of_day;  // 0..1439, sorted, each once, at most kMaxTimesOfDay
  std::array<bool, 7> days{true, true, true, true, true, true, true};
  bool until_answered = false;
  bool operator==(const ReminderSchedule&) const = default;
};

// The stored form: "always", or "every;<minutes>;<seconds>" within the limits above.
// Anything else reads as no schedule; the caller then keeps "always".
std::u16string ScheduleToText(const ReminderSchedule& schedule);
std::optional<ReminderSchedule> ScheduleFromText(const std::u16string& text);

// The stored form of the times of day, beside the schedule's own: "on;" or "off;"
// (at_times_of_day), the days as seven '1' or '0' from Monday, ';', then the minutes of
// the local day in plain decimal, rising, each once, at most kMaxTimesOfDay, split by
// ',': "on;1111100;540,810" (09:00 and 13:30 on weekdays). The times and days are kept
// while off. Written from what the schedule holds put in that order (out-of-range
// minutes left out); reading takes only that spelling and sets the three fields, and
// anything else reads as none, leaving the schedule as it was.
std::u16string TimesOfDayToText(const ReminderSchedule& schedule);
bool TimesOfDayFromText(const std::u16string& text, ReminderSchedule& schedule);

// The stored snooze length: one of kSnoozeMinutes in plain decimal ("10"); anything
// else reads as none. A length that is none of them is written as the default's.
std::u16string SnoozeMinutesToText(int minutes);
std::optional<int> SnoozeMinutesFromText(const std::u16string& text);

// How much of the reminder shows `elapsed_ms` into one showing of `seconds`: rising
// from 0 to 1 over the fade, 1 for the seconds, falling to 0 over the fade, then 0.
double ShowingLevel(std::int64_t elapsed_ms, int seconds);
// Milliseconds from `elapsed_ms` until that level next changes: 0 while it is fading,
// and none once the showing is over.
std::optional<std::int64_t> MsUntilShowingChange(std::int64_t elapsed_ms, int seconds);

// The reminder's level `elapsed_ms` after the schedule started. A showing starts at
// once and again every period; one longer than the period keeps it shown.
double ScheduledLevel(const ReminderSchedule& schedule, std::int64_t elapsed_ms);

// Whether the schedule keeps the reminder on the screen once it has faded in: always,
// or showings as long as the period or longer.
bool ShowsWithoutEnd(const ReminderSchedule& schedule);

// Milliseconds from `elapsed_ms` until the scheduled level next changes: 0 while it is
// changing, and none when it never changes again.
std::optional<std::int64_t> MsUntilScheduleChange(const ReminderSchedule& schedule,
                                                  std::int64_t elapsed_ms);

// Whether the schedule's showings begin at moments of the local clock (times of day, or
// a period kept to the clock) rather than counted from the schedule's start. Never for
// one that stays on the screen.
bool FollowsLocalClock(const ReminderSchedule& schedule);
// The first local moment (milliseconds since 1970 on the local clock) strictly after
// `after_local_ms` at which a showing of such a schedule begins: the next listed minute
// of a ticked day, or the next multiple of the period counted from the local midnight
// (a period that does not divide the day starts again at midnight). None when none ever
// begins (no time listed, no day ticked) or the schedule does not follow the clock.
std::optional<std::int64_t> NextLocalShowing(const ReminderSchedule& schedule,
                                             std::int64_t after_local_ms);

// The level `elapsed_ms` into one showing of the schedule's length: ShowingLevel, or for
// a showing that stays until answered, rising over the fade and then staying at 1.
double OneShowingLevel(const ReminderSchedule& schedule, std::int64_t elapsed_ms);
// As MsUntilShowingChange for OneShowingLevel: none once it is over, or once a showing
// that stays until answered has faded in.
std::optional<std::int64_t> MsUntilOneShowingChange(const ReminderSchedule& schedule,
                                                    std::int64_t elapsed_ms);
// Whether a showing that began `elapsed_ms` ago is still within its time.
bool OneShowingInTime(const ReminderSchedule& schedule, std::int64_t elapsed_ms);

}  // namespace luvek

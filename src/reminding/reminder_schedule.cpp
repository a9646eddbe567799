/*
 * Works out when a reminder shows and how strongly, and stores its schedule as text. A showing
 * fades in, holds and fades out; ShowingLevel gives its level and MsUntilShowingChange the wait
 * for the next change, where 0 means a fade is under way and no value means nothing more will
 * change. The scheduled functions repeat that showing by elapsed time, while NextLocalShowing
 * finds starts on the local clock and the OneShowing functions follow a single showing from its
 * start. Times are passed in by the caller, and no state is kept here.
 */
#include "reminding/reminder_schedule.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/plain_decimal.h"

namespace luvek {
namespace {

constexpr std::u16string_view kAlwaysText = u"always";
constexpr std::u16string_view kEveryText = u"every;";
constexpr std::u16string_view kOnText = u"on;";
constexpr std::u16string_view kOffText = u"off;";
constexpr int kMinutesInDay = 24 * 60;

// The times as they are used: within the day, rising, each once, at most the limit.
std::vector<int> UsableTimes(std::vector<int> times) {
  std::erase_if(times, [](int minute) { return minute < 0 || minute >= kMinutesInDay; });
  std::sort(times.begin(), times.end());
  // std::unique removes neighbours only, so this relies on the sort above.
  times.erase(std::unique(times.begin(), times.end()), times.end());
  // As the times are sorted, those dropped are the latest in the day.
  if (times.size() > kMaxTimesOfDay) times.resize(kMaxTimesOfDay);
  return times;
}

// Stricter than UsableTimes: nothing is repaired, so "540,480" and "480,480" give no value. An
// empty text is a valid list with no times.
std::optional<std::vector<int>> TimesFromText(std::u16string_view rest) {
  std::vector<int> times;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(u',');
    const auto minute = PlainDecimalWithin(rest.substr(0, comma), 0, kMinutesInDay - 1);
    if (!minute || times.size() == kMaxTimesOfDay) return std::nullopt;
    if (!times.empty() && *minute <= times.back()) return std::nullopt;
    times.push_back(static_cast<int>(*minute));
    if (comma == std::u16string_view::npos) break;
    rest.remove_prefix(comma + 1);
    if (rest.empty()) return std::nullopt;  // a trailing comma
  }
  return times;
}

// The seconds are those at full level; both fades come on top.
std::int64_t ShowingMs(int seconds) { return 2 * kScheduleFadeMs + std::int64_t{seconds} * 1000; }
std::int64_t PeriodMs(const ReminderSchedule& schedule) {
  // Widened before multiplying, as an int of milliseconds would overflow from 35792 minutes on.
  return std::int64_t{schedule.every_minutes} * 60 * 1000;
}
bool NeverEnds(const ReminderSchedule& schedule) {
  if (schedule.always) return true;
  // When a showing takes up its whole period, the next would start before or just as it ends, so
  // the schedule counts as one showing without end. Times of day do not use the period and are
  // left out of this test.
  return !schedule.at_times_of_day && ShowingMs(schedule.for_seconds) >= PeriodMs(schedule);
}

constexpr std::int64_t kMsPerDay = std::int64_t{24} * 60 * 60 * 1000;

std::int64_t FloorDiv(std::int64_t value, std::int64_t by) {
  // Division truncates towards zero, so -1 ms would land in day 0; the correction puts it in day
  // -1, where it belongs.
  const std::int64_t quotient = value / by;
  return (value % by != 0 && (value < 0) != (by < 0)) ? quotient - 1 : quotient;
}

// 1970-01-01 was a Thursday: day 0 is weekday 3, Monday first.
int WeekdayOfDay(std::int64_t day) { return static_cast<int>(((day + 3) % 7 + 7) % 7); }

std::optional<std::int64_t> NextTimeOfDay(const ReminderSchedule& schedule, std::int64_t after) {
  const std::int64_t first_day = FloorDiv(after, kMsPerDay);
  // Runs through the same weekday a week on: if only Monday is ticked and its times have passed,
  // the answer lies 7 days ahead.
  for (std::int64_t day = first_day; day <= first_day + 7; ++day) {
    if (!schedule.days[WeekdayOfDay(day)]) continue;
    std::optional<std::int64_t> soonest;
    // Looks through the whole list, since nothing here has sorted or checked it as UsableTimes
    // does.
    for (const int minute : schedule.times_of_day) {
      if (minute < 0 || minute >= 24 * 60) continue;
      const std::int64_t at = day * kMsPerDay + std::int64_t{minute} * 60000;
      // Strictly later than `after`, so asking with the time of one showing gives the next and not
      // the same again.
      if (at > after && (!soonest || at < *soonest)) soonest = at;
    }
    if (soonest) return soonest;
  }
  return std::nullopt;
}

// Multiples of the period from each local midnight; the day's last one is followed by
// the next midnight.
std::int64_t NextClockMultiple(const ReminderSchedule& schedule, std::int64_t after) {
  const std::int64_t midnight = FloorDiv(after, kMsPerDay) * kMsPerDay;
  const std::int64_t period = PeriodMs(schedule);
  // The added 1 makes the result later than `after` even on an exact multiple. With a period of 50
  // minutes, 23:30 is minute 1410: 1410 / 50 gives 28, and 29 * 50 = 1450 is past the day's 1440,
  // so midnight is taken. The period must not be 0; NextLocalShowing sees to that through
  // FollowsLocalClock, as NeverEnds catches such a schedule.
  const std::int64_t next = midnight + (FloorDiv(after - midnight, period) + 1) * period;
  return std::min(next, midnight + kMsPerDay);
}

}  // namespace

std::u16string ScheduleToText(const ReminderSchedule& schedule) {
  // The period and the seconds are not written here, so reading this back gives their defaults.
  if (schedule.always) return std::u16string(kAlwaysText);
  return std::u16string(kEveryText) + PlainDecimalText(schedule.every_minutes) + u';' +
         PlainDecimalText(schedule.for_seconds);
}

std::optional<ReminderSchedule> ScheduleFromText(const std::u16string& text) {
  if (text == kAlwaysText) return ReminderSchedule{};
  std::u16string_view rest(text);
  if (!rest.starts_with(kEveryText)) return std::nullopt;
  rest.remove_prefix(kEveryText.size());
  const std::size_t split = rest.find(u';');
  if (split == std::u16string_view::npos) return std::nullopt;
  const auto minutes =
      PlainDecimalWithin(rest.substr(0, split), kMinEveryMinutes, kMaxEveryMinutes);
  const auto seconds = PlainDecimalWithin(rest.substr(split + 1), kMinForSeconds, kMaxForSeconds);
  if (!minutes || !seconds) return std::nullopt;
  // The numbers are checked one by one, not against each other: a showing longer than its period
  // is accepted and left to NeverEnds. The times of day are not in this text; TimesOfDayFromText
  // fills them in.
  ReminderSchedule schedule;
  schedule.always = false;
  schedule.every_minutes = static_cast<int>(*minutes);
  schedule.for_seconds = static_cast<int>(*seconds);
  return schedule;
}

std::u16string TimesOfDayToText(const ReminderSchedule& schedule) {
  // "on;1111100;480,1020" means 08:00 and 17:00 from Monday to Friday. Days and times are written
  // after "off;" too, so they outlast being switched off.
  std::u16string text(schedule.at_times_of_day ? kOnText : kOffText);
  for (const bool ticked : schedule.days) text.push_back(ticked ? u'1' : u'0');
  text.push_back(u';');
  bool first = true;
  for (const int minute : UsableTimes(schedule.times_of_day)) {
    if (!std::exchange(first, false)) text.push_back(u',');
    text += PlainDecimalText(minute);
  }
  return text;
}

bool TimesOfDayFromText(const std::u16string& text, ReminderSchedule& schedule) {
  std::u16string_view rest(text);
  const bool on = rest.starts_with(kOnText);
  if (!on && !rest.starts_with(kOffText)) return false;
  rest.remove_prefix(on ? kOnText.size() : kOffText.size());
  // Seven day marks and a semicolon. The size is tested first, which also covers the indexing in
  // the loop below.
  if (rest.size() < 8 || rest[7] != u';') return false;
  std::array<bool, 7> days{};
  for (std::size_t day = 0; day < days.size(); ++day) {
    if (rest[day] != u'0' && rest[day] != u'1') return false;
    days[day] = rest[day] == u'1';
  }
  const std::optional<std::vector<int>> times = TimesFromText(rest.substr(8));
  if (!times) return false;
  // The schedule is touched only once the whole text has been read, so a refused text leaves it as
  // it was.
  schedule.at_times_of_day = on;
  schedule.days = days;
  schedule.times_of_day = *times;
  return true;
}

std::u16string SnoozeMinutesToText(int minutes) {
  const bool known =
      std::find(kSnoozeMinutes.begin(), kSnoozeMinutes.end(), minutes) != kSnoozeMinutes.end();
  // An unlisted length is written as the default, since SnoozeMinutesFromText would refuse it.
  return PlainDecimalText(known ? minutes : kDefaultSnoozeMinutes);
}

std::optional<int> SnoozeMinutesFromText(const std::u16string& text) {
  // Takes the last entry of kSnoozeMinutes for the largest, so the list has to stay in rising
  // order.
  const auto minutes = PlainDecimalWithin(text, 1, kSnoozeMinutes.back());
  if (!minutes ||
      std::find(kSnoozeMinutes.begin(), kSnoozeMinutes.end(), *minutes) == kSnoozeMinutes.end()) {
    return std::nullopt;
  }
  return static_cast<int>(*minutes);
}

double ShowingLevel(std::int64_t elapsed_ms, int seconds) {
  const std::int64_t end = ShowingMs(seconds);
  if (elapsed_ms < 0 || elapsed_ms >= end) return 0.0;
  if (elapsed_ms < kScheduleFadeMs) return static_cast<double>(elapsed_ms) / kScheduleFadeMs;
  // The fades meet the hold without a jump: at its first moment this line gives 1, and at its end
  // the fall below starts from 1.
  if (elapsed_ms < end - kScheduleFadeMs) return 1.0;
  return static_cast<double>(end - elapsed_ms) / kScheduleFadeMs;
}

std::optional<std::int64_t> MsUntilShowingChange(std::int64_t elapsed_ms, int seconds) {
  const std::int64_t end = ShowingMs(seconds);
  if (elapsed_ms < 0) return -elapsed_ms;
  if (elapsed_ms >= end) return std::nullopt;
  // The level moves all through a fade, so there is no wait.
  if (elapsed_ms < kScheduleFadeMs || elapsed_ms >= end - kScheduleFadeMs) return 0;
  // With 5 seconds to show, 2000 ms into the hold this gives 3000, the time left before the fade
  // out.
  return end - kScheduleFadeMs - elapsed_ms;
}

bool ShowsWithoutEnd(const ReminderSchedule& schedule) { return NeverEnds(schedule); }

double ScheduledLevel(const ReminderSchedule& schedule, std::int64_t elapsed_ms) {
  if (schedule.always) return 1.0;
  if (NeverEnds(schedule)) {
    // Fades in once and then stays at 1; a time before the start is clamped to 0.
    return std::clamp(static_cast<double>(elapsed_ms) / kScheduleFadeMs, 0.0, 1.0);
  }
  return ShowingLevel(elapsed_ms % PeriodMs(schedule), schedule.for_seconds);
}

std::optional<std::int64_t> MsUntilScheduleChange(const ReminderSchedule& schedule,
                                                  std::int64_t elapsed_ms) {
  if (schedule.always) return std::nullopt;
  if (NeverEnds(schedule)) {
    if (elapsed_ms >= kScheduleFadeMs) return std::nullopt;
    return 0;
  }
  const std::int64_t at = elapsed_ms % PeriodMs(schedule);
  // Once the showing is over, the next change is the start of the next period: 4 minutes into a
  // period of 10, that is 6 minutes away.
  return MsUntilShowingChange(at, schedule.for_seconds).value_or(PeriodMs(schedule) - at);
}

bool FollowsLocalClock(const ReminderSchedule& schedule) {
  // A schedule that shows without end has no separate starts to place on the clock.
  return !NeverEnds(schedule) && (schedule.at_times_of_day || schedule.keep_to_clock);
}

std::optional<std::int64_t> NextLocalShowing(const ReminderSchedule& schedule,
                                             std::int64_t after_local_ms) {
  if (!FollowsLocalClock(schedule)) return std::nullopt;
  // Times of day win over keep_to_clock when both are set.
  if (schedule.at_times_of_day) return NextTimeOfDay(schedule, after_local_ms);
  return NextClockMultiple(schedule, after_local_ms);
}

double OneShowingLevel(const ReminderSchedule& schedule, std::int64_t elapsed_ms) {
  if (!schedule.until_answered) return ShowingLevel(elapsed_ms, schedule.for_seconds);
  // There is no fade out here and for_seconds plays no part: the level stays at 1 for as long as
  // the caller keeps the showing.
  return std::clamp(static_cast<double>(elapsed_ms) / kScheduleFadeMs, 0.0, 1.0);
}

std::optional<std::int64_t> MsUntilOneShowingChange(const ReminderSchedule& schedule,
                                                    std::int64_t elapsed_ms) {
  if (!schedule.until_answered) return MsUntilShowingChange(elapsed_ms, schedule.for_seconds);
  if (elapsed_ms < 0) return -elapsed_ms;
  if (elapsed_ms < kScheduleFadeMs) return 0;
  // Matches OneShowingLevel: once faded in, an unanswered showing does not change by itself.
  return std::nullopt;
}

bool OneShowingInTime(const ReminderSchedule& schedule, std::int64_t elapsed_ms) {
  // Turns false at the very moment ShowingLevel reaches 0 at the end. A time before the start
  // still counts as in time.
  return schedule.until_answered || elapsed_ms < ShowingMs(schedule.for_seconds);
}

}  // namespace luvek

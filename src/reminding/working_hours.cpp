#include "reminding/working_hours.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/plain_decimal.h"

namespace luvek {
namespace {

constexpr int kMinutesPerWeek = kDaysPerWeek * kMinutesPerDay;
constexpr int kLastMinute = kMinutesPerDay - 1;
constexpr std::u16string_view kOnText = u"on;";
constexpr std::u16string_view kOffText = u"off;";

int Modulo(int value, int divisor) {
  const int rest = value % divisor;
  return rest < 0 ? rest + divisor : rest;
}

int WeekMinute(LocalTime time) {
  return Modulo(time.weekday, kDaysPerWeek) * kMinutesPerDay +
         std::clamp(time.minute, 0, kLastMinute);
}

int StartMinute(const WorkingHours& hours) {
  return std::clamp(hours.start_minute, 0, kLastMinute);
}
int EndMinute(const WorkingHours& hours) { return std::clamp(hours.end_minute, 0, kLastMinute); }

// An end before the start crosses midnight; an end equal to it closes a full day.
int RangeLength(const WorkingHours& hours) {
  const int length = EndMinute(hours) - StartMinute(hours);
  return length > 0 ? length : length + kMinutesPerDay;
}

int RangeStart(const WorkingHours& hours, int day) {
  return day * kMinutesPerDay + StartMinute(hours);
}

// Minutes from `from` forwards round the week to `to`, 1 to a week: a moment equal to
// `from` is a week away, since only moments strictly after it count.
int MinutesForward(int from, int to) {
  const int minutes = Modulo(to - from, kMinutesPerWeek);
  return minutes == 0 ? kMinutesPerWeek : minutes;
}

bool WithinAtWeekMinute(const WorkingHours& hours, int week_minute) {
  if (!hours.enabled) return true;
  for (int day = 0; day < kDaysPerWeek; ++day) {
    if (hours.days[day] &&
        Modulo(week_minute - RangeStart(hours, day), kMinutesPerWeek) < RangeLength(hours)) {
      return true;
    }
  }
  return false;
}

bool AnyDayTicked(const WorkingHours& hours) {
  return std::find(hours.days.begin(), hours.days.end(), true) != hours.days.end();
}

}  // namespace

bool WithinWorkingHours(const WorkingHours& hours, LocalTime now) {
  return WithinAtWeekMinute(hours, WeekMinute(now));
}

// Being within can change only where a range starts or ends; ranges that touch or
// overlap make some of those no change at all, so each is tried in turn.
int MinutesUntilChange(const WorkingHours& hours, LocalTime now) {
  if (!hours.enabled) return kWorkingHoursNeverChange;
  const int from = WeekMinute(now);
  std::vector<int> edges;
  for (int day = 0; day < kDaysPerWeek; ++day) {
    if (!hours.days[day]) continue;
    edges.push_back(MinutesForward(from, RangeStart(hours, day)));
    edges.push_back(MinutesForward(from, RangeStart(hours, day) + RangeLength(hours)));
  }
  std::sort(edges.begin(), edges.end());
  const bool within = WithinAtWeekMinute(hours, from);
  for (int minutes : edges) {
    if (WithinAtWeekMinute(hours, from + minutes) != within) return minutes;
  }
  return kWorkingHoursNeverChange;
}

int MinutesUntilNextStart(const WorkingHours& hours, LocalTime now) {
  const int from = WeekMinute(now);
  if (!hours.enabled || !AnyDayTicked(hours)) {
    const int minutes = Modulo(kMorningMinute - from, kMinutesPerDay);
    return minutes == 0 ? kMinutesPerDay : minutes;
  }
  int soonest = kMinutesPerWeek;
  for (int day = 0; day < kDaysPerWeek; ++day) {
    if (hours.days[day]) soonest = std::min(soonest, MinutesForward(from, RangeStart(hours, day)));
  }
  return soonest;
}

std::u16string WorkingHoursToText(const WorkingHours& hours) {
  std::u16string text(hours.enabled ? kOnText : kOffText);
  for (bool ticked : hours.days) text.push_back(ticked ? u'1' : u'0');
  text += u';' + PlainDecimalText(StartMinute(hours)) + u';' + PlainDecimalText(EndMinute(hours));
  return text;
}

std::optional<WorkingHours> WorkingHoursFromText(const std::u16string& text) {
  std::u16string_view rest(text);
  WorkingHours hours;
  hours.enabled = rest.starts_with(kOnText);
  if (!hours.enabled && !rest.starts_with(kOffText)) return std::nullopt;
  rest.remove_prefix(hours.enabled ? kOnText.size() : kOffText.size());
  if (rest.size() < kDaysPerWeek + 1 || rest[kDaysPerWeek] != u';') return std::nullopt;
  for (int day = 0; day < kDaysPerWeek; ++day) {
    if (rest[day] != u'0' && rest[day] != u'1') return std::nullopt;
    hours.days[day] = rest[day] == u'1';
  }
  rest.remove_prefix(kDaysPerWeek + 1);
  const std::size_t split = rest.find(u';');
  if (split == std::u16string_view::npos) return std::nullopt;
  const auto start = PlainDecimalWithin(rest.substr(0, split), 0, kLastMinute);
  const auto end = PlainDecimalWithin(rest.substr(split + 1), 0, kLastMinute);
  if (!start || !end) return std::nullopt;
  hours.start_minute = static_cast<int>(*start);
  hours.end_minute = static_cast<int>(*end);
  return hours;
}

}  // namespace luvek

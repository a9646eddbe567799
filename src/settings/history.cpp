/*
 * Turns calendar dates into running day numbers and back, and keeps reminder counts in a map
 * sorted by date, reminder number and name. CountsFeed::FeedInto takes a presence's running
 * counters, works out their growth since the last call and passes that to History::Add. Add merges
 * it into the day's row and drops the oldest days once there are too many. Rename and Move build a
 * new map, because a map's keys cannot be changed in place. Days and Rows read the result, and
 * days_ has to match the number of different dates in the map throughout.
 */
#include "settings/history.h"

#include <algorithm>
#include <limits>

namespace luvek {
namespace {

// 2024 and 2000 are leap years; 1900 is not, since it divides by 100 but not by 400.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1..12, as it indexes the table unchecked.
int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

template <typename Number>
void AddStopping(Number& total, Number more) {
  // Compares with the room left instead of adding first, because the sum itself could wrap, or
  // overflow when Number is signed.
  total = more > std::numeric_limits<Number>::max() - total ? std::numeric_limits<Number>::max()
                                                            : total + more;
}

// Each counter's growth from `before` to `now`; false when one went down.
template <typename Number>
bool Grown(Number now, Number before, Number& growth) {
  // Leaves `growth` untouched; unsigned counters would otherwise wrap to a huge difference.
  if (now < before) return false;
  growth = now - before;
  return true;
}

}  // namespace

bool IsValidDate(LocalDate date) {
  // The order matters: the month is checked before DaysInMonth uses it as an index.
  return date.year >= 1601 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

// The proleptic Gregorian calendar's day count, in eras of 400 years.
std::int64_t DayNumber(LocalDate date) {
  // Years are counted from March, so the leap day falls at the end of a year and January and
  // February belong to the year before.
  const std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates toward zero, so negative years are shifted by 399 to round down.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t month = date.month > 2 ? date.month - 3 : date.month + 9;
  // The fraction gives the days before the month, with March as 0: April (1) gives 155 / 5 = 31,
  // May (2) gives 308 / 5 = 61.
  const std::int64_t day_of_year = (153 * month + 2) / 5 + date.day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era has 146097 days, and 719468 moves day 0 to 1970-01-01. That date has era 4, year_of_era
  // 369 and day_of_year 306, so 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + day_of_era - 719468;
}

LocalDate DateOfDayNumber(std::int64_t day_number) {
  const std::int64_t z = day_number + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t day_of_era = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on an era's last day:
  // 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // The inverse of DayNumber's month formula: day_of_year 306 gives 1532 / 153 = 10, which is
  // January.
  const std::int64_t month = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * month + 2) / 5 + 1);
  const int month_of_year = static_cast<int>(month < 10 ? month + 3 : month - 9);
  const int year = static_cast<int>(year_of_era + era * 400 + (month_of_year <= 2 ? 1 : 0));
  return {year, month_of_year, day};
}

void AddCounts(DayCounts& total, const DayCounts& more) {
  AddStopping(total.came_on, more.came_on);
  AddStopping(total.done, more.done);
  AddStopping(total.snoozed, more.snoozed);
  AddStopping(total.ran_out, more.ran_out);
  for (std::size_t i = 0; i < total.held_back.size(); ++i)
    AddStopping(total.held_back[i], more.held_back[i]);
  AddStopping(total.caught_up, more.caught_up);
  // A negative break counts as zero, so a day's break time never shrinks.
  AddStopping(total.break_ms, std::max<std::int64_t>(more.break_ms, 0));
}

bool IsEmpty(const DayCounts& counts) { return counts == DayCounts{}; }

std::uint64_t HeldBackInAll(const DayCounts& counts) {
  std::uint64_t all = 0;
  for (const std::uint64_t held : counts.held_back) AddStopping(all, held);
  return all;
}

void History::Add(LocalDate date, int reminder, const std::u16string& name,
                  const DayCounts& counts) {
  // Returning before rows_[...] keeps zero counts from making a row or using up one of the kept
  // days.
  if (IsEmpty(counts)) return;
  // The smallest possible key of this date, so the search lands on the date's first row, or on a
  // later date when it has none.
  const auto same_day = rows_.lower_bound(Key{date, std::numeric_limits<int>::min(), u""});
  // Must be worked out before the next line inserts the row, after which the date would always be
  // found.
  const bool new_day = same_day == rows_.end() || std::get<0>(same_day->first) != date;
  AddCounts(rows_[Key{date, reminder, name}], counts);
  if (new_day) {
    ++days_;
    // When the history is full and `date` is older than every kept day, the row just added is the
    // one dropped.
    DropOldestDays();
  }
}

// The map is ordered by date first: the oldest days are its first rows.
void History::DropOldestDays() {
  while (days_ > kHistoryDays) {
    // A copy, not a reference, because the row it comes from is erased in the loop below.
    const LocalDate oldest = std::get<0>(rows_.begin()->first);
    while (!rows_.empty() && std::get<0>(rows_.begin()->first) == oldest)
      rows_.erase(rows_.begin());
    --days_;
  }
}

// Rows of one date and number that differed only by name get the same key here and are added
// together. Dates do not change, so days_ stays right.
bool History::Rename(int reminder, const std::u16string& name) {
  bool renamed = false;
  std::map<Key, DayCounts> rows;
  for (auto& [key, counts] : rows_) {
    // Copies the key's parts, so that old_name can be changed.
    auto [date, number, old_name] = key;
    if (number == reminder && old_name != name) {
      old_name = name;
      renamed = true;
    }
    AddCounts(rows[Key{date, number, old_name}], counts);
  }
  if (renamed) rows_ = std::move(rows);
  return renamed;
}

// The name stays in the key, so two removed reminders keep separate rows under kRemovedReminder
// unless date and name both match; then their counts are added. Equal numbers would report a move
// that changed nothing, which is why Retire and Renumber rule them out first.
bool History::Move(int from, int to) {
  bool moved = false;
  std::map<Key, DayCounts> rows;
  for (const auto& [key, counts] : rows_) {
    const auto& [date, number, name] = key;
    moved |= number == from;
    AddCounts(rows[Key{date, number == from ? to : number, name}], counts);
  }
  if (moved) rows_ = std::move(rows);
  return moved;
}

bool History::Retire(int reminder) {
  return reminder != kRemovedReminder && Move(reminder, kRemovedReminder);
}

bool History::Renumber(int from, int to) { return from != to && Move(from, to); }

std::vector<HistoryDay> History::Days(std::optional<int> reminder, LocalDate from,
                                      LocalDate to) const {
  if (to < from) return {};
  const std::int64_t last = DayNumber(to);
  // Cuts a long range from its early end: with `to` on day 1000 and `from` on day 0, first is 601,
  // leaving the 400 days 601 to 1000.
  const std::int64_t first =
      std::max(DayNumber(from), last - static_cast<std::int64_t>(kHistoryDays) + 1);
  std::vector<HistoryDay> days;
  days.reserve(static_cast<std::size_t>(last - first + 1));
  // Leaves no gaps, so the element at index i is day first + i; the sum below relies on this to
  // find a row's day.
  for (std::int64_t d = first; d <= last; ++d) days.push_back({DateOfDayNumber(d), {}});
  // Starts at the first day kept, not at `from`, since an earlier row would give a negative index.
  // Zero is kRemovedReminder, the lowest stored number, so removed reminders are included.
  for (auto row = rows_.lower_bound(Key{days.front().date, 0, u""});
       row != rows_.end() && std::get<0>(row->first) <= to; ++row) {
    const auto& [date, number, name] = row->first;
    // Tests whether a number was given, not whether it is nonzero: 0 asks for the removed
    // reminders' rows alone.
    if (reminder && number != *reminder) continue;
    AddCounts(days[static_cast<std::size_t>(DayNumber(date) - first)].counts, row->second);
  }
  return days;
}

std::vector<HistoryRow> History::Rows() const {
  std::vector<HistoryRow> rows;
  rows.reserve(rows_.size());
  for (const auto& [key, counts] : rows_) {
    const auto& [date, number, name] = key;
    rows.push_back({date, number, name, counts});
  }
  return rows;
}

// A reminder not seen before is compared with zeros, so all its counts are new. If done goes from
// 5 to 7, the growth is 2; if any counter falls, `now` is returned whole.
DayCounts CountsFeed::Take(int reminder, const ShowingCounts& now) {
  const auto seen = seen_.find(reminder);
  const ShowingCounts before = seen == seen_.end() ? ShowingCounts{} : seen->second;
  // Stored only after `before` has been copied, and whether or not anything grew.
  seen_[reminder] = now;
  DayCounts growth;
  // Stops at the first counter that fell; the half-filled growth is then discarded.
  bool grown = Grown(now.came_on, before.came_on, growth.came_on) &&
               Grown(now.done, before.done, growth.done) &&
               Grown(now.snoozed, before.snoozed, growth.snoozed) &&
               Grown(now.ran_out, before.ran_out, growth.ran_out) &&
               Grown(now.caught_up, before.caught_up, growth.caught_up) &&
               Grown(now.break_ms, before.break_ms, growth.break_ms);
  for (std::size_t i = 0; grown && i < now.held_back.size(); ++i)
    grown = Grown(now.held_back[i], before.held_back[i], growth.held_back[i]);
  return grown ? growth : now;
}

bool CountsFeed::FeedInto(History& history, LocalDate date, int reminder,
                          const std::u16string& name, const ShowingCounts& now) {
  const DayCounts growth = Take(reminder, now);
  if (IsEmpty(growth)) return false;
  history.Add(date, reminder, name, growth);
  return true;
}

void CountsFeed::Renumber(int from, int to) {
  const auto seen = seen_.find(from);
  if (seen == seen_.end() || from == to) return;
  // Copied first, because erasing the entry invalidates the iterator.
  const ShowingCounts counts = seen->second;
  seen_.erase(seen);
  seen_[to] = counts;
}

}  // namespace luvek

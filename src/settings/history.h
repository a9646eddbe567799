#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "reminding/overlay_presence.h"

namespace luvek {

// A day of the local calendar, as the user's clock names it.
struct LocalDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  auto operator<=>(const LocalDate&) const = default;
};

// Whether the date exists (years 1601..9999, the ones Windows' calendar keeps).
bool IsValidDate(LocalDate date);
// Days since 1970-01-01 (negative before it), and back.
std::int64_t DayNumber(LocalDate date);
LocalDate DateOfDayNumber(std::int64_t day_number);

// What became of a reminder's showings in one day: the same counters as a presence
// keeps since its start, summed over the day. `held_back` is by HoldReason; kNone's
// stays zero.
using DayCounts = ShowingCounts;

// `total` += `more`, every counter stopping at its largest value rather than wrapping.
void AddCounts(DayCounts& total, const DayCounts& more);
bool IsEmpty(const DayCounts& counts);
std::uint64_t HeldBackInAll(const DayCounts& counts);

// The stored number of a reminder that was removed: its rows keep its name under it, and
// a new reminder that takes its number starts a history of its own.
inline constexpr int kRemovedReminder = 0;
// The stored numbers a row may carry: kRemovedReminder, or a reminder's 1 and up.
inline constexpr int kMaxReminderNumber = 9999;
// The days kept: when a row of a further day comes, the oldest day's rows go.
inline constexpr std::size_t kHistoryDays = 400;

// One reminder's counts on one day.
struct HistoryRow {
  LocalDate date;
  int reminder = 1;  // its stored number, or kRemovedReminder
  std::u16string name;
  DayCounts counts;
  bool operator==(const HistoryRow&) const = default;
};

// One day of the history, summed over the reminders asked for.
struct HistoryDay {
  LocalDate date;
  DayCounts counts;
  bool operator==(const HistoryDay&) const = default;
};

// The daily counts of every reminder, at most kHistoryDays days of them. A live
// reminder's rows follow its number (a rename renames them all); a removed one's keep
// the name it had.
class History {
 public:
  // Adds `counts` to the row of `reminder` on `date` (made when there is none, named
  // `name`); then the oldest days beyond kHistoryDays are dropped. Counts on a date before
  // the latest one (the clock was set back) go to that date, as the clock says.
  void Add(LocalDate date, int reminder, const std::u16string& name, const DayCounts& counts);
  // Every row of `reminder` is named `name` from now on; false when none changed.
  bool Rename(int reminder, const std::u16string& name);
  // The reminder was removed: its rows go under kRemovedReminder, keeping their names.
  // False when it had none.
  bool Retire(int reminder);
  // The reminder stored under `from` is stored under `to` now (the first one was removed
  // and the next took its place); `to` has no rows of its own. False when `from` had none.
  bool Renumber(int from, int to);
  void Clear() {
    rows_.clear();
    days_ = 0;
  }

  // Each day from `from` to `to`, both included, in order, with the counts of reminder
  // number `reminder` or, without one, of every reminder (removed ones too); a day with
  // no row has zero counts. Empty when `to` comes before `from`; at most kHistoryDays
  // days from `to` back.
  std::vector<HistoryDay> Days(std::optional<int> reminder, LocalDate from, LocalDate to) const;
  // Every row: by date, then reminder number, then name.
  std::vector<HistoryRow> Rows() const;
  std::size_t RowCount() const { return rows_.size(); }
  std::size_t DayCount() const { return days_; }
  bool operator==(const History&) const = default;

 private:
  using Key = std::tuple<LocalDate, int, std::u16string>;
  void DropOldestDays();
  // Moves the rows of `from` to `to`, adding into rows already there; false when `from`
  // had none.
  bool Move(int from, int to);

  std::map<Key, DayCounts> rows_;
  std::size_t days_ = 0;  // the dates among the rows; no row moves to another date
};

// What each reminder's presence counted since the last feed. A presence counts from zero
// at its start, and again when it is made anew (the reminder switched off and on, the
// program started again): whatever it counted before the feed saw it is counted once,
// here, and nothing twice.
class CountsFeed {
 public:
  // What `reminder`'s presence counted since the last Take, given its counters now. A
  // counter that went down means a new presence: all it holds is new.
  DayCounts Take(int reminder, const ShowingCounts& now);
  // What Take gives, added to `history` on `date` under the reminder's number and name;
  // true when anything was.
  bool FeedInto(History& history, LocalDate date, int reminder, const std::u16string& name,
                const ShowingCounts& now);
  // The reminder has no presence now (switched off, removed): its next one starts afresh.
  void Forget(int reminder) { seen_.erase(reminder); }
  void Renumber(int from, int to);

 private:
  std::map<int, ShowingCounts> seen_;
};

}  // namespace luvek

// The history file's size when it is full: 400 days of 20 reminders, every reminder
// with a row every day. Prints the bytes of the file as HistoryToText writes it, for
// names as the program gives them ("Reminder 12") and for the longest names allowed
// (40 characters, none of them ASCII), and checks that the text reads back whole; also
// how long reading it takes, as the program does once at its start.
#include <chrono>
#include <cstdio>
#include <string>

#include "settings/history.h"
#include "settings/history_text.h"
#include "settings/reminder_rules.h"

namespace {

// A busy day's counts, varied a little from day to day and reminder to reminder.
luvek::DayCounts BusyDay(int day, int reminder) {
  luvek::DayCounts counts;
  counts.came_on = 12 + (day + reminder) % 9;
  counts.done = counts.came_on / 2;
  counts.snoozed = counts.came_on / 4;
  counts.ran_out = counts.came_on - counts.done - counts.snoozed;
  counts.held_back[static_cast<int>(luvek::HoldReason::kAway)] = 3 + day % 4;
  counts.held_back[static_cast<int>(luvek::HoldReason::kInCall)] = (day * reminder) % 5;
  counts.held_back[static_cast<int>(luvek::HoldReason::kFullScreen)] = day % 3;
  counts.caught_up = (day * reminder) % 5;
  counts.break_ms = 1000 * (1800 + 97 * ((day + 3 * reminder) % 40));
  return counts;
}

// "Reminder 12", as the program names the twelfth.
std::u16string Named(int number) {
  const std::string digits = std::to_string(number);
  return u"Reminder " + std::u16string(digits.begin(), digits.end());
}

std::size_t FullHistoryBytes(bool longest_names) {
  luvek::History history;
  const std::int64_t first = luvek::DayNumber({2026, 1, 1});
  for (int day = 0; day < static_cast<int>(luvek::kHistoryDays); ++day) {
    for (int reminder = 1; reminder <= luvek::kMaxReminders; ++reminder) {
      const std::u16string name = longest_names
                                      ? std::u16string(luvek::kMaxReminderNameLength, u'\u00E9')
                                      : Named(reminder);
      history.Add(luvek::DateOfDayNumber(first + day), reminder, name, BusyDay(day, reminder));
    }
  }
  const std::string text = luvek::HistoryToText(history);
  const auto start = std::chrono::steady_clock::now();
  const luvek::HistoryReading read = luvek::HistoryFromText(text);
  const std::chrono::duration<double, std::milli> reading =
      std::chrono::steady_clock::now() - start;
  std::printf("400 days of 20 reminders, %s: %zu bytes, read in %.1f ms\n",
              longest_names ? "longest names" : "names as given", text.size(), reading.count());
  if (!read.damaged_lines.empty() || !(read.history == history)) {
    std::fprintf(stderr, "the text does not read back\n");
    return 0;
  }
  return text.size();
}

}  // namespace

int main() { return FullHistoryBytes(false) && FullHistoryBytes(true) ? 0 : 1; }

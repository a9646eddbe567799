// The history as a spreadsheet takes it, and the week against the week before.
#include "settings/history_csv.h"

#include <gtest/gtest.h>

#include <string>

namespace luvek {
namespace {

HistoryCsvHeader Header() {
  HistoryCsvHeader header{u"Date", u"Reminder", u"Shown", u"Done", u"Snoozed", u"Ran out"};
  const char16_t* reasons[] = {u"",     u"Away",  u"Paused",      u"Hours",
                               u"Call", u"Quiet", u"Full screen", u"Program"};
  for (int i = 0; i < kHoldReasons; ++i) header.held_back[i] = reasons[i];
  header.caught_up = u"Caught up";
  header.break_minutes = u"Break";
  return header;
}

HistoryRow Row(LocalDate date, std::u16string name, std::uint64_t came_on) {
  HistoryRow row{date, 1, std::move(name)};
  row.counts.came_on = came_on;
  row.counts.done = 2;
  row.counts.held_back[static_cast<int>(HoldReason::kInCall)] = 3;
  row.counts.break_ms = 125 * 60000 + 59999;
  return row;
}

constexpr char kBom[] = "\xEF\xBB\xBF";

TEST(HistoryCsvTest, HeaderThenOneLineARowInTheGivenSeparator) {
  const std::string csv = HistoryToCsv({Row({2027, 1, 4}, u"Drink water", 5)}, Header(), u";");
  EXPECT_EQ(csv, std::string(kBom) +
                     "Date;Reminder;Shown;Done;Snoozed;Ran out;Away;Paused;Hours;Call;Quiet;"
                     "Full screen;Program;Caught up;Break\r\n"
                     "2027-01-04;Drink water;5;2;0;0;0;0;0;3;0;0;0;0;125\r\n");
}

TEST(HistoryCsvTest, FieldsThatWouldSplitAreQuoted) {
  struct Case {
    std::u16string name;
    std::u16string separator;
    std::string field;
  } cases[] = {
      {u"a;b", u";", "\"a;b\""},
      {u"a;b", u",", "a;b"},
      {u"a,b", u",", "\"a,b\""},
      {u"say \"hi\"", u",", "\"say \"\"hi\"\"\""},
      {u"two\nlines", u",", "\"two\nlines\""},
      {u"cr\rhere", u",", "\"cr\rhere\""},
      {u"Wasser trinken \u00fc \U0001F4A7", u",", "Wasser trinken \xC3\xBC \xF0\x9F\x92\xA7"},
      {u"x", u"", "x"},  // no separator known: a comma
  };
  for (const Case& c : cases) {
    const std::string csv = HistoryToCsv({Row({2027, 1, 4}, c.name, 1)}, Header(), c.separator);
    const std::string sep =
        c.separator.empty() ? "," : std::string(c.separator.begin(), c.separator.end());
    const std::size_t line = csv.find("\r\n") + 2;
    EXPECT_EQ(csv.substr(line, 11 + c.field.size() + sep.size()),
              "2027-01-04" + sep + c.field + sep)
        << std::string(c.name.begin(), c.name.end());
  }
}

TEST(HistoryCsvTest, NoRowsIsTheHeaderAlone) {
  const std::string csv = HistoryToCsv({}, Header(), u",");
  EXPECT_EQ(csv.rfind(kBom, 0), 0u);
  EXPECT_EQ(csv.find("\r\n"), csv.size() - 2);
}

TEST(HistoryCsvTest, ThisWeekFromMondayToTodayAndLastWeekWhole) {
  History history;
  DayCounts one;
  one.came_on = 1;
  // Sunday 2027-01-03 closes last week; Monday the 4th opens this one.
  for (int day = 20; day <= 31; ++day) history.Add({2026, 12, day}, 1, u"A", one);
  for (int day = 1; day <= 7; ++day) history.Add({2027, 1, day}, 1, u"A", one);
  history.Add({2027, 1, 5}, 2, u"B", one);
  struct Case {
    LocalDate today;
    std::optional<int> reminder;
    std::uint64_t this_week, last_week;
  } cases[] = {
      {{2027, 1, 6}, std::nullopt, 4, 7},  // Wednesday: Mon, Tue (twice), Wed
      {{2027, 1, 6}, 1, 3, 7},
      {{2027, 1, 4}, 1, 1, 7},   // Monday
      {{2027, 1, 3}, 1, 7, 7},   // Sunday: its week began Monday 2026-12-28
      {{2027, 1, 11}, 1, 0, 4},  // a week on: last week is the 4th to the 10th
  };
  for (const Case& c : cases) {
    const WeekComparison weeks = CompareWeeks(history, c.reminder, c.today);
    EXPECT_EQ(weeks.this_week.came_on, c.this_week) << c.today.day;
    EXPECT_EQ(weeks.last_week.came_on, c.last_week) << c.today.day;
  }
}

}  // namespace
}  // namespace luvek

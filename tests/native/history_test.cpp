// The history over simulated days: what each presence counted is fed after every
// update, as the program does, and read back by day; then the file's text.
#include "settings/history.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/history_text.h"

namespace luvek {
namespace {

constexpr LocalDate kMonday{2027, 1, 4};
constexpr LocalDate kTuesday{2027, 1, 5};
constexpr LocalDate kWednesday{2027, 1, 6};

ShowingCounts Shown(std::uint64_t came_on, std::uint64_t done = 0, std::uint64_t snoozed = 0) {
  ShowingCounts counts;
  counts.came_on = came_on;
  counts.done = done;
  counts.snoozed = snoozed;
  return counts;
}

// One running program: a presence for each reminder whose counters only grow, fed to the
// history after each update; a restart begins them again from zero with the history
// read from what was written.
class Timeline {
 public:
  // One update: reminder `number`'s presence counted `now` since its start.
  void Update(LocalDate date, int number, const ShowingCounts& now,
              const std::u16string& name = u"Stretch") {
    feed_.FeedInto(history, date, number, name, now);
  }
  void Restart() {
    HistoryReading read = HistoryFromText(HistoryToText(history));
    ASSERT_TRUE(read.damaged_lines.empty());
    history = read.history;
    feed_ = CountsFeed();
  }
  DayCounts On(LocalDate date, std::optional<int> reminder = std::nullopt) const {
    return history.Days(reminder, date, date).front().counts;
  }

  History history;

 private:
  CountsFeed feed_;
};

TEST(HistoryTest, EachShowingIsCountedOnceHoweverOftenTheCountersAreFed) {
  Timeline timeline;
  ShowingCounts counts = Shown(1);
  counts.held_back[static_cast<int>(HoldReason::kInCall)] = 1;
  for (int update = 0; update < 50; ++update) timeline.Update(kMonday, 2, counts);
  counts.done = 1;
  counts.caught_up = 1;
  counts.break_ms = 300000;
  timeline.Update(kMonday, 2, counts);
  timeline.Update(kMonday, 2, counts);

  DayCounts expected = counts;
  EXPECT_EQ(timeline.On(kMonday, 2), expected);
  EXPECT_EQ(HeldBackInAll(timeline.On(kMonday)), 1u);
  EXPECT_EQ(timeline.history.RowCount(), 1u);
}

TEST(HistoryTest, MidnightStartsANewDay) {
  Timeline timeline;
  timeline.Update(kMonday, 1, Shown(3, 2));
  timeline.Update(kTuesday, 1, Shown(3, 2));  // past midnight, nothing new yet
  timeline.Update(kTuesday, 1, Shown(5, 3, 1));

  EXPECT_EQ(timeline.On(kMonday), Shown(3, 2));
  EXPECT_EQ(timeline.On(kTuesday), Shown(2, 1, 1));
}

// The clock set back over midnight: what comes after goes to the day the clock names,
// and what was counted stays where it was, once.
TEST(HistoryTest, AClockSetBackCountsNothingTwice) {
  Timeline timeline;
  timeline.Update(kTuesday, 1, Shown(4, 4));
  timeline.Update(kMonday, 1, Shown(4, 4));
  timeline.Update(kMonday, 1, Shown(6, 5));
  timeline.Update(kTuesday, 1, Shown(6, 5));  // and forward again

  EXPECT_EQ(timeline.On(kTuesday), Shown(4, 4));
  EXPECT_EQ(timeline.On(kMonday), Shown(2, 1));
  DayCounts all;
  for (const HistoryDay& day : timeline.history.Days(std::nullopt, kMonday, kTuesday))
    AddCounts(all, day.counts);
  EXPECT_EQ(all, Shown(6, 5));
}

TEST(HistoryTest, ARestartInTheMiddleOfADayAddsToItsCounts) {
  Timeline timeline;
  timeline.Update(kMonday, 1, Shown(3, 1));
  timeline.Update(kMonday, 2, Shown(1), u"Water");
  timeline.Restart();
  timeline.Update(kMonday, 1, Shown(0));
  timeline.Update(kMonday, 1, Shown(2, 2));

  EXPECT_EQ(timeline.On(kMonday, 1), Shown(5, 3));
  EXPECT_EQ(timeline.On(kMonday, 2), Shown(1));
}

// A reminder switched off and on gets a new presence, counting from zero again.
TEST(HistoryTest, ANewPresenceIsCountedFromItsStart) {
  const struct {
    const char* what;
    bool forgotten;  // the program said the presence went
    ShowingCounts before, after;
  } cases[] = {
      {"told", true, Shown(5, 5), Shown(5, 5)},
      {"a counter went down", false, Shown(5, 5), Shown(6, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    History history;
    CountsFeed feed;
    feed.FeedInto(history, kMonday, 1, u"Stretch", c.before);
    if (c.forgotten) feed.Forget(1);
    feed.FeedInto(history, kMonday, 1, u"Stretch", c.after);
    DayCounts expected = c.before;
    AddCounts(expected, c.after);
    EXPECT_EQ(history.Days(1, kMonday, kMonday).front().counts, expected);
  }
}

TEST(HistoryTest, KeepsTheLast400DaysOfRows) {
  Timeline timeline;
  const std::int64_t first = DayNumber(kMonday);
  for (std::uint64_t day = 0; day <= kHistoryDays; ++day) {
    const LocalDate date = DateOfDayNumber(first + static_cast<std::int64_t>(day));
    timeline.Update(date, 1, Shown(day + 1));
    timeline.Update(date, 2, Shown(day + 1), u"Water");
  }
  EXPECT_EQ(timeline.history.DayCount(), kHistoryDays);
  EXPECT_EQ(timeline.history.RowCount(), 2 * kHistoryDays);
  EXPECT_EQ(timeline.history.Rows().front().date, kTuesday) << "the oldest day went";
  EXPECT_EQ(timeline.On(kTuesday, 1), Shown(1));

  // A clock set years ahead is one more day, not the end of every other.
  timeline.Update(LocalDate{2099, 1, 1}, 1, Shown(kHistoryDays + 2));
  EXPECT_EQ(timeline.history.DayCount(), kHistoryDays);
  EXPECT_EQ(timeline.history.Rows().front().date, kWednesday);
}

TEST(HistoryTest, ARemovedReminderKeepsItsRowsUnderItsName) {
  Timeline timeline;
  timeline.Update(kMonday, 1, Shown(1), u"Reminder 1");
  timeline.Update(kMonday, 2, Shown(2), u"Stretch");
  timeline.Update(kMonday, 3, Shown(3), u"Water");
  // "Stretch" removed, and a new reminder takes its number.
  EXPECT_TRUE(timeline.history.Retire(2));
  EXPECT_FALSE(timeline.history.Retire(7)) << "none to keep";
  timeline.Update(kTuesday, 2, Shown(1), u"Eyes");
  // The first removed: the next one is stored as the first from now on.
  timeline.history.Retire(1);
  timeline.history.Renumber(2, 1);
  timeline.Restart();

  const std::vector<HistoryRow> rows = timeline.history.Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (HistoryRow{kMonday, kRemovedReminder, u"Reminder 1", Shown(1)}));
  EXPECT_EQ(rows[1], (HistoryRow{kMonday, kRemovedReminder, u"Stretch", Shown(2)}));
  EXPECT_EQ(rows[2], (HistoryRow{kMonday, 3, u"Water", Shown(3)}));
  EXPECT_EQ(rows[3], (HistoryRow{kTuesday, 1, u"Eyes", Shown(1)}));
  EXPECT_EQ(timeline.On(kMonday, 1), ShowingCounts{}) << "Eyes has no Monday";
  EXPECT_EQ(timeline.On(kMonday).came_on, 6u) << "all reminders, removed ones too";
}

TEST(HistoryTest, ARenamedReminderTakesItsRowsAlong) {
  Timeline timeline;
  timeline.Update(kMonday, 2, Shown(1), u"Stretch");
  timeline.Update(kTuesday, 2, Shown(2), u"Stretch");
  EXPECT_TRUE(timeline.history.Rename(2, u"Stand up"));
  EXPECT_FALSE(timeline.history.Rename(2, u"Stand up"));
  timeline.Update(kTuesday, 2, Shown(3), u"Stand up");
  for (const HistoryRow& row : timeline.history.Rows()) EXPECT_EQ(row.name, u"Stand up");
  EXPECT_EQ(timeline.history.RowCount(), 2u);
  EXPECT_EQ(timeline.On(kTuesday, 2), Shown(2));
}

TEST(HistoryTest, DaysGivesEveryDayOfTheRangeInOrder) {
  History history;
  history.Add(kMonday, 1, u"A", Shown(1));
  history.Add(kWednesday, 1, u"A", Shown(2));
  history.Add(kWednesday, 2, u"B", Shown(4));
  history.Add(LocalDate{2027, 1, 7}, 1, u"A", Shown(8));  // after the range

  const std::vector<HistoryDay> all = history.Days(std::nullopt, LocalDate{2027, 1, 3}, kWednesday);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0], (HistoryDay{LocalDate{2027, 1, 3}, {}}));
  EXPECT_EQ(all[1], (HistoryDay{kMonday, Shown(1)}));
  EXPECT_EQ(all[2], (HistoryDay{kTuesday, {}}));
  EXPECT_EQ(all[3], (HistoryDay{kWednesday, Shown(6)}));
  EXPECT_EQ(history.Days(2, kMonday, kWednesday)[2].counts, Shown(4));
  EXPECT_TRUE(history.Days(std::nullopt, kWednesday, kMonday).empty());
  EXPECT_EQ(history.Days(std::nullopt, LocalDate{1601, 1, 1}, kWednesday).size(), kHistoryDays);
}

TEST(HistoryTest, DatesCountAcrossMonthsYearsAndLeapDays) {
  const struct {
    LocalDate date;
    std::int64_t day_number;
  } cases[] = {
      {{1970, 1, 1}, 0},       {{1969, 12, 31}, -1},      {{2000, 2, 29}, 11016},
      {{2000, 3, 1}, 11017},   {{2027, 1, 4}, 20822},     {{2100, 3, 1}, 47541},
      {{1601, 1, 1}, -134774}, {{9999, 12, 31}, 2932896},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DayNumber(c.date), c.day_number) << c.date.year << "-" << c.date.month;
    EXPECT_EQ(DateOfDayNumber(c.day_number), c.date) << c.day_number;
  }
  EXPECT_TRUE(IsValidDate({2024, 2, 29}));
  EXPECT_FALSE(IsValidDate({2100, 2, 29}));
  EXPECT_FALSE(IsValidDate({2027, 4, 31}));
  EXPECT_FALSE(IsValidDate({2027, 13, 1}));
  EXPECT_FALSE(IsValidDate({1600, 12, 31}));
}

TEST(HistoryTest, CountersStopAtTheirLargestValue) {
  DayCounts total;
  total.came_on = UINT64_MAX - 1;
  total.break_ms = INT64_MAX - 1;
  DayCounts more = Shown(5);
  more.break_ms = 5;
  AddCounts(total, more);
  EXPECT_EQ(total.came_on, UINT64_MAX);
  EXPECT_EQ(total.break_ms, INT64_MAX);
}

// The stored form.

constexpr char kHeader[] =
    "luvek-history/1\tdate\treminder\tname\tcame-on\tdone\tsnoozed\tran-out\theld-away\t"
    "held-paused\theld-outside-hours\theld-in-call\theld-quiet\theld-full-screen\t"
    "held-program-rule\tcaught-up\tbreak-ms\n";

TEST(HistoryTextTest, WritesAHeaderAndOneLineADayAndReminder) {
  History history;
  DayCounts counts = Shown(7, 4, 2);
  counts.ran_out = 1;
  for (int reason = 1; reason < kHoldReasons; ++reason) counts.held_back[reason] = reason;
  counts.caught_up = 3;
  counts.break_ms = 420000;
  history.Add(kTuesday, 2, u"Stretch", counts);
  history.Add(kMonday, 1, u"Reminder 1", Shown(1));

  EXPECT_EQ(HistoryToText(history), std::string(kHeader) +
                                        "2027-01-04\t1\tReminder 1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0"
                                        "\t0\t0\t0\n"
                                        "2027-01-05\t2\tStretch\t7\t4\t2\t1\t1\t2\t3\t4\t5\t6\t7"
                                        "\t3\t420000\n");
  EXPECT_EQ(HistoryToText(History()), kHeader);
}

TEST(HistoryTextTest, NamesWithSeparatorsAndAnyCharacterReadBack) {
  const std::u16string names[] = {
      u"tab\there", u"two\nlines",      u"cr\r\nlf",     u"back\\slash\\t",
      u"\\",        u"Pause caf\u00E9", u"\u4F11\u606F", u"\U0001F9D8 stretch",
      u"",          u"ends in \\",
  };
  History history;
  int number = 1;
  for (const std::u16string& name : names) history.Add(kMonday, number++, name, Shown(1));
  const std::string text = HistoryToText(history);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::ssize(names) + 1) << text;
  const HistoryReading read = HistoryFromText(text);
  EXPECT_TRUE(read.damaged_lines.empty());
  EXPECT_EQ(read.history, history);
}

TEST(HistoryTextTest, ADamagedLineIsSkippedAndNamedAndTheRestKept) {
  const std::string good = "2027-01-04\t1\tA\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0";
  const std::string good_too = "2027-01-05\t1\tA\t2\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0";
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"a column short", "2027-01-04\t1\tA\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"},
      {"a column more", good + "\t0"},
      {"no such day", "2027-02-30\t1\tA\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"},
      {"a date in another form", "4.1.2027\t1\tA\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"},
      {"a negative count", "2027-01-04\t1\tA\t-1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"},
      {"a count too large",
       "2027-01-04\t1\tA\t18446744073709551616\t0\t0\t0\t0\t0\t0\t0\t0\t0"
       "\t0\t0\t0"},
      {"a break too long",
       "2027-01-04\t1\tA\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"
       "\t9223372036854775808"},
      {"a count with a space", "2027-01-04\t1\tA\t 1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"},
      {"a reminder number too large",
       "2027-01-04\t10000\tA\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"
       "\t0\t0"},
      {"an unknown escape", "2027-01-04\t1\tA\\x\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"},
      {"a lone backslash", "2027-01-04\t1\tA\\\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"},
      {"UTF-8 cut short", "2027-01-04\t1\tA\xC3\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"},
      {"half of a line", "2027-01-04\t1\tA\t1\t0\t0"},
      {"a NUL after a count",
       "2027-01-04\t1\tA\t1" + std::string(1, '\0') + "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HistoryReading read =
        HistoryFromText(std::string(kHeader) + good + "\n" + c.line + "\n" + good_too + "\n");
    EXPECT_EQ(read.damaged_lines, std::vector<std::size_t>{3});
    ASSERT_EQ(read.history.RowCount(), 2u);
    EXPECT_EQ(read.history.Rows()[1].counts, Shown(2));
  }
}

TEST(HistoryTextTest, ReadsWhatOtherToolsMayLeave) {
  const std::string row = "2027-01-04\t1\tA\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::size_t> damaged;
    std::uint64_t came_on;
  } cases[] = {
      {"nothing", "", {}, 0},
      {"a byte order mark and CR LF",
       "\xEF\xBB\xBF" + std::string(kHeader, sizeof(kHeader) - 2) + "\r\n" + row + "\r\n",
       {},
       1},
      {"no final line feed", kHeader + row, {}, 1},
      {"an empty line", kHeader + std::string("\n") + row + "\n", {}, 1},
      {"one row twice", kHeader + row + "\n" + row + "\n", {}, 2},
      {"no header", row + "\n" + row + "\n", {1}, 2},
      {"another form's header", "luvek-history/2\tdate\n" + row + "\n", {1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HistoryReading read = HistoryFromText(c.text);
    EXPECT_EQ(read.damaged_lines, c.damaged);
    EXPECT_EQ(read.history.Days(1, kMonday, kMonday).front().counts.came_on, c.came_on);
  }
}

}  // namespace
}  // namespace luvek

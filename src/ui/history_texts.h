#pragma once

#include <string>

#include "settings/history.h"
#include "settings/history_csv.h"

namespace luvek {

// The day as the chart's tooltips and screen readers name it, in the program's language:
// "Mon 4 Jan".
std::wstring HistoryDayName(LocalDate date);
// A day's numbers as one sentence: "Mon 4 Jan: 5 shown, 3 done, 1 snoozed, 1 ran out; 2
// held back in calls"; with `held_back_on_a_line`, what was held back on a line of its own
// (for a tooltip).
std::wstring HistoryDaySummary(const HistoryDay& day, bool held_back_on_a_line = false);
// The line beneath the chart: this week's numbers, then last week's on a line of its own.
std::wstring HistoryWeekLines(const WeekComparison& weeks);
// The export's header line in the program's language.
HistoryCsvHeader HistoryCsvHeaderWords();

}  // namespace luvek

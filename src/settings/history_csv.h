#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reminding/hold_reason.h"
#include "settings/history.h"

namespace luvek {

// The words of the export's header line, in the user's language: the date, the
// reminder's name, then one for each counter as HistoryToText orders them (came on,
// done, snoozed, ran out, held back by each reason from kAway, caught up, break minutes).
struct HistoryCsvHeader {
  std::u16string date;
  std::u16string reminder;
  std::u16string came_on;
  std::u16string done;
  std::u16string snoozed;
  std::u16string ran_out;
  // By HoldReason, kNone's unused.
  std::array<std::u16string, kHoldReasons> held_back;
  std::u16string caught_up;
  std::u16string break_minutes;
};

// The rows as a spreadsheet reads them: UTF-8 with a byte order mark (without one Excel
// takes the bytes for the system's code page), the header line, then a line a row,
// each ending in CR LF. Fields are split by `separator`, the user's list separator,
// which is what Excel splits on when it opens the file ("," in English, ";" where the
// comma is the decimal mark); an empty separator is taken as ",". A field holding the
// separator, a double quote, a carriage return or a line feed is put in double quotes,
// its quotes doubled. Dates are written yyyy-mm-dd, and break time in whole minutes.
std::string HistoryToCsv(const std::vector<HistoryRow>& rows, const HistoryCsvHeader& header,
                         std::u16string_view separator);

// One week's and the week before's counts, for the line beneath the chart: this week from
// its Monday to `today`, last week its seven days, Monday to Sunday.
struct WeekComparison {
  DayCounts this_week;
  DayCounts last_week;
};
WeekComparison CompareWeeks(const History& history, std::optional<int> reminder, LocalDate today);

}  // namespace luvek

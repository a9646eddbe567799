#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/history.h"

namespace luvek {

// The history as it is kept on disk: UTF-8 text, a header line naming the form's version
// and columns, then one line a day and reminder, by date:
//   2027-01-03<TAB>2<TAB>Stretch<TAB>came on<TAB>done<TAB>snoozed<TAB>ran out
//   <TAB>held back: away, paused, outside working hours, in a call, quiet, full screen,
//   a program rule<TAB>caught up<TAB>break milliseconds
// each line ending in a line feed. A name's backslash, tab, line feed and carriage
// return are written "\\", "\t", "\n" and "\r", so that a name never splits a line.
std::string HistoryToText(const History& history);

struct HistoryReading {
  History history;
  // The lines skipped (from 1), in order: a row that does not read, or a first line
  // that is not this form's header.
  std::vector<std::size_t> damaged_lines;
};

// Reads what HistoryToText wrote. A damaged line is skipped and named; the rest is kept.
// Rows of one day and reminder met twice are added together; rows of zero counts are
// dropped, as are the oldest days beyond kHistoryDays. A line feed or carriage return
// and line feed ends a line, and a UTF-8 byte order mark at the start is passed over.
HistoryReading HistoryFromText(std::string_view utf8);

}  // namespace luvek

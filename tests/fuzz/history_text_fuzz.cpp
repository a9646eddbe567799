// Any bytes read as the history file: reading never fails, a damaged line is named once
// and in order, at most the kept days remain, and what was read writes back to a text
// that reads the same, with nothing damaged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/history_text.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const luvek::HistoryReading read = luvek::HistoryFromText(text);
  const auto& damaged = read.damaged_lines;
  Check(std::adjacent_find(damaged.begin(), damaged.end(), std::greater_equal<>()) ==
        damaged.end());
  Check(damaged.empty() ||
        damaged.back() <= static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  Check(read.history.DayCount() <= luvek::kHistoryDays);
  for (const luvek::HistoryRow& row : read.history.Rows()) {
    Check(luvek::IsValidDate(row.date));
    Check(row.reminder >= 0 && row.reminder <= luvek::kMaxReminderNumber);
    Check(!luvek::IsEmpty(row.counts) && row.counts.break_ms >= 0);
  }
  const std::string written = luvek::HistoryToText(read.history);
  const luvek::HistoryReading again = luvek::HistoryFromText(written);
  Check(again.damaged_lines.empty());
  Check(again.history == read.history);
  Check(luvek::HistoryToText(again.history) == written);
  return 0;
}

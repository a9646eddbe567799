/*
 * Writes history rows as CSV text and sums up two weeks for comparison. HistoryToCsv puts down a
 * byte order mark, then WriteHeader and WriteRow each fill one CsvLine, which handles separators,
 * quoting and the line end. Both must list the counters in the same order, or the words would
 * stand over the wrong numbers. CompareWeeks works on day numbers and adds up what History::Days
 * returns.
 */
#include "settings/history_csv.h"

#include <cstdint>
#include <cstdio>

#include "base/utf8.h"

namespace luvek {
namespace {

constexpr std::int64_t kMsPerMinute = 60000;
// 1970-01-01 was a Thursday: day numbers modulo 7 count from it.
constexpr std::int64_t kThursday = 3;

std::string Utf8(std::u16string_view text) {
  std::string out;
  // The loop has no step of its own: NextCodePoint moves `i` on.
  for (std::size_t i = 0; i < text.size();) AppendUtf8(out, NextCodePoint(text, i));
  return out;
}

// The separator is searched for as a string, since in UTF-8 it may take several bytes.
bool NeedsQuotes(std::string_view field, std::string_view separator) {
  return field.find(separator) != std::string_view::npos ||
         field.find_first_of("\"\r\n") != std::string_view::npos;
}

// One object is one line: the destructor writes the CR LF, so a line must go out of scope before
// the next one starts. Copying is deleted because a copy would end the line a second time. `out`
// must outlive the object.
class CsvLine {
 public:
  CsvLine(std::string& out, std::string_view separator) : out_(out), separator_(separator) {}
  ~CsvLine() { out_ += "\r\n"; }
  CsvLine(const CsvLine&) = delete;
  CsvLine& operator=(const CsvLine&) = delete;

  // The separator goes before each field but the first, so none trails. With quoting, say "hi"
  // becomes "say ""hi""".
  void Field(std::string_view field) {
    if (!first_) out_ += separator_;
    first_ = false;
    if (!NeedsQuotes(field, separator_)) {
      out_ += field;
      return;
    }
    out_ += '"';
    for (char c : field) {
      if (c == '"') out_ += '"';
      out_ += c;
    }
    out_ += '"';
  }
  // The temporary UTF-8 string lives until the call returns, long enough for the view of it.
  void Field(std::u16string_view text) { Field(std::string_view(Utf8(text))); }
  void Number(std::uint64_t value) { Field(std::string_view(std::to_string(value))); }

 private:
  std::string& out_;
  std::string_view separator_;
  bool first_ = true;
};

std::string DateText(LocalDate date) {
  char text[16] = {};
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

void WriteHeader(std::string& out, const HistoryCsvHeader& header, std::string_view separator) {
  CsvLine line(out, separator);
  for (const auto* word : {&header.date, &header.reminder, &header.came_on, &header.done,
                           &header.snoozed, &header.ran_out}) {
    line.Field(std::u16string_view(*word));
  }
  // Starts at 1 to pass over kNone, as WriteRow does.
  for (int reason = 1; reason < kHoldReasons; ++reason) {
    line.Field(std::u16string_view(header.held_back[reason]));
  }
  line.Field(std::u16string_view(header.caught_up));
  line.Field(std::u16string_view(header.break_minutes));
}

void WriteRow(std::string& out, const HistoryRow& row, std::string_view separator) {
  CsvLine line(out, separator);
  line.Field(std::string_view(DateText(row.date)));
  line.Field(std::u16string_view(row.name));
  const DayCounts& counts = row.counts;
  for (std::uint64_t count : {counts.came_on, counts.done, counts.snoozed, counts.ran_out}) {
    line.Number(count);
  }
  for (int reason = 1; reason < kHoldReasons; ++reason) line.Number(counts.held_back[reason]);
  line.Number(counts.caught_up);
  // Rounds down, so 90000 ms is written as 1. Negative time becomes 0 before the cast, which would
  // turn it into a huge number.
  line.Number(static_cast<std::uint64_t>(counts.break_ms < 0 ? 0 : counts.break_ms / kMsPerMinute));
}

DayCounts SumOf(const std::vector<HistoryDay>& days) {
  DayCounts sum;
  for (const HistoryDay& day : days) AddCounts(sum, day.counts);
  return sum;
}

}  // namespace

std::string HistoryToCsv(const std::vector<HistoryRow>& rows, const HistoryCsvHeader& header,
                         std::u16string_view separator) {
  const std::string separator_bytes = separator.empty() ? std::string(",") : Utf8(separator);
  std::string out = "\xEF\xBB\xBF";
  WriteHeader(out, header, separator_bytes);
  for (const HistoryRow& row : rows) WriteRow(out, row, separator_bytes);
  return out;
}

WeekComparison CompareWeeks(const History& history, std::optional<int> reminder, LocalDate today) {
  const std::int64_t day = DayNumber(today);
  // Adding 7 keeps the remainder positive for days before 1970. Day 0, a Thursday, gives (0 + 7 +
  // 3) % 7 = 3, so its Monday is day -3.
  const std::int64_t monday = day - ((day % 7 + 7 + kThursday) % 7);
  // On a Monday this week is that single day, while last week is a full seven days.
  return {SumOf(history.Days(reminder, DateOfDayNumber(monday), today)),
          SumOf(history.Days(reminder, DateOfDayNumber(monday - 7), DateOfDayNumber(monday - 1)))};
}

}  // namespace luvek

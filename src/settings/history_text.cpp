/*
 * Writes the history as tab-separated lines and reads it back strictly. HistoryToText passes each
 * row to AppendRow. HistoryFromText splits the text into lines, and RowFrom checks each through
 * DateFrom, NameFrom and CountsFrom; one bad column rejects the whole line. Good rows go through
 * History::Add, so its merging and day limit apply to what is read. AppendRow, CountsFrom,
 * kColumns and kHeader must agree on the columns and their order.
 */
#include "settings/history_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "base/utf8.h"

namespace luvek {
namespace {

// The header's first column names the form; the other columns are words for a reader.
constexpr std::string_view kFormName = "luvek-history/1";
// The first column must equal kFormName, or files written here would not be recognised. It takes a
// column of its own, so each word stands one column to the right of its values in the rows.
constexpr std::string_view kHeader =
    "luvek-history/1\tdate\treminder\tname\tcame-on\tdone\tsnoozed\tran-out\theld-away\t"
    "held-paused\theld-outside-hours\theld-in-call\theld-quiet\theld-full-screen\t"
    "held-program-rule\tcaught-up\tbreak-ms";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The date, the number, the name, four answers, the held-back reasons after kNone, the
// catch-ups and the break.
constexpr std::size_t kColumns = 3 + 4 + (kHoldReasons - 1) + 2;

void AppendNumber(std::string& out, std::uint64_t value) {
  // The largest 64-bit value has 20 digits, so to_chars always has room.
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

// `value` must be 0..99; anything else would give characters that are not digits.
void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

void AppendDate(std::string& out, LocalDate date) {
  // A four-digit year is written as two pairs, 2027 as 20 and 27, which gives the ten characters
  // DateFrom insists on.
  AppendTwoDigits(out, date.year / 100);
  AppendTwoDigits(out, date.year % 100);
  out += '-';
  AppendTwoDigits(out, date.month);
  out += '-';
  AppendTwoDigits(out, date.day);
}

void AppendName(std::string& out, const std::u16string& name) {
  // NextCodePoint moves `i` on.
  for (std::size_t i = 0; i < name.size();) {
    const char32_t c = NextCodePoint(name, i);
    switch (c) {
      case U'\\':
        out += "\\\\";
        break;
      case U'\t':
        out += "\\t";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\r':
        out += "\\r";
        break;
      default:
        AppendUtf8(out, c);
    }
  }
}

void AppendRow(std::string& out, const HistoryRow& row) {
  AppendDate(out, row.date);
  out += '\t';
  AppendNumber(out, static_cast<std::uint64_t>(row.reminder));
  out += '\t';
  AppendName(out, row.name);
  const DayCounts& c = row.counts;
  for (const std::uint64_t value : {c.came_on, c.done, c.snoozed, c.ran_out}) {
    out += '\t';
    AppendNumber(out, value);
  }
  for (int reason = 1; reason < kHoldReasons; ++reason) {
    out += '\t';
    AppendNumber(out, c.held_back[reason]);
  }
  out += '\t';
  AppendNumber(out, c.caught_up);
  out += '\t';
  // The cast keeps the value, since the history's rows are filled through AddCounts, which adds no
  // negative break time.
  AppendNumber(out, static_cast<std::uint64_t>(c.break_ms));
  out += '\n';
}

// Gives at least one part, even for an empty line, so front() on the result is valid. Empty fields
// are kept: two tabs in a row give an empty part between them. The parts point into the text of
// `line` and must not outlive it.
std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = line.find(separator);
    parts.push_back(line.substr(0, end));
    if (end == std::string_view::npos) return parts;
    line.remove_prefix(end + 1);
  }
}

// Decimal digits only, no sign or space, within `high`.
template <typename Number>
std::optional<Number> NumberFrom(std::string_view text, Number high) {
  Number value{};
  // from_chars would accept a minus sign for a signed Number, so the first character must be a
  // digit. Twenty characters are enough for the largest 64-bit value.
  if (text.empty() || text.size() > 20 || text.front() < '0' || text.front() > '9') return {};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The check on `end` refuses trailing characters, as in "12x"; `error` covers numbers too large
  // for the type.
  if (error != std::errc() || end != text.data() + text.size() || value > high) return {};
  return value;
}

std::optional<LocalDate> DateFrom(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return {};
  const auto year = NumberFrom<int>(text.substr(0, 4), 9999);
  const auto month = NumberFrom<int>(text.substr(5, 2), 12);
  const auto day = NumberFrom<int>(text.substr(8, 2), 31);
  if (!year || !month || !day) return {};
  const LocalDate date{*year, *month, *day};
  // The limits above let 2027-02-29 through; this refuses it, along with years before 1601.
  if (!IsValidDate(date)) return {};
  return date;
}

// The name a row holds; nothing for an unknown escape or UTF-8 that is not strict. A
// backslash never occurs inside a multi-byte sequence, so escapes are found bytewise.
std::optional<std::u16string> NameFrom(std::string_view text) {
  std::u16string name;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      // NextUtf8 moves `i` past the character it read.
      const std::optional<char32_t> c = NextUtf8(text, i);
      if (!c) return {};
      AppendUtf16(name, *c);
      continue;
    }
    // A backslash at the very end has no letter after it, and text[i + 1] would be out of range.
    if (i + 1 == text.size()) return {};
    switch (text[i + 1]) {
      case '\\':
        name += u'\\';
        break;
      case 't':
        name += u'\t';
        break;
      case 'n':
        name += u'\n';
        break;
      case 'r':
        name += u'\r';
        break;
      default:
        return {};
    }
    i += 2;
  }
  return name;
}

// `columns` must hold kColumns parts, which RowFrom checks first, because the indexing here is
// unchecked. Reading starts at 3, after date, number and name.
std::optional<DayCounts> CountsFrom(const std::vector<std::string_view>& columns) {
  constexpr std::uint64_t kAny = UINT64_MAX;
  DayCounts c;
  std::size_t at = 3;
  for (std::uint64_t* counter : {&c.came_on, &c.done, &c.snoozed, &c.ran_out}) {
    const auto value = NumberFrom(columns[at++], kAny);
    if (!value) return {};
    *counter = *value;
  }
  // Starts at 1: kNone has no column, so its counter keeps its default.
  for (int reason = 1; reason < kHoldReasons; ++reason) {
    const auto value = NumberFrom(columns[at++], kAny);
    if (!value) return {};
    c.held_back[reason] = *value;
  }
  const auto caught_up = NumberFrom(columns[at++], kAny);
  // The break is signed, so its limit is INT64_MAX, half the range of the other counters.
  const auto break_ms = NumberFrom<std::int64_t>(columns[at], INT64_MAX);
  if (!caught_up || !break_ms) return {};
  c.caught_up = *caught_up;
  c.break_ms = *break_ms;
  return c;
}

std::optional<HistoryRow> RowFrom(std::string_view line) {
  const std::vector<std::string_view> columns = Split(line, '\t');
  if (columns.size() != kColumns) return {};
  const auto date = DateFrom(columns[0]);
  // Zero is accepted, being kRemovedReminder.
  const auto reminder = NumberFrom<int>(columns[1], kMaxReminderNumber);
  const auto name = NameFrom(columns[2]);
  const auto counts = CountsFrom(columns);
  if (!date || !reminder || !name || !counts) return {};
  return HistoryRow{*date, *reminder, *name, *counts};
}

// Compares the first column alone, so different words in the other columns do not make a header
// damaged.
bool IsHeader(std::string_view line) { return Split(line, '\t').front() == kFormName; }

}  // namespace

std::string HistoryToText(const History& history) {
  std::string text(kHeader);
  text += '\n';
  for (const HistoryRow& row : history.Rows()) AppendRow(text, row);
  return text;
}

HistoryReading HistoryFromText(std::string_view utf8) {
  HistoryReading reading;
  if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
  // Without this, the line feed ending the last row would make Split return one more, empty line.
  if (utf8.ends_with('\n')) utf8.remove_suffix(1);
  // An empty file reads as an empty history with no damaged line.
  if (utf8.empty()) return reading;
  std::size_t number = 0;
  for (std::string_view line : Split(utf8, '\n')) {
    ++number;
    // Cannot cut into a name, whose carriage returns are written as escapes.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (number == 1 && IsHeader(line)) continue;
    // Blank lines further down are passed over without being named; a blank first line is named as
    // damaged.
    if (line.empty() && number > 1) continue;
    const std::optional<HistoryRow> row = RowFrom(line);
    if (row) reading.history.Add(row->date, row->reminder, row->name, row->counts);
    if (!row || number == 1) reading.damaged_lines.push_back(number);
  }
  return reading;
}

}  // namespace luvek

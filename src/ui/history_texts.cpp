#include "ui/history_texts.h"

#include <windows.h>

#include <string_view>

#include "win/text.h"
#include "win/text_ids.h"
#include "win/texts.h"

namespace luvek {
namespace {

// The phrase of each HoldReason ("in calls"), kNone's unused.
constexpr UINT ReasonText(int reason) { return IDS_HISTORY_REASON_FIRST + reason; }
static_assert(IDS_HISTORY_REASON_PROGRAM_RULE ==
              ReasonText(static_cast<int>(HoldReason::kProgramRule)));
static_assert(IDS_HISTORY_REASON_AWAY == ReasonText(static_cast<int>(HoldReason::kAway)));

std::wstring Number(std::uint64_t value) { return std::to_wstring(value); }

// "2 held back in calls" for one reason, "5 held back (2 in calls, 3 while away)" for
// several; empty when nothing was held back.
std::wstring HeldBack(const DayCounts& counts) {
  const std::uint64_t all = HeldBackInAll(counts);
  if (all == 0) return {};
  std::wstring reasons;
  int named = 0;
  int only = 0;
  for (int reason = 1; reason < kHoldReasons; ++reason) {
    const std::uint64_t held = counts.held_back[reason];
    if (held == 0) continue;
    const std::wstring item =
        win::Text(IDS_HISTORY_REASON_COUNT, {Number(held), win::Text(ReasonText(reason))});
    reasons += (named++ == 0 ? L"" : L", ") + item;
    only = reason;
  }
  if (named == 1)
    return win::Text(IDS_HISTORY_HELD_BACK_FOR, {Number(all), win::Text(ReasonText(only))});
  return win::Text(IDS_HISTORY_HELD_BACK_BY, {Number(all), reasons});
}

std::wstring WithHeldBack(const std::wstring& showings, const DayCounts& counts) {
  const std::wstring held = HeldBack(counts);
  return held.empty() ? showings : win::Text(IDS_HISTORY_WITH_HELD_BACK, {showings, held});
}

std::wstring WeekLine(UINT id, const DayCounts& counts) {
  return WithHeldBack(
      win::Text(id, {Number(counts.came_on), Number(counts.done), Number(counts.snoozed)}), counts);
}

// The locale of the language the program speaks, so that the day's name matches the
// words around it.
std::wstring TextLocale() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (LCIDToLocaleName(MAKELCID(win::TextLanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH,
                       0) == 0)
    return LOCALE_NAME_USER_DEFAULT;
  return name;
}

}  // namespace

std::wstring HistoryDayName(LocalDate date) {
  SYSTEMTIME day{};
  day.wYear = static_cast<WORD>(date.year);
  day.wMonth = static_cast<WORD>(date.month);
  day.wDay = static_cast<WORD>(date.day);
  day.wDayOfWeek = static_cast<WORD>((DayNumber(date) % 7 + 11) % 7);  // 1970-01-01 a Thursday
  const std::wstring locale = TextLocale();
  wchar_t text[80] = {};
  if (GetDateFormatEx(locale.c_str(), 0, &day, L"ddd d MMM", text, 80, nullptr) == 0) {
    return Number(date.year) + L"-" + Number(date.month) + L"-" + Number(date.day);
  }
  return text;
}

std::wstring HistoryDaySummary(const HistoryDay& day, bool held_back_on_a_line) {
  const DayCounts& counts = day.counts;
  const std::wstring showings = win::Text(
      IDS_HISTORY_DAY, {HistoryDayName(day.date), Number(counts.came_on), Number(counts.done),
                        Number(counts.snoozed), Number(counts.ran_out)});
  if (!held_back_on_a_line) return WithHeldBack(showings, counts);
  const std::wstring held = HeldBack(counts);
  return held.empty() ? showings : showings + L"\r\n" + held;
}

std::wstring HistoryWeekLines(const WeekComparison& weeks) {
  return WeekLine(IDS_HISTORY_THIS_WEEK, weeks.this_week) + L"\r\n" +
         WeekLine(IDS_HISTORY_LAST_WEEK, weeks.last_week);
}

HistoryCsvHeader HistoryCsvHeaderWords() {
  const auto word = [](UINT id) { return win::ToU16(win::Text(id)); };
  HistoryCsvHeader header;
  header.date = word(IDS_HISTORY_CSV_DATE);
  header.reminder = word(IDS_HISTORY_CSV_REMINDER);
  header.came_on = word(IDS_HISTORY_CSV_SHOWN);
  header.done = word(IDS_HISTORY_CSV_DONE);
  header.snoozed = word(IDS_HISTORY_CSV_SNOOZED);
  header.ran_out = word(IDS_HISTORY_CSV_RAN_OUT);
  for (int reason = 1; reason < kHoldReasons; ++reason) {
    header.held_back[reason] =
        win::ToU16(win::Text(IDS_HISTORY_CSV_HELD_BACK, {win::Text(ReasonText(reason))}));
  }
  header.caught_up = word(IDS_HISTORY_CSV_CAUGHT_UP);
  header.break_minutes = word(IDS_HISTORY_CSV_BREAK_MINUTES);
  return header;
}

}  // namespace luvek

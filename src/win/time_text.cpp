#include "win/time_text.h"

#include <windows.h>

#include <cwchar>

#include "win/text.h"

namespace luvek::win {
namespace {

std::wstring LocaleText(LCTYPE what) {
  wchar_t text[32] = {};
  if (!GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, 32)) return {};
  return text;
}

}  // namespace

std::wstring TimeOfDayText(int minute) {
  SYSTEMTIME time{};
  time.wHour = static_cast<WORD>(minute / 60);
  time.wMinute = static_cast<WORD>(minute % 60);
  wchar_t text[64] = {};
  if (GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, text, 64))
    return text;
  wchar_t fallback[8] = {};
  swprintf(fallback, 8, L"%02d:%02d", minute / 60, minute % 60);
  return fallback;
}

DayHalfMarks UserDayHalfMarks() {
  return {ToU16(LocaleText(LOCALE_S1159)), ToU16(LocaleText(LOCALE_S2359))};
}

std::wstring ShortestDayName(int day) {
  if (std::wstring name = LocaleText(LOCALE_SSHORTESTDAYNAME1 + day); !name.empty()) return name;
  static const wchar_t* const kDays[] = {L"Mo", L"Tu", L"We", L"Th", L"Fr", L"Sa", L"Su"};
  return kDays[day];
}

}  // namespace luvek::win

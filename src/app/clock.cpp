#include "app/clock.h"

#include <windows.h>

#include "win/text.h"

namespace luvek {

LocalTime LocalNow(int* seconds_into_minute) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (seconds_into_minute) *seconds_into_minute = now.wSecond;
  return {(now.wDayOfWeek + 6) % 7, now.wHour * 60 + now.wMinute};
}

std::int64_t LocalMsNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  FILETIME local{};
  if (!SystemTimeToFileTime(&now, &local)) return 0;
  const auto ticks = (static_cast<std::int64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
  return ticks / 10000 - std::int64_t{11644473600} * 1000;
}

std::int64_t UtcSecondsNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const auto ticks = (static_cast<std::int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return ticks / 10000000 - 11644473600;
}

std::u16string LocalTimeText(std::int64_t utc_seconds) {
  const std::int64_t ticks = (utc_seconds + 11644473600) * 10000000;
  const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME universal{};
  SYSTEMTIME local{};
  if (!FileTimeToSystemTime(&utc, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return u"";
  }
  wchar_t text[64] = {};
  if (!GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &local, nullptr, text, 64))
    return u"";
  return win::ToU16(text);
}

}  // namespace luvek

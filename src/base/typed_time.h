#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace luvek {

// The marks a user's locale writes after (or before) a time of the 12-hour clock: "AM"
// and "PM", "a.m." and "p.m."; empty where the locale has none. "AM" and "PM" are read
// in every locale.
struct DayHalfMarks {
  std::u16string am;
  std::u16string pm;
};

// The minute of the day (0..1439) in a time as a user types it: hours and minutes apart
// by ':', '.' or 'h' ("17:30", "9.05", "17h30"), written together ("1730", "930"), or an
// hour alone ("9"); with a mark of the day's half before or after it, in any letter case
// and with or without a space ("5:30 PM", "5:30pm"), the hour is one of the 12-hour
// clock. Spaces at either end do not count. None for anything else: a minute past 59, an
// hour past 23 (past 12 with a mark), a sign, another character.
std::optional<int> TypedTimeOfDay(std::u16string_view typed, const DayHalfMarks& marks);

}  // namespace luvek

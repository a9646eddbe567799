#pragma once

#include <string>

#include "base/typed_time.h"

namespace luvek::win {

// A minute of the day as the user writes times ("17:30", "5:30 PM").
std::wstring TimeOfDayText(int minute);
// The user's marks of the 12-hour clock's halves ("AM", "PM"), for reading typed times.
DayHalfMarks UserDayHalfMarks();
// The user's shortest name of a day ("Mo"), Monday first.
std::wstring ShortestDayName(int day);

}  // namespace luvek::win

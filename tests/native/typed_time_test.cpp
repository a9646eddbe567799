#include "base/typed_time.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

const DayHalfMarks kUnitedStates{u"AM", u"PM"};
const DayHalfMarks kTwentyFourHours{};
const DayHalfMarks kSpanishMarks{u"a.\u00A0m.", u"p.\u00A0m."};

TEST(TypedTimeTest, TimesAsUsersTypeThem) {
  const struct {
    const char16_t* typed;
    const DayHalfMarks& marks;
    std::optional<int> minute;
  } cases[] = {
      {u"17:30", kTwentyFourHours, 17 * 60 + 30},
      {u"  07:05 ", kTwentyFourHours, 7 * 60 + 5},
      {u"9.05", kTwentyFourHours, 9 * 60 + 5},
      {u"17h30", kTwentyFourHours, 17 * 60 + 30},
      {u"17 h 30", kTwentyFourHours, 17 * 60 + 30},
      {u"1730", kTwentyFourHours, 17 * 60 + 30},
      {u"930", kTwentyFourHours, 9 * 60 + 30},
      {u"9", kTwentyFourHours, 9 * 60},
      {u"0:00", kTwentyFourHours, 0},
      {u"23:59", kTwentyFourHours, 23 * 60 + 59},
      {u"5:30 PM", kUnitedStates, 17 * 60 + 30},
      {u"5:30pm", kTwentyFourHours, 17 * 60 + 30},  // "pm" is read everywhere
      {u"5:30 am", kUnitedStates, 5 * 60 + 30},
      {u"PM 5:30", kUnitedStates, 17 * 60 + 30},
      {u"12:15 AM", kUnitedStates, 15},
      {u"12:15 PM", kUnitedStates, 12 * 60 + 15},
      {u"12 am", kUnitedStates, 0},
      {u"5:30 p.\u00A0m.", kSpanishMarks, 17 * 60 + 30},
      {u"5:30 P.\u00A0M.", kSpanishMarks, 17 * 60 + 30},
      {u"17:30 PM", kUnitedStates, std::nullopt},  // past 12 with a mark
      {u"0:30 AM", kUnitedStates, std::nullopt},
      {u"24:00", kTwentyFourHours, std::nullopt},
      {u"25:70", kTwentyFourHours, std::nullopt},
      {u"9:60", kTwentyFourHours, std::nullopt},
      {u"9:5", kTwentyFourHours, std::nullopt},
      {u"9:005", kTwentyFourHours, std::nullopt},
      {u"123:00", kTwentyFourHours, std::nullopt},
      {u"12345", kTwentyFourHours, std::nullopt},
      {u"-9:00", kTwentyFourHours, std::nullopt},
      {u"9:00:00", kTwentyFourHours, std::nullopt},
      {u"nine", kTwentyFourHours, std::nullopt},
      {u"", kTwentyFourHours, std::nullopt},
      {u"   ", kTwentyFourHours, std::nullopt},
      {u"PM", kUnitedStates, std::nullopt},
      {u":30", kTwentyFourHours, std::nullopt},
      {u"9:", kTwentyFourHours, std::nullopt},
      {u"\uFF19:00", kTwentyFourHours, std::nullopt},  // a full-width digit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TypedTimeOfDay(c.typed, c.marks), c.minute)
        << std::string(std::u16string_view(c.typed).begin(), std::u16string_view(c.typed).end());
  }
}

}  // namespace
}  // namespace luvek

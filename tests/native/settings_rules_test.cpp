#include "settings/settings_rules.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

TEST(SettingsRulesTest, OpacityTextBecomesATrackBarPosition) {
  const struct {
    std::u16string text;
    int position;
  } cases[] = {
      {u"255", 255},
      {u"128", 128},
      {u"10", 50},
      {u"300", 255},
      {u"50", 50},
      {u"-5", 50},
      {u"+77", 77},
      {u"0128", 128},
      // No integer at all: the default, so the overlay still shows.
      {u"", 255},
      {u"abc", 255},
      {u"12a", 255},
      {u" 12", 255},
      {u"-", 255},
      {u"99999999999", 255},
      {u"\u0660", 255},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpacityFromText(c.text), c.position) << std::string(c.text.begin(), c.text.end());
  }
  EXPECT_EQ(OpacityToText(50), u"50");
  EXPECT_EQ(OpacityToText(255), u"255");
}

TEST(SettingsRulesTest, AlignmentPlacesTheOverlay) {
  const struct {
    std::u16string alignment;
    int work_width, work_height, width, height;
    Point expected;
  } cases[] = {
      {u"br", 1920, 1040, 150, 150, {1750, 890}},
      // 520.5 rounds to 520 and 75.5 to 76: halves go to the even neighbour.
      {u"cr", 1920, 1041, 150, 151, {1750, 444}},
      {u"cr", 1920, 1043, 150, 153, {1750, 522 - 76}},
      {u"cr", 1920, 1040, 150, 150, {1750, 445}},
      {u"CR", 1920, 1040, 150, 150, {1750, 890}},
      {u"", 1920, 1040, 150, 150, {1750, 890}},
      {u"xx", 1920, 1040, 150, 150, {1750, 890}},
      {u"user", 1920, 1040, 150, 150, {1750, 890}},  // no place yet
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AlignedPlacement(AlignmentFromText(c.alignment), c.work_width, c.work_height, c.width,
                               c.height),
              c.expected)
        << std::string(c.alignment.begin(), c.alignment.end()) << " " << c.work_height << " "
        << c.height;
  }
}

TEST(SettingsRulesTest, AlignmentTextRoundTripsAndAnythingElseIsBottomRight) {
  for (Alignment a : {Alignment::kBottomRight, Alignment::kCentreRight, Alignment::kWhereIPutIt}) {
    EXPECT_EQ(AlignmentFromText(AlignmentToText(a)), a);
  }
  EXPECT_EQ(AlignmentToText(Alignment::kBottomRight), u"br");
  EXPECT_EQ(AlignmentToText(Alignment::kWhereIPutIt), u"user") << "other programs read it as br";
  for (const char16_t* other : {u"", u"CR", u"User", u"xx", u"br "}) {
    EXPECT_EQ(AlignmentFromText(other), Alignment::kBottomRight);
  }
}

}  // namespace
}  // namespace luvek

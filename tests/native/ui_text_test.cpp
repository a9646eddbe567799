#include "base/ui_text.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

TEST(UiTextTest, FillInPutsEachValueWhereThePatternSays) {
  const struct {
    const char16_t* pattern;
    std::u16string filled;
  } cases[] = {
      {u"The Theme, %1 is not installed.", u"The Theme, A is not installed."},
      {u"%2 vor %1", u"B vor A"},         // another order
      {u"%1%1", u"AA"},                   // twice
      {u"100%% and %3", u"100% and %3"},  // a plain %, and one with no value
      {u"ends with %", u"ends with %"},
      {u"%0 %a", u"%0 %a"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillIn(c.pattern, {u"A", u"B"}), c.filled);
  EXPECT_EQ(FillIn(u"%1", {u"%2"}), u"%2") << "a value is not filled in again";
}

TEST(UiTextTest, AccessKeysAreReadAndMarksRemoved) {
  const struct {
    const char16_t* text;
    std::optional<char16_t> key;
    const char16_t* shown;
  } cases[] = {
      {u"&Save", u's', u"Save"},
      {u"Re&minders:", u'm', u"Reminders:"},
      {u"Tom && Jerry", std::nullopt, u"Tom & Jerry"},
      {u"&&Not &this", u't', u"&Not this"},
      {u"Farbe &Ändern", u'\u00E4', u"Farbe Ändern"},
      {u"No key", std::nullopt, u"No key"},
      {u"Trailing &", std::nullopt, u"Trailing &"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AccessKeyOf(c.text), c.key);
    EXPECT_EQ(WithoutAccessKeyMark(c.text), c.shown);
  }
}

// The names of the days come from the system: as many as can take a letter that no
// other control of the page has, whatever their order.
TEST(UiTextTest, TextsTakeLettersStillFree) {
  const struct {
    const char16_t* used;
    std::vector<std::u16string> days;
    std::vector<std::u16string> marked;
  } cases[] = {
      {u"yacqdlfo",
       {u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa", u"Su"},
       {u"&Mo", u"&Tu", u"&We", u"T&h", u"F&r", u"&Sa", u"S&u"}},  // Tu gives up its u for Su
      {u"", {u"Mo", u"MT", u"M"}, {u"M&o", u"M&T", u"&M"}},  // the others give "M" its only letter
      {u"", {u"M", u"M"}, {u"&M", u"M"}},                    // the second has none left
      {u"mt", {u"Mo", u"Tu", u"Th"}, {u"M&o", u"T&u", u"T&h"}},
  };
  for (const auto& c : cases) {
    std::u16string used = c.used;
    EXPECT_EQ(WithAccessKeys(c.days, used), c.marked);
    for (const std::u16string& day : c.marked) {
      if (const auto key = AccessKeyOf(day))
        EXPECT_EQ(std::u16string(c.used).find(*key), std::u16string::npos);
    }
  }
}

}  // namespace
}  // namespace luvek

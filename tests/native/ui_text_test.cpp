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

// The names of the days come from the system: each takes a letter no other control of
// its page has, where it has one.
TEST(UiTextTest, TextsTakeTheFirstLetterStillFree) {
  std::u16string used = u"mtw";
  const std::vector<std::u16string> days{u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa", u"Su", u"MT"};
  EXPECT_EQ(WithAccessKeys(days, used),
            (std::vector<std::u16string>{u"M&o", u"T&u", u"W&e", u"T&h", u"&Fr", u"&Sa", u"Su", u"MT"}));
  EXPECT_EQ(used, u"mtwouehfs");
}

}  // namespace
}  // namespace luvek

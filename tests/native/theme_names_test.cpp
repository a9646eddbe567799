#include "themes/theme_names.h"

#include <gtest/gtest.h>

#include <string>

namespace luvek {
namespace {

TEST(ThemeNamesTest, IdentifierDropsEveryLowerCaseExtension) {
  const struct {
    std::u16string name;
    std::u16string id;
  } cases[] = {
      {u"Sunrise.lvkt", u"Sunrise"},
      {u"a.lvkt.lvkt", u"a"},
      {u"Old.lvkt.bak", u"Old.bak"},
      {u"LOUD.LVKT", u"LOUD.LVKT"},
      {u"Mixed.Lvkt", u"Mixed.Lvkt"},
      {u".lvkt", u""},
      {u"Default.lvkt", u"Default"},
      // One pass from the left: what the removal joins up is not removed again.
      {u"a.lv.lvktkt", u"a.lvkt"},
      {u"x.lvkt", u"x"},
      {u"\u00e9t\u00e9 \U0001F319.lvkt", u"\u00e9t\u00e9 \U0001F319"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThemeIdFromFileName(c.name), c.id) << std::string(c.name.begin(), c.name.end());
  }
}

TEST(ThemeNamesTest, FileOfAnIdentifierIsInTheThemesFolder) {
  EXPECT_EQ(ThemeFilePathUnder(u"C:\\ProgramData\\Luvek\\Themes\\", u"Sunrise"),
            u"C:\\ProgramData\\Luvek\\Themes\\Sunrise.lvkt");
  // An identifier that came from "a.lvkt.lvkt" leads to a file that as a rule is not there.
  EXPECT_EQ(ThemeFilePathUnder(u"T\\", u"a"), u"T\\a.lvkt");
  EXPECT_EQ(ThemeFilePathUnder(u"T\\", u""), u"T\\.lvkt");
}

TEST(ThemeNamesTest, OnlyAPlainFolderIsLeftOutOfTheList) {
  constexpr std::uint32_t kReadOnly = 0x1, kHidden = 0x2, kSystem = 0x4, kDirectory = 0x10,
                          kArchive = 0x20, kNormal = 0x80;
  EXPECT_FALSE(IsListedThemeEntry(kDirectory));
  for (std::uint32_t attributes : {kDirectory | kArchive, kDirectory | kHidden, kDirectory | kReadOnly,
                                   kArchive, kNormal, kHidden | kSystem, 0u}) {
    EXPECT_TRUE(IsListedThemeEntry(attributes)) << attributes;
  }
}

}  // namespace
}  // namespace luvek

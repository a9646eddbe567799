#include "themes/theme_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace luvek {
namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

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
  for (std::uint32_t attributes :
       {kDirectory | kArchive, kDirectory | kHidden, kDirectory | kReadOnly, kArchive, kNormal,
        kHidden | kSystem, 0u}) {
    EXPECT_TRUE(IsListedThemeEntry(attributes)) << attributes;
  }
}

TEST(ThemePathsTest, FoldersHangBelowTheAllUsersFolder) {
  EXPECT_EQ(AppDataDirUnder(u"C:\\ProgramData\\"), u"C:\\ProgramData\\Luvek\\");
  EXPECT_EQ(ThemesDirUnder(u"C:\\ProgramData\\"), u"C:\\ProgramData\\Luvek\\Themes\\");
  // Without an all-users folder both become relative to the current folder.
  EXPECT_EQ(ThemesDirUnder(u""), u"Luvek\\Themes\\");
}

TEST(ThemeNameRulesTest, EachNameGetsItsProblem) {
  using P = ThemeNameProblem;
  const std::u16string moon = u"\U0001F319";
  const struct {
    std::u16string name;
    P problem;
  } cases[] = {
      {u"Calm", P::kNone},
      {u"Drink water", P::kNone},
      {u" leading space", P::kNone},
      {u".hidden", P::kNone},
      {u"a.b", P::kNone},
      {u"Moon " + moon + u" night", P::kNone},
      {u"Defaults", P::kNone},
      {u"CONSOLE", P::kNone},
      {u"COM10", P::kNone},
      {u"nul stuff", P::kNone},
      {u"del\x7F", P::kNone},
      {std::u16string(64, u'n'), P::kNone},
      {std::u16string(62, u'n') + moon, P::kNone},
      {u"", P::kEmpty},
      {std::u16string(65, u'n'), P::kTooLong},
      {std::u16string(63, u'n') + moon, P::kTooLong},
      {u"a:b", P::kForbiddenCharacter},
      {u"<a", P::kForbiddenCharacter},
      {u"a>", P::kForbiddenCharacter},
      {u"say \"hi\"", P::kForbiddenCharacter},
      {u"a/b", P::kForbiddenCharacter},
      {u"a\\b", P::kForbiddenCharacter},
      {u"a|b", P::kForbiddenCharacter},
      {u"why?", P::kForbiddenCharacter},
      {u"a*", P::kForbiddenCharacter},
      {u"tab\there", P::kForbiddenCharacter},
      {u"two\nlines", P::kForbiddenCharacter},
      {std::u16string(u"nul\0x", 5), P::kForbiddenCharacter},
      {u"\x1F", P::kForbiddenCharacter},
      {u"CON:", P::kForbiddenCharacter},
      {u"default", P::kReservedName},
      {u"Default", P::kReservedName},
      {u"DEFAULT", P::kReservedName},
      {u"CON", P::kReservedName},
      {u"con.txt", P::kReservedName},
      {u"Lpt3 ", P::kReservedName},
      {u"com0", P::kReservedName},
      {u"AUX.", P::kReservedName},
      {u"nul ..", P::kReservedName},
      {u"prn.a.b", P::kReservedName},
      {u"conin$", P::kReservedName},
      {u"CONOUT$", P::kReservedName},
      {u"a.", P::kEndsWithDotOrSpace},
      {u"a ", P::kEndsWithDotOrSpace},
      {u"...", P::kEndsWithDotOrSpace},
      {u"Default ", P::kEndsWithDotOrSpace},
      {u"x.lvkt", P::kHoldsThemeExtension},
      {u"Default.lvkt", P::kHoldsThemeExtension},
      {u"a.lvkt.b", P::kHoldsThemeExtension},
      {u"Loud.LVKT", P::kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckThemeName(c.name), c.problem) << Narrow(c.name);
  }
}

TEST(ThemeNameRulesTest, ProposedNameIsTheTextsFirstWords) {
  const std::u16string moon = u"\U0001F319";
  const struct {
    std::u16string text, name;
  } cases[] = {
      {u"Drink water", u"Drink water"},
      {u"Drink water\nand stretch", u"Drink water and stretch"},
      {u"  Drink   water \n\n", u"Drink water"},
      // Whole words up to 32 units: "and" would make 35.
      {u"Take a break. Stand up, stretch and look away", u"Take a break. Stand up, stretch"},
      {std::u16string(16, u'a') + u" " + std::u16string(15, u'b') + u" c",
       std::u16string(16, u'a') + u" " + std::u16string(15, u'b')},
      {std::u16string(16, u'a') + u" " + std::u16string(16, u'b'), std::u16string(16, u'a')},
      {u"a " + std::u16string(40, u'b'), u"a"},
      {std::u16string(40, u'a') + u" b", std::u16string(32, u'a')},
      // A cut never splits a surrogate pair.
      {std::u16string(31, u'x') + moon, std::u16string(31, u'x')},
      {std::u16string(30, u'x') + moon, std::u16string(30, u'x') + moon},
      {moon + u" night", moon + u" night"},
      {u"Time: 5 o'clock?", u"Time 5 o'clock"},
      {u"a/b\\c|d", u"abcd"},
      {u"<> ok", u"ok"},
      {u"Drink water.", u"Drink water"},
      {u"Rest . . .", u"Rest"},
      {std::u16string(31, u'a') + u". more", std::u16string(31, u'a')},
      {u"nul stuff", u"nul stuff"},
      {u"", u"My theme"},
      {u"  \n ", u"My theme"},
      {u"???", u"My theme"},
      {u"...", u"My theme"},
      {u"con", u"My theme"},
      {u"CON.", u"My theme"},
      {u"Default", u"My theme"},
      {u"lpt1 ...", u"My theme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    const std::u16string name = ProposedThemeName(c.text);
    EXPECT_EQ(name, c.name) << Narrow(name);
    EXPECT_EQ(CheckThemeName(name), ThemeNameProblem::kNone);
  }
}

}  // namespace
}  // namespace luvek

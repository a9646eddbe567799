#include "themes/install_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace luvek {
namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(InstallRulesTest, PathSplitsAtEverySeparatorWindowsKnows) {
  const struct {
    std::u16string path, folder, name, extension;
  } cases[] = {
      {u"D:\\My Themes\\Calm.lvkt", u"D:\\My Themes\\", u"Calm.lvkt", u".lvkt"},
      {u"Calm.lvkt", u"", u"Calm.lvkt", u".lvkt"},
      {u"D:Calm.lvkt", u"D:", u"Calm.lvkt", u".lvkt"},
      {u"themes/Calm.lvkt", u"themes/", u"Calm.lvkt", u".lvkt"},
      // A name that tries to climb out of the themes folder keeps only its last part.
      {u"x\\..\\..\\Windows/evil.lvkt", u"x\\..\\..\\Windows/", u"evil.lvkt", u".lvkt"},
      {u"..\\..", u"..\\", u"..", u"."},
      {u"dir.d\\noext", u"dir.d\\", u"noext", u""},
      {u"x.LVKT", u"", u"x.LVKT", u".LVKT"},
      {u"a.lvkt.bak", u"", u"a.lvkt.bak", u".bak"},
      {u"trailing.lvkt.", u"", u"trailing.lvkt.", u"."},
      {u"C:\\Themes\\", u"C:\\Themes\\", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.path));
    EXPECT_EQ(FolderPart(c.path), c.folder);
    EXPECT_EQ(NamePart(c.path), c.name);
    EXPECT_EQ(ExtensionOf(c.path), c.extension);
    EXPECT_EQ(FolderPart(c.path) + NamePart(c.path), c.path);
  }
}

TEST(InstallRulesTest, DeviceNamesAreRecognisedInEveryDisguise) {
  for (const char16_t* name : {u"CON.lvkt", u"con.lvkt", u"Con .lvkt", u"NUL.lvkt", u"PRN",
                               u"aux.x.lvkt", u"COM1.lvkt", u"lpt9.lvkt", u"LPT0.lvkt", u"COM\u00B9.lvkt",
                               u"CONIN$.lvkt", u"conout$.lvkt"}) {
    EXPECT_TRUE(IsReservedDeviceName(name)) << Narrow(name);
  }
  for (const char16_t* name : {u"CONSOLE.lvkt", u"COM10.lvkt", u"LPT.lvkt",
                               u"xCON.lvkt", u".CON.lvkt", u"Calm.lvkt", u"COM\u2074.lvkt"}) {
    EXPECT_FALSE(IsReservedDeviceName(name)) << Narrow(name);
  }
}

TEST(InstallRulesTest, FolderComparisonFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameFolderIgnoringAsciiCase(u"c:\\programdata\\luvek\\themes\\",
                                          u"C:\\ProgramData\\Luvek\\Themes\\"));
  EXPECT_FALSE(SameFolderIgnoringAsciiCase(u"C:\\ProgramData\\Luvek\\Themes",
                                           u"C:\\ProgramData\\Luvek\\Themes\\"));
  EXPECT_FALSE(SameFolderIgnoringAsciiCase(u"C:/ProgramData/Luvek/Themes/",
                                           u"C:\\ProgramData\\Luvek\\Themes\\"));
  EXPECT_FALSE(SameFolderIgnoringAsciiCase(u"C:\\\u00e9\\", u"C:\\\u00c9\\"));
  EXPECT_TRUE(SameFolderIgnoringAsciiCase(u"", u""));
}

TEST(InstallRulesTest, TextsNameTheThemeFile) {
  EXPECT_EQ(AlreadyInstalledQuestion(u"Calm.lvkt"),
            u"The Theme, Calm.lvkt is already installed on your pc.\nDo you want to overwrite it?");
  EXPECT_EQ(InstalledText(u"Calm.lvkt"),
            u"The Theme, Calm.lvkt has been successfully installed on your pc");
  EXPECT_EQ(NotInstalledText(u"Calm.lvkt"), u"The Theme, Calm.lvkt is not installed.");
}

// A file system of a few paths, counting what the decision asked.
class FakeFacts : public ThemeFileFacts {
 public:
  std::map<std::u16string, bool> files;  // path -> has the PNG signature
  std::u16string themes_dir = u"C:\\ProgramData\\Luvek\\Themes\\";
  int looks = 0;

  bool IsFile(const std::u16string& path) override {
    ++looks;
    return files.count(path) > 0;
  }
  bool HasPngSignature(const std::u16string& path) override {
    ++looks;
    return files.at(path);
  }
  std::u16string ThemesDir() override { return themes_dir; }
};

TEST(InstallRulesTest, FirstRowThatHoldsDecides) {
  FakeFacts facts;
  facts.files = {{u"D:\\Calm.lvkt", true},      {u"D:\\Text.lvkt", false},
                 {u"D:\\Calm.LVKT", true},      {u"D:\\Calm.png", true},
                 {u"c:\\programdata\\luvek\\themes\\Calm.lvkt", true},
                 {u"D:\\CON.lvkt", true}};
  using D = CommandDecision;
  const struct {
    int count;
    std::u16string first, second;
    D decision;
  } cases[] = {
      {0, u"", u"", D::kNormalStart},
      {1, u"-itheme", u"", D::kEndSilently},
      {1, u"D:\\Calm.lvkt", u"", D::kEndSilently},
      {1, u"-createthemesfolder", u"", D::kCreateThemesFolder},
      {1, u"-CreateThemesFolder", u"", D::kEndSilently},
      {2, u"-createthemesfolder", u"x", D::kInvalidParameter},
      {2, u"-ITHEME", u"D:\\Calm.lvkt", D::kInvalidParameter},
      {2, u"x", u"D:\\Missing.lvkt", D::kInvalidParameter},
      {2, u"-itheme", u"D:\\Missing.lvkt", D::kFileDoesNotExist},
      {2, u"-itheme", u"D:\\CON.lvkt", D::kFileDoesNotExist},
      {2, u"-itheme", u"D:\\Calm.LVKT", D::kEndSilently},
      {2, u"-itheme", u"D:\\Calm.png", D::kEndSilently},
      {2, u"-itheme", u"D:\\Text.lvkt", D::kInvalidFile},
      {2, u"-itheme", u"c:\\programdata\\luvek\\themes\\Calm.lvkt", D::kEndSilently},
      {2, u"-itheme", u"D:\\Calm.lvkt", D::kInstall},
      {3, u"-itheme", u"D:\\Calm.lvkt", D::kInstall},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.first + u" " + c.second));
    EXPECT_EQ(DecideCommand(c.count, c.first, c.second, facts), c.decision);
  }
}

TEST(InstallRulesTest, FileIsNotTouchedBeforeTheSwitchIsRight) {
  FakeFacts facts;
  for (int count : {0, 1}) DecideCommand(count, u"-itheme", u"D:\\Calm.lvkt", facts);
  DecideCommand(2, u"-Itheme", u"D:\\Calm.lvkt", facts);
  EXPECT_EQ(facts.looks, 0);
}

}  // namespace
}  // namespace luvek

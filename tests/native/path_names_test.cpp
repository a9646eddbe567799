#include "base/path_names.h"

#include <gtest/gtest.h>

#include <string>

namespace luvek {
namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(PathNamesTest, PathSplitsAtEverySeparatorWindowsKnows) {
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

TEST(PathNamesTest, DeviceNamesAreRecognisedInEveryDisguise) {
  for (const char16_t* name :
       {u"CON.lvkt", u"con.lvkt", u"Con .lvkt", u"NUL.lvkt", u"PRN", u"aux.x.lvkt", u"COM1.lvkt",
        u"lpt9.lvkt", u"LPT0.lvkt", u"COM\u00B9.lvkt", u"CONIN$.lvkt", u"conout$.lvkt"}) {
    EXPECT_TRUE(IsReservedDeviceName(name)) << Narrow(name);
  }
  for (const char16_t* name : {u"CONSOLE.lvkt", u"COM10.lvkt", u"LPT.lvkt", u"xCON.lvkt",
                               u".CON.lvkt", u"Calm.lvkt", u"COM\u2074.lvkt"}) {
    EXPECT_FALSE(IsReservedDeviceName(name)) << Narrow(name);
  }
}

TEST(PathNamesTest, FolderComparisonFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameFolderIgnoringAsciiCase(u"c:\\programdata\\luvek\\themes\\",
                                          u"C:\\ProgramData\\Luvek\\Themes\\"));
  EXPECT_FALSE(SameFolderIgnoringAsciiCase(u"C:\\ProgramData\\Luvek\\Themes",
                                           u"C:\\ProgramData\\Luvek\\Themes\\"));
  EXPECT_FALSE(SameFolderIgnoringAsciiCase(u"C:/ProgramData/Luvek/Themes/",
                                           u"C:\\ProgramData\\Luvek\\Themes\\"));
  EXPECT_FALSE(SameFolderIgnoringAsciiCase(u"C:\\\u00e9\\", u"C:\\\u00c9\\"));
  EXPECT_TRUE(SameFolderIgnoringAsciiCase(u"", u""));
}

TEST(PathNamesTest, TrailingBackslashIsAddedOnce) {
  EXPECT_EQ(WithTrailingBackslash(u""), u"");
  EXPECT_EQ(WithTrailingBackslash(u"C:\\ProgramData"), u"C:\\ProgramData\\");
  EXPECT_EQ(WithTrailingBackslash(u"C:\\ProgramData\\"), u"C:\\ProgramData\\");
  EXPECT_EQ(WithTrailingBackslash(u"C:/data/"), u"C:/data/\\");
}

TEST(PathNamesTest, TitleComesFromTheProgramFileName) {
  EXPECT_EQ(ApplicationTitleFromPath(u"C:\\Tools\\Luvek.exe"), u"Luvek");
  EXPECT_EQ(ApplicationTitleFromPath(u"C:\\Tools\\LUVEK.EXE"), u"Luvek");
  EXPECT_EQ(ApplicationTitleFromPath(u"C:\\a.b\\my.luvek.exe"), u"my");  // first letter kept
  EXPECT_EQ(ApplicationTitleFromPath(u"luvek"), u"luvek");
  EXPECT_EQ(ApplicationTitleFromPath(u"C:\\x\\ÄPFEL.exe"), u"Äpfel");
}

}  // namespace
}  // namespace luvek

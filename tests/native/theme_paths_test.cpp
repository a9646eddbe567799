#include "themes/theme_paths.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

TEST(ThemePathsTest, FoldersHangBelowTheAllUsersFolder) {
  EXPECT_EQ(AppDataDirUnder(u"C:\\ProgramData\\"), u"C:\\ProgramData\\Luvek\\");
  EXPECT_EQ(ThemesDirUnder(u"C:\\ProgramData\\"), u"C:\\ProgramData\\Luvek\\Themes\\");
  // Without an all-users folder both become relative to the current folder.
  EXPECT_EQ(ThemesDirUnder(u""), u"Luvek\\Themes\\");
}

}  // namespace
}  // namespace luvek

#include "themes/install_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace luvek {
namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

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
  facts.files = {{u"D:\\Calm.lvkt", true},
                 {u"D:\\Text.lvkt", false},
                 {u"D:\\Calm.LVKT", true},
                 {u"D:\\Calm.png", true},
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

#include "reminding/program_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace luvek {
namespace {

ProgramRule Rule(ProgramRuleKind kind, std::vector<std::u16string> programs) {
  return ProgramRule{kind, std::move(programs)};
}

TEST(ProgramRuleTest, NamesCompareAsWindowsFoldsThem) {
  const struct {
    const char* what;
    std::u16string a;
    std::u16string b;
    bool same;
  } cases[] = {
      {"ASCII", u"Teams.exe", u"TEAMS.EXE", true},
      {"digits and signs stay", u"7z-x64.exe", u"7Z-X64.EXE", true},
      {"Latin-1", u"\u00E4rger\u00F8.exe", u"\u00C4RGER\u00D8.EXE", true},
      {"y with diaeresis", u"\u00FF.exe", u"\u0178.EXE", true},
      {"Latin Extended-A pairs", u"\u0107\u0142\u017C.exe", u"\u0106\u0141\u017B.EXE", true},
      {"odd-upper pairs", u"\u013A\u0148.exe", u"\u0139\u0147.EXE", true},
      {"Greek, final sigma too", u"\u03B1\u03C2\u03C3\u03AC.exe", u"\u0391\u03A3\u03A3\u0386.EXE",
       true},
      {"Cyrillic", u"\u043F\u0451\u0491.exe", u"\u041F\u0401\u0490.EXE", true},
      {"Armenian", u"\u0561.exe", u"\u0531.EXE", true},
      {"full-width Latin", u"\uFF41.exe", u"\uFF21.EXE", true},
      {"sharp s has no one-unit upper case", u"stra\u00DFe.exe", u"STRASSE.EXE", false},
      {"dotless i is not I", u"\u0131.exe", u"I.EXE", false},
      {"a surrogate pair stays as it is", u"\xD83D\xDE00.exe", u"\xD83D\xDE00.EXE", true},
      {"different names", u"Teams.exe", u"Team.exe", false},
      {"a longer name", u"Teams.exe", u"Teams.exe2", false},
      {"letters of two cases are not folded both ways", u"\u00D7.exe", u"\u00F7.exe", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SameProgram(c.a, c.b), c.same);
    EXPECT_EQ(SameProgram(c.b, c.a), c.same);
  }
  // The fold is one unit to one unit and stable: folding twice changes nothing.
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const char16_t folded = FoldedForFileName(static_cast<char16_t>(unit));
    ASSERT_EQ(FoldedForFileName(folded), folded) << static_cast<int>(unit);
  }
}

TEST(ProgramRuleTest, FileNamesAreValidated) {
  const struct {
    const char* what;
    std::u16string name;
    bool valid;
  } cases[] = {
      {"a program", u"POWERPNT.EXE", true},
      {"spaces inside", u"My Tool.exe", true},
      {"no extension", u"notepad", true},
      {"empty", u"", false},
      {"the longest", std::u16string(260, u'a'), true},
      {"one too long", std::u16string(261, u'a'), false},
      {"a path", u"C:\\Office\\POWERPNT.EXE", false},
      {"a forward slash", u"bin/tool.exe", false},
      {"a drive's colon", u"C:tool.exe", false},
      {"a wildcard", u"*.exe", false},
      {"the separator", u"a|b.exe", false},
      {"a quote", u"\"a.exe\"", false},
      {"a tab", u"a\tb.exe", false},
      {"a NUL", std::u16string(u"a\0b.exe", 7), false},
      {"ends in a dot", u"tool.", false},
      {"ends in a space", u"tool.exe ", false},
      {"dot dot", u"..", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsProgramFileName(c.name), c.valid);
  }
}

TEST(ProgramRuleTest, TheRuleHoldsTheReminderBack) {
  const std::vector<std::u16string> programs = {u"Teams.exe", u"POWERPNT.EXE"};
  using enum ProgramRuleKind;
  const struct {
    const char* what;
    ProgramRule rule;
    std::u16string in_front;
    bool holds;
  } cases[] = {
      {"off, a listed one in front", Rule(kNone, programs), u"teams.exe", false},
      {"not while, listed in any case", Rule(kNotWhileInFront, programs), u"powerpnt.exe", true},
      {"not while, another", Rule(kNotWhileInFront, programs), u"notepad.exe", false},
      {"not while, none known", Rule(kNotWhileInFront, programs), u"", false},
      {"only while, listed", Rule(kOnlyWhileInFront, programs), u"TEAMS.EXE", false},
      {"only while, another", Rule(kOnlyWhileInFront, programs), u"notepad.exe", true},
      {"only while, none known: it waits", Rule(kOnlyWhileInFront, programs), u"", true},
      {"only while, no programs", Rule(kOnlyWhileInFront, {}), u"notepad.exe", false},
      {"not while, no programs", Rule(kNotWhileInFront, {}), u"notepad.exe", false},
      {"a prefix is another program", Rule(kNotWhileInFront, programs), u"Teams", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProgramRuleHolds(c.rule, c.in_front), c.holds);
  }
  EXPECT_FALSE(ProgramRuleActive(Rule(kNone, programs)));
  EXPECT_FALSE(ProgramRuleActive(Rule(kOnlyWhileInFront, {})));
  EXPECT_TRUE(ProgramRuleActive(Rule(kNotWhileInFront, programs)));
}

TEST(ProgramRuleTest, ChoicesAreSortedWithoutCaseAndOnce) {
  EXPECT_EQ(ProgramChoices({u"notepad.exe", u"Teams.exe", u"explorer.exe", u"NOTEPAD.EXE", u"",
                            u"bad|name", u"\u00C4rger.exe", u"Zed.exe"}),
            (std::vector<std::u16string>{u"explorer.exe", u"notepad.exe", u"Teams.exe", u"Zed.exe",
                                         u"\u00C4rger.exe"}));
  EXPECT_TRUE(ProgramChoices({}).empty());
}

TEST(ProgramRuleTest, StoredFormReadsBackAndRefusesDamage) {
  using enum ProgramRuleKind;
  std::vector<std::u16string> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back(u"p" + std::u16string(1, u'a' + i) + u".exe");
  std::u16string twenty_text = u"onlywhile";
  for (const std::u16string& name : twenty) twenty_text += u"|" + name;
  const struct {
    const char* what;
    std::u16string text;
    std::optional<ProgramRule> rule;
  } cases[] = {
      {"none", u"off", Rule(kNone, {})},
      {"off keeps its programs", u"off|Teams.exe", Rule(kNone, {u"Teams.exe"})},
      {"not while", u"notwhile|Teams.exe|POWERPNT.EXE",
       Rule(kNotWhileInFront, {u"Teams.exe", u"POWERPNT.EXE"})},
      {"only while", u"onlywhile|notepad.exe", Rule(kOnlyWhileInFront, {u"notepad.exe"})},
      {"twenty", twenty_text, Rule(kOnlyWhileInFront, twenty)},
      {"a duplicate dropped", u"notwhile|a.exe|A.EXE|b.exe",
       Rule(kNotWhileInFront, {u"a.exe", u"b.exe"})},
      {"twenty-one", twenty_text + u"|more.exe", std::nullopt},
      {"twenty and a duplicate", twenty_text + u"|PA.EXE", Rule(kOnlyWhileInFront, twenty)},
      {"empty", u"", std::nullopt},
      {"unknown kind", u"sometimes|a.exe", std::nullopt},
      {"kind in capitals", u"NOTWHILE|a.exe", std::nullopt},
      {"an empty name", u"notwhile||a.exe", std::nullopt},
      {"a trailing separator", u"notwhile|a.exe|", std::nullopt},
      {"a path", u"notwhile|C:\\a.exe", std::nullopt},
      {"a control character", u"notwhile|a\u0001.exe", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProgramRuleFromText(c.text), c.rule);
    if (c.rule) EXPECT_EQ(ProgramRuleFromText(ProgramRuleToText(*c.rule)), c.rule);
  }
  EXPECT_EQ(ProgramRuleToText(Rule(kNotWhileInFront, {u"Teams.exe", u"POWERPNT.EXE"})),
            u"notwhile|Teams.exe|POWERPNT.EXE");
  // What reading would refuse or drop is not written.
  std::vector<std::u16string> many = twenty;
  many.insert(many.begin() + 1, {u"bad|name", u"PA.EXE"});
  many.push_back(u"late.exe");
  EXPECT_EQ(ProgramRuleToText(Rule(kOnlyWhileInFront, many)), twenty_text);
}

}  // namespace
}  // namespace luvek

#include "base/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace luvek {
namespace {

std::vector<std::u16string> Arguments(const std::u16string& line) {
  std::vector<std::u16string> out;
  for (int i = 1; i <= CommandLineArgCount(line.c_str()); ++i) {
    out.push_back(CommandLineArg(line.c_str(), i));
  }
  return out;
}

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

TEST(CommandLineTest, SplitsLikeTheWorkedExamples) {
  const struct {
    std::u16string line;
    std::vector<std::u16string> arguments;
  } cases[] = {
      {u"\"C:\\Program Files\\app.exe\" -itheme \"D:\\My Themes\\Calm.lvkt\"",
       {u"-itheme", u"D:\\My Themes\\Calm.lvkt"}},
      {u"app.exe a\"b c\"d", {u"ab cd"}},
      {u"app.exe \"a\"\"b\"", {u"ab"}},
      {u"app.exe \"\" x", {u"", u"x"}},
      {u"app.exe a\\b", {u"a\\b"}},
      {u"app.exe \"a\\\"b\"", {u"a\"b"}},
      {u"app.exe a\\\\\"b c\"", {u"a\\b c"}},
      {u"app.exe a\\\\\\\"b", {u"a\\\"b"}},
      {u"app.exe \"C:\\Themes\\\"", {u"C:\\Themes\""}},
      {u"app.exe \"C:\\Themes\\\\\"", {u"C:\\Themes\\"}},
      {u"app.exe \"open end", {u"open end"}},
      {u"app.exe   \t  ", {}},
      {u"", {}},
      // Control codes separate outside quotes and belong to the argument inside them.
      {u"app.exe a\tb\nc\x01"
       u"d",
       {u"a", u"b", u"c", u"d"}},
      {u"app.exe \"a\tb\x1f"
       u"c\"",
       {u"a\tb\x1f"
        u"c"}},
      // Leading and repeated separators make no empty arguments.
      {u"  app.exe    x     y  ", {u"x", u"y"}},
      // A trailing backslash run with nothing after it is kept whole.
      {u"app.exe x\\\\\\", {u"x\\\\\\"}},
      // Every unit is kept: a combining mark and a surrogate pair reach the argument.
      {u"app.exe \"Cafe\u0301\\\U0001F600.lvkt\"", {u"Cafe\u0301\\\U0001F600.lvkt"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Arguments(c.line), c.arguments) << Narrow(c.line);
  }
}

TEST(CommandLineTest, NullCursorAndIndexesPastTheEndGiveNothing) {
  const char16_t* cursor = nullptr;
  int length = 7;
  EXPECT_FALSE(NextCommandLineArg(cursor, nullptr, &length));
  EXPECT_EQ(length, 0);
  EXPECT_EQ(CommandLineArg(u"app.exe a", 2), u"");
  EXPECT_EQ(CommandLineArg(u"app.exe a", 0), u"");
  // The program's name is split by the same rules.
  const char16_t* line = u"\"C:\\a b\\app.exe\" x";
  char16_t name[16] = {};
  EXPECT_TRUE(NextCommandLineArg(line, name, &length));
  EXPECT_EQ(std::u16string(name, length), u"C:\\a b\\app.exe");
}

bool SameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

// A launcher may pass the program's own path, unquoted, as the whole command line.
TEST(CommandLineTest, UnquotedProgramPathWithSpacesIsTheProgramsName) {
  const std::u16string program = u"C:\\Program Files\\Luvek\\luvek.exe";
  const struct {
    std::u16string line;
    std::size_t name_length;
    std::vector<std::u16string> arguments;
  } cases[] = {
      {program, program.size(), {}},
      {program + u" -itheme \"D:\\My Themes\\Calm.lvkt\"",
       program.size(),
       {u"-itheme", u"D:\\My Themes\\Calm.lvkt"}},
      {u"c:\\program files\\LUVEK\\Luvek.EXE\t-itheme x", program.size(), {u"-itheme", u"x"}},
      // Quoted, it splits as always; the path must be followed by a separator or the end.
      {u"\"" + program + u"\" x", 0, {u"x"}},
      {program + u"x y", 0, {u"Files\\Luvek\\luvek.exex", u"y"}},
      {u"C:\\Program Files\\Other\\luvek.exe a", 0, {u"Files\\Other\\luvek.exe", u"a"}},
      {u"C:\\Program", 0, {}},
      {u"", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    const std::size_t length =
        UnquotedProgramNameLength(c.line.c_str(), program, &SameIgnoringAsciiCase);
    EXPECT_EQ(length, c.name_length);
    std::vector<std::u16string> arguments;
    for (int i = 1; i <= CommandLineArgCount(c.line.c_str(), length); ++i) {
      arguments.push_back(CommandLineArg(c.line.c_str(), i, length));
    }
    EXPECT_EQ(arguments, c.arguments);
  }
  EXPECT_EQ(UnquotedProgramNameLength(nullptr, program, &SameIgnoringAsciiCase), 0u);
  EXPECT_EQ(UnquotedProgramNameLength(u"x", u"", &SameIgnoringAsciiCase), 0u);
}

}  // namespace
}  // namespace luvek

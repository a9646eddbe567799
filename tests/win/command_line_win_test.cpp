// The process's own command line as the installer reads it.
#include "win/command_line_win.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "support/import_override.h"
#include "support/program_path_override.h"

extern "C" decltype(&GetCommandLineW) __imp_GetCommandLineW;

namespace luvek::test {
namespace {

const wchar_t* g_command_line = L"";
LPWSTR WINAPI FakeCommandLine() { return const_cast<LPWSTR>(g_command_line); }

// Wine always quotes the program's name; CreateProcessW(application, NULL) on Windows
// passes it as it is, spaces and all.
TEST(CommandLineWinTest, UnquotedProgramPathWithSpacesSplitsAsOneName) {
  const std::wstring program = L"C:\\Program Files\\Luvek\\luvek.exe";
  ProgramPathOverride path(program);
  ImportOverride<decltype(&GetCommandLineW)> line(__imp_GetCommandLineW, &FakeCommandLine);
  const struct {
    std::wstring line;
    int count;
    std::wstring first;
  } cases[] = {
      {program, 0, L""},
      {L"c:\\program files\\luvek\\LUVEK.exe -itheme \"D:\\Calm.lvkt\"", 2, L"-itheme"},
      {L"\"" + program + L"\" x", 1, L"x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    g_command_line = c.line.c_str();
    EXPECT_EQ(CommandLineArgCount(), c.count);
    EXPECT_EQ(CommandLineArg(1), c.first);
    EXPECT_EQ(CommandLineArg(0), program);
  }
  g_command_line = L"";
}

}  // namespace
}  // namespace luvek::test

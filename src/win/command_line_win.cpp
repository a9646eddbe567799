#include "win/command_line_win.h"

#include <windows.h>

#include "base/command_line.h"
#include "win/files.h"
#include "win/text.h"

namespace luvek {
namespace {

const char16_t* ProcessCommandLine() {
  return reinterpret_cast<const char16_t*>(GetCommandLineW());
}

// Paths compare as the file system compares names: ordinal, ignoring case.
bool SamePath(std::u16string_view a, std::u16string_view b) {
  return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()),
                              static_cast<int>(a.size()),
                              reinterpret_cast<const wchar_t*>(b.data()),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::size_t ProgramNameLength(const char16_t* command_line) {
  return UnquotedProgramNameLength(command_line, win::ToU16(win::ProgramPath()), &SamePath);
}

}  // namespace

int CommandLineArgCount() {
  const char16_t* line = ProcessCommandLine();
  return CommandLineArgCount(line, ProgramNameLength(line));
}

std::wstring CommandLineArg(int index) {
  if (index <= 0) return win::ProgramPath();
  const char16_t* line = ProcessCommandLine();
  return win::ToWide(CommandLineArg(line, index, ProgramNameLength(line)));
}

}  // namespace luvek

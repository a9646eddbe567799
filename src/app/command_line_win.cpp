/*
 * Applies the tokenizer to the process's own command line, viewing its wide characters as UTF-16
 * units, since both are 16 bits on Windows.
 */
#include "app/command_line_win.h"

#include <windows.h>

#include "app/command_line.h"
#include "win/files.h"
#include "win/text.h"

namespace luvek {
namespace {

const char16_t* ProcessCommandLine() {
  return reinterpret_cast<const char16_t*>(GetCommandLineW());
}

}  // namespace

int CommandLineArgCount() { return CommandLineArgCount(ProcessCommandLine()); }

std::wstring CommandLineArg(int index) {
  // Index 0 and below never reach the tokenizer, which would return an empty string for them.
  if (index <= 0) return win::ProgramPath();
  return win::ToWide(CommandLineArg(ProcessCommandLine(), index));
}

}  // namespace luvek

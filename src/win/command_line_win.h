#pragma once

#include <string>

namespace luvek {

// The process's own command line, split by the tokenizer in base/command_line.h and read
// afresh at every call.
int CommandLineArgCount();
// Argument `index`, 1 being the first after the program's name; empty past the last.
// Index 0 or below gives the program's full path.
std::wstring CommandLineArg(int index);

}  // namespace luvek

#pragma once

#include <string>

namespace luvek::win {

// Writes one line to standard error: to the handle the starting program gave (a pipe, a
// file), or else to the console of the program that started this one (a command
// prompt), which a program without a console of its own must attach to first.
// Nothing is written when there is neither.
void WriteErrorLine(const std::wstring& line);

}  // namespace luvek::win

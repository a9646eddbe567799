#pragma once

#include <string>

namespace luvek {

// One step of the command-line tokenizer: reads the argument at `cursor` and moves
// the cursor past it. Separators are the units 1..32 outside quotes; a double quote
// toggles quote mode; a run of backslashes before a quote is halved, an odd one
// leaving a literal quote. Every UTF-16 unit is taken on its own, so combining marks
// and surrogate halves reach the argument unchanged.
// `dest` (optional) receives the argument's units without a terminator; `length`
// (optional) its length, 0 when nothing was found. Returns false when only separators
// or nothing remain, or when `cursor` is null.
bool NextCommandLineArg(const char16_t*& cursor, char16_t* dest, int* length);

// The number of arguments after the program's name.
int CommandLineArgCount(const char16_t* command_line);

// Argument `index` (1 is the first after the program's name), or empty when there
// are fewer. Measuring and filling take the same path, so the result is exactly as
// long as the argument.
std::u16string CommandLineArg(const char16_t* command_line, int index);

}  // namespace luvek

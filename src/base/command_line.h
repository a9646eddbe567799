#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// Whether two paths name the same file, as the system compares them.
using SamePathTest = bool (*)(std::u16string_view a, std::u16string_view b);

// How many units at the start of the line are the program's name when the line begins
// with the program's own path unquoted, followed by a separator or the end; 0 when it
// does not. A launcher that hands the program's path over as the whole command line
// leaves it unquoted, and split by the rules above a path with a space in it
// ("C:\Program Files\...") would become a wrong name and a stray argument.
std::size_t UnquotedProgramNameLength(const char16_t* command_line,
                                      std::u16string_view program_path, SamePathTest same_path);

// The number of arguments after the program's name. `program_name_length`, when not 0,
// says the name is that many units at the start of the line (see above).
int CommandLineArgCount(const char16_t* command_line, std::size_t program_name_length = 0);

// Argument `index` (1 is the first after the program's name), or empty when there
// are fewer. Measuring and filling take the same path, so the result is exactly as
// long as the argument.
std::u16string CommandLineArg(const char16_t* command_line, int index,
                              std::size_t program_name_length = 0);

}  // namespace luvek

/*
 * Splits a command line into arguments with a single tokenizer, NextCommandLineArg, which
 * counting, measuring and filling all go through. It works directly on the caller's
 * null-terminated text by moving a cursor. CommandLineArgCount and CommandLineArg first step over
 * the program's name, either by a length such as UnquotedProgramNameLength returns or by reading
 * the name as an ordinary argument.
 */
#include "base/command_line.h"

namespace luvek {
namespace {

constexpr char16_t kBackslash = u'\\';
constexpr char16_t kQuote = u'"';

bool IsSeparator(char16_t unit) { return unit >= 1 && unit <= 32; }

// With a null destination it only counts. It checks no bound, so a buffer must have been sized by
// a counting pass first.
class Emitter {
 public:
  explicit Emitter(char16_t* dest) : dest_(dest) {}
  void Emit(char16_t unit, int times = 1) {
    for (int i = 0; i < times; ++i) {
      if (dest_) dest_[length_] = unit;
      ++length_;
    }
  }
  int Length() const { return length_; }

 private:
  char16_t* dest_;
  int length_ = 0;
};

// Past the program's name: the given number of units, or else the first argument.
const char16_t* SkipProgramName(const char16_t* command_line, std::size_t program_name_length) {
  if (program_name_length > 0) return command_line + program_name_length;
  const char16_t* cursor = command_line;
  NextCommandLineArg(cursor, nullptr, nullptr);
  return cursor;
}

}  // namespace

std::size_t UnquotedProgramNameLength(const char16_t* command_line,
                                      std::u16string_view program_path, SamePathTest same_path) {
  if (!command_line || program_path.empty()) return 0;
  const std::u16string_view line(command_line);
  const std::size_t length = program_path.size();
  if (line.size() < length || !same_path(line.substr(0, length), program_path)) return 0;
  // Without this, a path ending in app.exe would also match a line that starts with app.exe2, and
  // cut that name in two.
  if (line.size() > length && !IsSeparator(line[length])) return 0;
  return length;
}

bool NextCommandLineArg(const char16_t*& cursor, char16_t* dest, int* length) {
  if (length) *length = 0;
  if (!cursor) return false;
  while (IsSeparator(*cursor)) ++cursor;
  if (*cursor == 0) return false;

  Emitter out(dest);
  bool quoted = false;
  while (*cursor != 0) {
    const char16_t unit = *cursor;
    if (unit == kBackslash) {
      int run = 0;
      while (*cursor == kBackslash) {
        ++run;
        ++cursor;
      }
      if (*cursor == kQuote) {
        // Three backslashes and a quote give one backslash and a literal quote. Two give one
        // backslash, and the quote stays at the cursor for the next turn to toggle the mode.
        out.Emit(kBackslash, run / 2);
        if (run % 2 == 1) {
          out.Emit(kQuote);
          ++cursor;
        }
      } else {
        out.Emit(kBackslash, run);
      }
    } else if (unit == kQuote) {
      quoted = !quoted;
      ++cursor;
    } else if (IsSeparator(unit) && !quoted) {
      break;
    } else {
      out.Emit(unit);
      ++cursor;
    }
  }
  // An empty pair of quotes gets here with length 0 and still counts as an argument; an unclosed
  // quote runs to the end of the line.
  if (length) *length = out.Length();
  return true;
}

int CommandLineArgCount(const char16_t* command_line, std::size_t program_name_length) {
  if (!command_line) return 0;
  const char16_t* cursor = SkipProgramName(command_line, program_name_length);
  int count = 0;
  while (NextCommandLineArg(cursor, nullptr, nullptr)) ++count;
  return count;
}

std::u16string CommandLineArg(const char16_t* command_line, int index,
                              std::size_t program_name_length) {
  if (index < 1 || !command_line) return {};
  const char16_t* cursor = SkipProgramName(command_line, program_name_length);
  for (int i = 1; i < index; ++i) {
    if (!NextCommandLineArg(cursor, nullptr, nullptr)) return {};
  }
  // Measured on a copy, so the cursor still stands before the argument for the filling pass.
  const char16_t* measure = cursor;
  int length = 0;
  if (!NextCommandLineArg(measure, nullptr, &length)) return {};
  std::u16string argument(static_cast<std::size_t>(length), u'\0');
  NextCommandLineArg(cursor, argument.data(), nullptr);
  return argument;
}

}  // namespace luvek

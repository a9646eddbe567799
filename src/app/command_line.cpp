/*
 * Splits a command line into arguments with one tokenizer, which counting and extracting call
 * repeatedly, passing a cursor that each successful call moves on. The program's name goes through
 * the same rules and is discarded first. Extraction tokenizes its argument twice, first to measure
 * it, then to fill a string of that size.
 */
#include "app/command_line.h"

namespace luvek {
namespace {

constexpr char16_t kBackslash = u'\\';
constexpr char16_t kQuote = u'"';

// Zero is excluded, so skipping separators stops at the terminator.
bool IsSeparator(char16_t unit) { return unit >= 1 && unit <= 32; }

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

}  // namespace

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
        // Three backslashes and a quote give one backslash and a literal quote; with two, the
        // quote stays unread and toggles quoting on the next pass.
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
  // An empty pair of quotes gets here with length 0 and still counts as an argument.
  if (length) *length = out.Length();
  return true;
}

int CommandLineArgCount(const char16_t* command_line) {
  const char16_t* cursor = command_line;
  NextCommandLineArg(cursor, nullptr, nullptr);  // the program's name
  int count = 0;
  while (NextCommandLineArg(cursor, nullptr, nullptr)) ++count;
  return count;
}

std::u16string CommandLineArg(const char16_t* command_line, int index) {
  if (index < 1) return {};
  const char16_t* cursor = command_line;
  NextCommandLineArg(cursor, nullptr, nullptr);  // the program's name
  for (int i = 1; i < index; ++i) {
    if (!NextCommandLineArg(cursor, nullptr, nullptr)) return {};
  }
  // The copy takes the measuring pass, so the cursor still stands at the argument for the fill.
  const char16_t* measure = cursor;
  int length = 0;
  if (!NextCommandLineArg(measure, nullptr, &length)) return {};
  std::u16string argument(static_cast<std::size_t>(length), u'\0');
  NextCommandLineArg(cursor, argument.data(), nullptr);
  return argument;
}

}  // namespace luvek

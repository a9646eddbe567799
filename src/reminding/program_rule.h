#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace luvek {

// At most this many programs in one reminder's rule.
inline constexpr std::size_t kMaxRulePrograms = 20;
// The longest file name Windows gives a program, in UTF-16 units.
inline constexpr std::size_t kMaxProgramFileNameLength = 260;

enum class ProgramRuleKind {
  kNone,              // the program in front does not matter
  kNotWhileInFront,   // held back while one of the programs is in front
  kOnlyWhileInFront,  // held back unless one of them is in front
};

// A reminder's rule for the program in front: its kind and the programs' file names
// ("Teams.exe", "POWERPNT.EXE"), compared without letter case. The programs are kept
// while the rule is off, so that turning it on again finds them.
struct ProgramRule {
  ProgramRuleKind kind = ProgramRuleKind::kNone;
  std::vector<std::u16string> programs;
  bool operator==(const ProgramRule&) const = default;
};

// A UTF-16 unit as file names compare it: the simple upper case of the letters of the
// Latin, Greek, Cyrillic and Armenian scripts (and the full-width Latin ones), every
// other unit as it is. Like the file system's own table it maps one unit to one unit,
// never by language, so "ß" and a surrogate stay themselves.
char16_t FoldedForFileName(char16_t unit);
// Whether two file names name the same program, as Windows compares them.
bool SameProgram(std::u16string_view a, std::u16string_view b);

// Whether `name` can be a program's file name: 1 to kMaxProgramFileNameLength units, no
// control character, none of \ / : * ? " < > |, and not ending in a space or a dot
// (which Windows strips from names, so no file has them).
bool IsProgramFileName(std::u16string_view name);
// Whether `programs` names `name`, in any letter case.
bool ListsProgram(const std::vector<std::u16string>& programs, std::u16string_view name);
// `names` sorted without letter case, each program once (the first spelling met), and
// those that are no file name left out: the programs a user may pick from.
std::vector<std::u16string> ProgramChoices(std::vector<std::u16string> names);

// Whether the rule holds the reminder back while `program_in_front` (a file name; empty
// when no program is known to be in front: none has the keyboard, or it cannot be asked)
// is in front. A rule with no programs holds nothing back, whatever its kind. "Not
// while" holds only for a listed program known to be in front; "only while" holds
// unless one is, so also while none is known: the reminder waits for its programs.
bool ProgramRuleHolds(const ProgramRule& rule, std::u16string_view program_in_front);
// Whether the program in front matters to the rule at all (a kind that is not kNone,
// with programs): only then is it asked of the system.
bool ProgramRuleActive(const ProgramRule& rule);

// The stored form: the kind ("off", "notwhile", "onlywhile"), then each program after
// a "|" (which no file name holds): "notwhile|Teams.exe|POWERPNT.EXE". Reading drops a
// program named a second time (in any letter case); an unknown kind, a name that is no
// program's file name (IsProgramFileName) or more than kMaxRulePrograms programs read as
// none, and the caller then keeps no rule. Writing leaves out what reading would refuse
// or drop, and the programs past kMaxRulePrograms.
std::u16string ProgramRuleToText(const ProgramRule& rule);
std::optional<ProgramRule> ProgramRuleFromText(const std::u16string& text);

}  // namespace luvek

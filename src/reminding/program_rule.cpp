/*
 * Decides whether the program in front holds a reminder back, and turns such rules into text and
 * back. Names are compared unit by unit through FoldedForFileName, so testing a rule, dropping
 * duplicates and building the list of choices agree on what the same program is. IsProgramFileName
 * is the shared gate for names: ProgramRuleFromText refuses the whole text over a bad name, while
 * KeptPrograms and ProgramChoices just leave the name out.
 */
#include "reminding/program_rule.h"

#include <algorithm>
#include <array>

namespace luvek {
namespace {

// A run of units whose upper case lies `shift` below them, or, with `pairs`, a run of
// upper/lower pairs in which each lower unit (the one of the run's `lower_parity`)
// follows its upper one.
struct FoldRange {
  char16_t first;
  // Belongs to the run, as `first` does.
  char16_t last;
  int shift;  // for a plain run
  bool pairs = false;
  // U+0101 is the lower case of U+0100, so its run has parity 1; U+013A is that of U+0139, so its
  // run has parity 0. A run must not cross a point where this order flips.
  int lower_parity = 1;  // for pairs: lower-case units are odd (1) or even (0)
};

// The simple upper case mappings of the scripts programs are named in, by range.
constexpr std::array<FoldRange, 25> kFoldRanges{{
    {u'a', u'z', 0x20},
    {u'\u00E0', u'\u00F6', 0x20},
    {u'\u00F8', u'\u00FE', 0x20},
    {u'\u0100', u'\u012F', 0, true, 1},
    {u'\u0132', u'\u0137', 0, true, 1},
    {u'\u0139', u'\u0148', 0, true, 0},
    {u'\u014A', u'\u0177', 0, true, 1},
    {u'\u0179', u'\u017E', 0, true, 0},
    {u'\u01CD', u'\u01DC', 0, true, 0},
    {u'\u01DE', u'\u01EF', 0, true, 1},
    {u'\u01F8', u'\u021F', 0, true, 1},
    {u'\u03AD', u'\u03AF', 0x25},
    {u'\u03B1', u'\u03C1', 0x20},
    {u'\u03C3', u'\u03CB', 0x20},
    {u'\u03CD', u'\u03CE', 0x3F},
    {u'\u0430', u'\u044F', 0x20},
    {u'\u0450', u'\u045F', 0x50},
    {u'\u0460', u'\u0481', 0, true, 1},
    {u'\u048A', u'\u04BF', 0, true, 1},
    {u'\u04C1', u'\u04CE', 0, true, 0},
    {u'\u04D0', u'\u052F', 0, true, 1},
    {u'\u0561', u'\u0586', 0x30},
    {u'\u1E00', u'\u1E95', 0, true, 1},
    {u'\u1EA0', u'\u1EFF', 0, true, 1},
    {u'\uFF41', u'\uFF5A', 0x20},
}};

// Single units whose upper case lies elsewhere.
struct FoldPair {
  char16_t lower;
  char16_t upper;
};
// None of these lower units falls within a run of kFoldRanges: final sigma, for one, sits in the
// gap between U+03C1 and U+03C3.
constexpr std::array<FoldPair, 6> kFoldPairs{{
    {u'\u00B5', u'\u039C'},  // micro sign: Greek capital mu
    {u'\u00FF', u'\u0178'},
    {u'\u03AC', u'\u0386'},
    {u'\u03C2', u'\u03A3'},  // final sigma
    {u'\u03CC', u'\u038C'},
    {u'\u04CF', u'\u04C0'},
}};

constexpr std::u16string_view kSeparator = u"|";
// Has to go on containing kSeparator: ProgramRuleFromText splits at it, and a name holding one
// would come back as two.
constexpr std::u16string_view kForbidden = u"\\/:*?\"<>|";

std::u16string_view KindText(ProgramRuleKind kind) {
  switch (kind) {
    case ProgramRuleKind::kNotWhileInFront:
      return u"notwhile";
    case ProgramRuleKind::kOnlyWhileInFront:
      return u"onlywhile";
    case ProgramRuleKind::kNone:
      break;
  }
  return u"off";
}

std::optional<ProgramRuleKind> KindFromText(std::u16string_view text) {
  // The words are taken from KindText, so they are spelled in one place. A new kind has to join
  // this list as well, or its text is written but not read.
  for (const ProgramRuleKind kind : {ProgramRuleKind::kNone, ProgramRuleKind::kNotWhileInFront,
                                     ProgramRuleKind::kOnlyWhileInFront}) {
    if (text == KindText(kind)) return kind;
  }
  return std::nullopt;
}

// The programs as a rule keeps them: file names only, each once, at most the limit.
std::vector<std::u16string> KeptPrograms(const std::vector<std::u16string>& programs) {
  std::vector<std::u16string> kept;
  for (const std::u16string& program : programs) {
    // The limit counts names kept, so a bad or repeated one takes no place.
    if (kept.size() == kMaxRulePrograms) break;
    if (IsProgramFileName(program) && !ListsProgram(kept, program)) kept.push_back(program);
  }
  return kept;
}

}  // namespace

char16_t FoldedForFileName(char16_t unit) {
  for (const FoldPair& pair : kFoldPairs) {
    if (unit == pair.lower) return pair.upper;
  }
  for (const FoldRange& range : kFoldRanges) {
    if (unit < range.first || unit > range.last) continue;
    // 'a' (0x61) less 0x20 gives 'A' (0x41).
    if (!range.pairs) return static_cast<char16_t>(unit - range.shift);
    // In the run from U+0100, the odd U+0101 becomes U+0100, while U+0100 is upper case already
    // and stays.
    return (unit % 2) == range.lower_parity ? static_cast<char16_t>(unit - 1) : unit;
  }
  return unit;
}

bool SameProgram(std::u16string_view a, std::u16string_view b) {
  // With both ends given, names of different lengths are unequal, so a name does not match one
  // that merely begins with it.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
    return FoldedForFileName(x) == FoldedForFileName(y);
  });
}

bool IsProgramFileName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxProgramFileNameLength) return false;
  // Needs the check for an empty name before it, since back() on an empty view is undefined.
  // Spaces and dots elsewhere in the name are allowed.
  if (name.back() == u' ' || name.back() == u'.') return false;
  return std::none_of(name.begin(), name.end(), [](char16_t unit) {
    return unit < 0x20 || unit == 0x7F || kForbidden.find(unit) != std::u16string_view::npos;
  });
}

bool ListsProgram(const std::vector<std::u16string>& programs, std::u16string_view name) {
  return std::any_of(programs.begin(), programs.end(),
                     [&](const std::u16string& program) { return SameProgram(program, name); });
}

std::vector<std::u16string> ProgramChoices(std::vector<std::u16string> names) {
  std::erase_if(names, [](const std::u16string& name) { return !IsProgramFileName(name); });
  const auto folded_less = [](const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char16_t x, char16_t y) { return FoldedForFileName(x) < FoldedForFileName(y); });
  };
  // Sorting brings the spellings of one program together, which std::unique needs. Being stable,
  // it leaves "Teams.exe" ahead of "TEAMS.EXE" if it came first, and that is the one std::unique
  // keeps.
  std::stable_sort(names.begin(), names.end(), folded_less);
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::u16string& a, const std::u16string& b) {
                            return SameProgram(a, b);
                          }),
              names.end());
  return names;
}

bool ProgramRuleActive(const ProgramRule& rule) {
  return rule.kind != ProgramRuleKind::kNone && !rule.programs.empty();
}

bool ProgramRuleHolds(const ProgramRule& rule, std::u16string_view program_in_front) {
  if (!ProgramRuleActive(rule)) return false;
  // An empty name is turned away before the search, because SameProgram would match it with an
  // empty entry in the list.
  const bool listed = !program_in_front.empty() && ListsProgram(rule.programs, program_in_front);
  // kNone has already returned above, so what is not kNotWhileInFront here is "only while".
  return rule.kind == ProgramRuleKind::kNotWhileInFront ? listed : !listed;
}

std::u16string ProgramRuleToText(const ProgramRule& rule) {
  std::u16string text(KindText(rule.kind));
  for (const std::u16string& program : KeptPrograms(rule.programs)) {
    text += kSeparator;
    text += program;
  }
  return text;
}

std::optional<ProgramRule> ProgramRuleFromText(const std::u16string& text) {
  // Without a separator this is npos: the whole text is then the kind, and the loop below does not
  // run.
  const std::size_t kind_end = text.find(kSeparator);
  const std::optional<ProgramRuleKind> kind =
      KindFromText(std::u16string_view(text).substr(0, kind_end));
  if (!kind) return std::nullopt;
  ProgramRule rule{*kind, {}};
  // `start` stands on the separator before a name. In "notwhile|A.exe|B.exe" it is 8 and `end` is
  // 14, so the name has 14 - 8 - 1 = 5 units from 9 on; the last name finds no further separator
  // and ends the loop.
  for (std::size_t start = kind_end; start != std::u16string::npos;) {
    const std::size_t end = text.find(kSeparator, start + 1);
    const std::u16string_view name = std::u16string_view(text).substr(
        start + 1, end == std::u16string::npos ? std::u16string::npos : end - start - 1);
    // Two separators in a row, or one at the end, make an empty name, which refuses the text.
    if (!IsProgramFileName(name)) return std::nullopt;
    if (!ListsProgram(rule.programs, name)) rule.programs.emplace_back(name);
    // Checked after duplicates are dropped, so 21 names with one repeated are still read.
    if (rule.programs.size() > kMaxRulePrograms) return std::nullopt;
    start = end;
  }
  return rule;
}

}  // namespace luvek

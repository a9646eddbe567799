#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace luvek {

// At most this many programs in one reminder's rule.
inline constexpr std::size_t kMaxRulePrograms = 20;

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

}  // namespace luvek

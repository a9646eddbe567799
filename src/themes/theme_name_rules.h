#pragma once

#include <string>

namespace luvek {

enum class ThemeNameProblem {
  kNone,
  kEmpty,
  kTooLong,
  kForbiddenCharacter,
  kReservedName,
  kEndsWithDotOrSpace,
  kHoldsThemeExtension,  // ".lvkt" anywhere: the list would show another name
};

// A theme's name becomes "<name>.lvkt" in the themes folder. Refused: empty; over 64 UTF-16
// units; any of  < > : " / \ | ? *  or a control character (units 0..31); "Default" in any
// letter case (the built-in theme's entry in the list); a Windows device name in any letter
// case, also followed by an extension or spaces/dots (CON, PRN, AUX, NUL, COM0..COM9,
// LPT0..LPT9, CONIN$, CONOUT$) -> kReservedName; a name ending in '.' or ' '.
ThemeNameProblem CheckThemeName(const std::u16string& name);

// The message shown for a refused name, one sentence naming the problem; empty for kNone.
std::u16string ThemeNameProblemText(ThemeNameProblem problem);

// A name proposed from the text: its first words (split at spaces and line breaks), joined
// by single spaces, as many whole words as fit in 32 units (at least the first word, cut to
// 32), with forbidden characters dropped and trailing dots and spaces trimmed; u"My theme"
// when nothing is left or the result is refused by CheckThemeName.
std::u16string ProposedThemeName(const std::u16string& text);

}  // namespace luvek

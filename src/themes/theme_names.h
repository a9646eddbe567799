#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace luvek {

// How themes are named and where they live, as text: no file is looked at here.

inline constexpr char16_t kThemeExtension[] = u".lvkt";
inline constexpr char16_t kDefaultThemeId[] = u"Default";

// The program's folder and its themes folder below a given all-users folder
// (already ending in a backslash, or empty, which makes both relative).
std::u16string AppDataDirUnder(const std::u16string& common_app_data);
std::u16string ThemesDirUnder(const std::u16string& common_app_data);

// The identifier a theme is listed, chosen and stored under: the entry's name with
// every ".lvkt" removed, matched case-sensitively in one pass from the left
// ("a.lvkt.lvkt" gives "a", "Old.lvkt.bak" gives "Old.bak", "LOUD.LVKT" stays).
std::u16string ThemeIdFromFileName(std::u16string_view name);

// The file of an identifier: the themes folder (ending in a backslash), the
// identifier and ".lvkt".
std::u16string ThemeFilePathUnder(const std::u16string& themes_dir, const std::u16string& id);

// Whether a directory entry found by the theme search is listed: everything except a
// folder that carries no attribute besides the directory bit.
bool IsListedThemeEntry(std::uint32_t attributes);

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

// A name proposed from the text: its first words (split at spaces and line breaks), joined
// by single spaces, as many whole words as fit in 32 units (at least the first word, cut to
// 32), with forbidden characters dropped and trailing dots and spaces trimmed; u"My theme"
// when nothing is left or the result is refused by CheckThemeName.
std::u16string ProposedThemeName(const std::u16string& text);

}  // namespace luvek

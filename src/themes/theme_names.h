#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace luvek {

inline constexpr char16_t kThemeExtension[] = u".lvkt";
inline constexpr char16_t kDefaultThemeId[] = u"Default";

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

}  // namespace luvek

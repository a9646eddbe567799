#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace luvek {

enum class TextAlignment { kLeft, kCentre, kRight };

// What a theme made from typed text was made from, kept in the theme's PNG so the theme
// can be opened again for changes.
struct ThemeRecipe {
  std::u16string text = u"Drink water";         // 1..200 UTF-16 units; lines end with u'\n' only
  std::u16string font_family = u"DejaVu Sans";  // 1..31 units
  int size_points = 28;                         // 6..400
  bool bold = true;
  bool italic = false;
  std::uint32_t text_colour = 0xFFFFFF;     // 0xRRGGBB
  std::uint32_t outline_colour = 0x202020;  // 0xRRGGBB
  int outline_width = 2;                    // 0 (none)..20, pixels at 96 DPI
  bool shadow = true;
  TextAlignment alignment = TextAlignment::kCentre;
  bool operator==(const ThemeRecipe&) const = default;
};

// The keyword of the PNG text chunk that holds the recipe.
inline constexpr char kRecipeKeyword[] = "Luvek theme recipe";
inline constexpr std::size_t kMaxRecipeTextUnits = 200;
// More than any valid recipe takes; a longer chunk is refused unread.
inline constexpr std::size_t kMaxRecipeBytes = 4096;

// The recipe as UTF-8 lines "key=value", "version=1" first, each line ending in "\n".
// A valid recipe always reads back equal; an invalid one gives some text, never a crash.
std::string SerializeRecipe(const ThemeRecipe& recipe);
// The recipe in such text, or nothing when anything about it is wrong: its size, version,
// keys (each exactly once, in any order), values, UTF-8 or escapes.
std::optional<ThemeRecipe> ParseRecipe(std::string_view utf8);
// The recipe that a theme file's bytes carry in their text chunk; nothing when they
// carry none, or one that does not parse.
std::optional<ThemeRecipe> RecipeInThemeFile(std::span<const std::uint8_t> file);
// Whether the recipe is within every limit above (also checked by ParseRecipe).
bool IsValidRecipe(const ThemeRecipe& recipe);

}  // namespace luvek

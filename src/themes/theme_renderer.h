#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/png_image.h"
#include "themes/theme_recipe.h"

namespace luvek {

// A theme drawn from its recipe: 32-bit pixels, blue, green, red and straight alpha,
// rows from the top. Empty when the text draws nothing (only spaces, say).
struct RenderedTheme {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;
  bool Empty() const { return width == 0 || height == 0; }
};

// Draws the recipe's text as vector outlines, anti-aliased: the soft shadow first, then
// the outline (round joins), then the fill, on a transparent picture cropped to the
// text with room for outline and shadow. `scale` is 1.0 at 96 DPI. A font family that
// is not installed falls back to the system's sans-serif. Throws win::Error when GDI+
// fails.
RenderedTheme RenderRecipe(const ThemeRecipe& recipe, double scale);

// The rendering as the overlay and the preview take pictures.
PngImage ToPngImage(const RenderedTheme& rendered);

// A theme file for the recipe: its rendering at 96 DPI as a PNG of colour type 6 with
// the recipe stored in it, so that the theme can be edited and drawn again at any DPI.
// Empty when the text draws nothing.
std::vector<std::uint8_t> MakeThemeFile(const ThemeRecipe& recipe);

// The recipe stored in a theme file, when the file holds a sound one.
std::optional<ThemeRecipe> ReadThemeRecipe(const std::wstring& path);

// The font families installed for this user, sorted, without duplicates.
std::vector<std::wstring> InstalledFontFamilies();

}  // namespace luvek

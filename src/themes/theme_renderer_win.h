#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/png_image.h"
#include "themes/theme_recipe.h"
#include "win/error.h"

namespace luvek {

// A theme drawn from its recipe: 32-bit pixels, blue, green, red and straight alpha,
// rows from the top. Empty when the text draws nothing (only spaces, say).
struct RenderedTheme {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;
  bool Empty() const { return width == 0 || height == 0; }
};

// Why a recipe cannot be drawn, in one sentence for the person who typed it: its font
// lacks the style asked for, or the picture would be larger than a theme may be.
class RecipeProblem : public win::Error {
 public:
  using win::Error::Error;
};

// Draws the recipe's text as vector outlines, anti-aliased: the soft shadow first, then
// the outline (round joins), then the fill, and over it the layers of colour glyphs
// (emoji) in their own colours, on a transparent picture cropped to the text with room
// for outline and shadow. DirectWrite shapes the text (joined Arabic letters, say),
// orders it (a text whose first letter reads right to left reads so throughout) and
// finds other fonts for what the family lacks, emoji from the colour emoji font.
// `scale` is 1.0 at 96 DPI. A family that is not installed is stood in for by the
// system's sans-serif. Throws RecipeProblem, before drawing anything, when the family is
// missing with no stand-in or the picture would be beyond the size limits of a theme
// (png_check.h), and win::Error when DirectWrite or Direct2D fails. Pictures too large
// for four-fold supersampling are drawn with less (supersampling.h). COM must be
// initialised on the thread.
RenderedTheme RenderRecipe(const ThemeRecipe& recipe, double scale);

// Whether a made theme may be drawn again from its recipe rather than its stored
// picture resampled: only when the recipe's family is installed here and
// the recipe, laid out at 96 DPI (outlines only, nothing drawn), foretells the stored
// picture's size. A theme from a machine with other fonts would otherwise change its
// look at another DPI, and a recipe that is not its picture's (a crafted one, say)
// could cost far more than the picture. Never throws.
bool CanDrawAgain(const ThemeRecipe& recipe, int stored_width, int stored_height);

// The rendering as the overlay and the preview take pictures.
PngImage ToPngImage(const RenderedTheme& rendered);

// A theme file for the recipe: its rendering at 96 DPI as a PNG of colour type 6 with
// the recipe stored in it, so that the theme can be edited and drawn again at any DPI.
// Empty when the text draws nothing.
std::vector<std::uint8_t> MakeThemeFile(const ThemeRecipe& recipe);

// The recipe stored in a theme file, when the file holds a sound one.
std::optional<ThemeRecipe> ReadThemeRecipe(const std::wstring& path);

// The font families installed for this user as DirectWrite lists them, each by its
// name in the user's language (else in US English), sorted, without duplicates; every
// one can be drawn with. Names too long for a recipe are left out.
std::vector<std::wstring> InstalledFontFamilies();

}  // namespace luvek

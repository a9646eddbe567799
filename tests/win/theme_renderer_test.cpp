// Themes made from typed text: the rendering and the file it becomes.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image/png_check.h"
#include "support/process_helpers.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_renderer_win.h"
#include "win/files.h"
#include "win/png_loading.h"

namespace luvek::test {
namespace {

constexpr std::uint32_t kBlue = 0x2040E0;
constexpr std::uint32_t kRed = 0xE02020;

ThemeRecipe Plain() {
  ThemeRecipe recipe;
  recipe.text = u"Sit up";
  recipe.font_family = u"DejaVu Sans";
  recipe.size_points = 24;
  recipe.text_colour = kBlue;
  recipe.outline_width = 0;
  recipe.shadow = false;
  return recipe;
}

struct Pixel {
  std::uint32_t rgb;
  std::uint8_t alpha;
};

Pixel At(const RenderedTheme& r, int x, int y) {
  const std::uint8_t* p = r.bgra.data() + (static_cast<std::size_t>(y) * r.width + x) * 4;
  return {static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0], p[3]};
}

// How many pixels are fully covered and how many partly.
std::pair<int, int> Coverage(const RenderedTheme& r) {
  int full = 0;
  int partial = 0;
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      const std::uint8_t a = At(r, x, y).alpha;
      full += a == 255;
      partial += a > 0 && a < 255;
    }
  }
  return {full, partial};
}

bool EdgesAreClear(const RenderedTheme& r) {
  for (int x = 0; x < r.width; ++x) {
    if (At(r, x, 0).alpha || At(r, x, r.height - 1).alpha) return false;
  }
  for (int y = 0; y < r.height; ++y) {
    if (At(r, 0, y).alpha || At(r, r.width - 1, y).alpha) return false;
  }
  return true;
}

TEST(ThemeRendererTest, RenderedTextIsAnAntiAliasedThemeInTheTextColour) {
  const RenderedTheme plain = RenderRecipe(Plain(), 1.0);
  ASSERT_FALSE(plain.Empty());
  const auto [full, partial] = Coverage(plain);
  EXPECT_GT(full, 50);
  EXPECT_GT(partial, 20) << "anti-aliased edges";
  EXPECT_TRUE(EdgesAreClear(plain)) << "the text's bounds with room around them";
  for (int y = 0; y < plain.height; ++y) {
    for (int x = 0; x < plain.width; ++x) {
      const Pixel p = At(plain, x, y);
      if (p.alpha == 255) ASSERT_EQ(p.rgb, kBlue) << x << "," << y;
    }
  }

  const RenderedTheme twice = RenderRecipe(Plain(), 2.0);
  EXPECT_NEAR(twice.width, 2 * plain.width, 8);
  EXPECT_NEAR(twice.height, 2 * plain.height, 8);
}

// Seen from a fully covered pixel of the fill, transparency lies only beyond the
// outline: no fill pixel touches a transparent one.
TEST(ThemeRendererTest, OutlineLiesBetweenFillAndTransparency) {
  ThemeRecipe recipe = Plain();
  recipe.outline_colour = kRed;
  recipe.outline_width = 3;
  const RenderedTheme r = RenderRecipe(recipe, 1.0);
  const RenderedTheme plain = RenderRecipe(Plain(), 1.0);
  EXPECT_GE(r.width, plain.width + 4) << "room for the outline";
  int outline = 0;
  for (int y = 1; y + 1 < r.height; ++y) {
    for (int x = 1; x + 1 < r.width; ++x) {
      const Pixel p = At(r, x, y);
      if (p.alpha != 255) continue;
      outline += p.rgb == kRed;
      if (p.rgb != kBlue) continue;
      for (const auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        ASSERT_GT(At(r, x + dx, y + dy).alpha, 0)
            << "fill beside transparency at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(outline, 50);
  EXPECT_TRUE(EdgesAreClear(r));

  recipe.shadow = true;
  const RenderedTheme shadowed = RenderRecipe(recipe, 1.0);
  EXPECT_GT(shadowed.width, r.width) << "room for the shadow";
  EXPECT_TRUE(EdgesAreClear(shadowed));
}

TEST(ThemeRendererTest, TextInOtherScriptsRenders) {
  ThemeRecipe recipe = Plain();
  recipe.text = u"Grüße\nΚαλημέρα Привет";
  const RenderedTheme r = RenderRecipe(recipe, 1.0);
  ASSERT_FALSE(r.Empty());
  EXPECT_GT(Coverage(r).first, 100);
  recipe.text = u"   ";
  EXPECT_TRUE(RenderRecipe(recipe, 1.0).Empty()) << "spaces draw nothing";
}

// Where the short second line's ink starts and ends, in the picture's lower half.
std::pair<int, int> LowerHalfInk(const RenderedTheme& r) {
  int first = r.width;
  int last = -1;
  for (int y = r.height / 2 + 2; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      if (At(r, x, y).alpha < 128) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  return {first, last};
}

TEST(ThemeRendererTest, LinesStackAndAlignWithinTheWidest) {
  ThemeRecipe recipe = Plain();
  const RenderedTheme one = RenderRecipe(recipe, 1.0);
  recipe.text = u"WWWWWWWW\nii";
  const struct {
    TextAlignment alignment;
    double first_at_most;  // share of the width where the short line may start
    double last_at_least;  // share of the width where it may end
  } cases[] = {
      {TextAlignment::kLeft, 0.1, 0.0},
      {TextAlignment::kCentre, 0.5, 0.5},
      {TextAlignment::kRight, 1.0, 0.9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    recipe.alignment = c.alignment;
    const RenderedTheme r = RenderRecipe(recipe, 1.0);
    EXPECT_GT(r.height, one.height * 3 / 2) << "the second line lies under the first";
    const auto [first, last] = LowerHalfInk(r);
    ASSERT_LT(first, last) << "the second line was drawn";
    EXPECT_LT(last - first, r.width / 3) << "a short line";
    EXPECT_LE(first, c.first_at_most * r.width);
    EXPECT_GE(last, c.last_at_least * r.width);
    if (c.alignment == TextAlignment::kCentre) {
      EXPECT_NEAR((first + last) / 2.0, r.width / 2.0, 4);
    }
  }
}

// A recipe foretells the size of its own picture from its outlines alone, for every
// kind of recipe (those too large for four-fold supersampling too), and nothing else: a
// picture of another size, a family not installed or a style the family lacks means the
// picture is resampled rather than drawn again. (Wine 8 fills DejaVu Sans's regular face
// only in part when no outline covers it; such a picture does not match its recipe and
// is resampled, so that face is left out here.)
TEST(ThemeRendererTest, RecipeForetellsItsOwnPictureOnly) {
  const struct {
    const char16_t* text;
    const char16_t* family;
    int size;
    bool bold, italic;
    int outline;
    bool shadow;
  } cases[] = {
      {u"Drink water", u"DejaVu Sans", 28, true, false, 2, true},  // the maker's default
      {u"Sit up straight,\nrelax your shoulders", u"DejaVu Serif", 48, false, true, 0, true},
      {u"o", u"DejaVu Sans Mono", 6, true, false, 0, false},
      {u"WAVY Mk ijl 4 \u00C5g", u"DejaVu Serif", 72, true, true, 20, false},
      {u"Rest your eyes", u"DejaVu Sans", 11, false, true, 20, true},
      {u"Look away\nnow", u"DejaVu Sans", 200, true, false, 0, true},  // twice larger
      {u"Stand up and stretch\nyour legs, then look\nout of the window", u"DejaVu Sans Mono", 300,
       true, false, 4, true},  // at its own size
  };
  for (const auto& c : cases) {
    ThemeRecipe recipe;
    recipe.text = c.text;
    recipe.font_family = c.family;
    recipe.size_points = c.size;
    recipe.bold = c.bold;
    recipe.italic = c.italic;
    recipe.outline_width = c.outline;
    recipe.shadow = c.shadow;
    SCOPED_TRACE(testing::Message() << c.size << " pt, " << recipe.text.size() << " units");
    const RenderedTheme r = RenderRecipe(recipe, 1.0);
    ASSERT_FALSE(r.Empty());
    EXPECT_TRUE(EdgesAreClear(r)) << "the text's bounds with room around them";
    EXPECT_TRUE(CanDrawAgain(recipe, r.width, r.height)) << r.width << " x " << r.height;
    EXPECT_FALSE(CanDrawAgain(recipe, r.width * 3 / 2 + 4, r.height));
    EXPECT_FALSE(CanDrawAgain(recipe, r.width, r.height * 3 / 2 + 4));
    // Without a shadow the size is foretold to a pixel or two; a shadow's faint edge
    // reaches as far as the ink at the text's edges lets it, so it allows more.
    if (!c.shadow) EXPECT_FALSE(CanDrawAgain(recipe, r.width - 4, r.height));

    ThemeRecipe elsewhere = recipe;
    elsewhere.font_family = u"Luvek Missing Sans";
    EXPECT_FALSE(CanDrawAgain(elsewhere, r.width, r.height)) << "a font not installed here";
  }
  // A recipe that asks for a picture thousands of pixels wide, in a small picture.
  ThemeRecipe crafted;
  crafted.text = std::u16string(200, u'W');
  crafted.size_points = 400;
  EXPECT_FALSE(CanDrawAgain(crafted, 32, 32));
}

// The file is an ordinary theme: colour type 6, decoded by the program's own loader
// to the rendering's pixels, and it carries its recipe.
TEST(ThemeRendererTest, ThemeFileDecodesAndKeepsItsRecipe) {
  ThemeRecipe recipe;
  recipe.text = u"Drink\\water = 2 litres\nevery day \U0001F600";
  recipe.font_family = u"DejaVu Serif";
  recipe.size_points = 31;
  recipe.bold = false;
  recipe.italic = true;
  recipe.text_colour = 0x123456;
  recipe.outline_colour = 0xABCDEF;
  recipe.outline_width = 5;
  recipe.shadow = false;
  recipe.alignment = TextAlignment::kRight;
  const std::vector<std::uint8_t> file = MakeThemeFile(recipe);
  ASSERT_FALSE(file.empty());
  const PngCheck check = CheckPngFile(file);
  ASSERT_TRUE(check.ok) << check.problem;
  EXPECT_EQ(check.header.colour_type, 6);
  EXPECT_EQ(check.header.bit_depth, 8);

  const std::wstring path = ThemesDir() + L"Made.lvkt";
  ASSERT_TRUE(CreateThemesFolder());
  {
    win::FileHandle out(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(out.Get(), file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
  }
  const PngImage loaded = LoadPngFromFile(path);
  const RenderedTheme rendered = RenderRecipe(recipe, 1.0);
  ASSERT_EQ(loaded.Width(), rendered.width);
  ASSERT_EQ(loaded.Height(), rendered.height);
  for (int y = 0; y < rendered.height; ++y) {
    for (int x = 0; x < rendered.width; ++x) {
      const Pixel p = At(rendered, x, y);
      ASSERT_EQ(loaded.AlphaScanline(y)[x], p.alpha);
      if (p.alpha == 0) continue;  // straight alpha: no colour to keep
      const std::uint8_t* bgr = loaded.Scanline(y) + 3 * x;
      ASSERT_EQ(static_cast<std::uint32_t>(bgr[2]) << 16 | bgr[1] << 8 | bgr[0], p.rgb);
    }
  }
  EXPECT_EQ(ReadThemeRecipe(path), std::optional(recipe));
  EXPECT_EQ(ReadThemeRecipe(WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR") + L"\\basn6a08.png"),
            std::nullopt)
      << "a picture from elsewhere has no recipe";
  DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace luvek::test

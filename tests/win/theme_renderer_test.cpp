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
#include "win/text.h"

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

// Pictures of text in other scripts, compared by the shapes of their ink, not by
// stored pixels: the fonts differ from one system to the next.
ThemeRecipe InScript(const char16_t* text, const char16_t* family = u"DejaVu Sans") {
  ThemeRecipe recipe = Plain();
  recipe.text = text;
  recipe.font_family = family;
  recipe.size_points = 36;
  return recipe;
}

// The separate shapes of solid ink (eight neighbours touch).
int InkShapes(const RenderedTheme& r) {
  std::vector<bool> seen(static_cast<std::size_t>(r.width) * r.height);
  int shapes = 0;
  for (int start = 0; start < r.width * r.height; ++start) {
    if (seen[start] || At(r, start % r.width, start / r.width).alpha < 128) continue;
    ++shapes;
    std::vector<int> todo = {start};
    seen[start] = true;
    while (!todo.empty()) {
      const int at = todo.back();
      todo.pop_back();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = at % r.width + dx;
          const int y = at / r.width + dy;
          if (x < 0 || y < 0 || x >= r.width || y >= r.height) continue;
          const int next = y * r.width + x;
          if (seen[next] || At(r, x, y).alpha < 128) continue;
          seen[next] = true;
          todo.push_back(next);
        }
      }
    }
  }
  return shapes;
}

// The ink of each column, summed down the picture.
std::vector<int> ColumnInk(const RenderedTheme& r) {
  std::vector<int> ink(static_cast<std::size_t>(r.width));
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) ink[static_cast<std::size_t>(x)] += At(r, x, y).alpha;
  }
  return ink;
}

// How unlike the letter's columns the word's are at its left end and at its right end.
std::pair<long, long> UnlikeAtEachEnd(const RenderedTheme& word, const RenderedTheme& letter) {
  const std::vector<int> w = ColumnInk(word);
  const std::vector<int> l = ColumnInk(letter);
  long left = 0;
  long right = 0;
  for (std::size_t x = 0; x < l.size() && x < w.size(); ++x) {
    left += std::abs(w[x] - l[x]);
    right += std::abs(w[w.size() - l.size() + x] - l[x]);
  }
  return {left, right};
}

// Hebrew reads right to left: the word's first letter is drawn at its right end, alone
// or after a Latin word (the text then reads left to right, the Hebrew word within it
// right to left).
TEST(ThemeRendererTest, RightToLeftTextReadsRightToLeft) {
  for (const char16_t* family : {u"DejaVu Sans", u"Noto Sans Hebrew"}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(family)));
    const RenderedTheme lamed = RenderRecipe(InScript(u"\u05DC", family), 1.0);
    for (const char16_t* text : {u"\u05DC\u05DE\u05D4", u"Go \u05DC\u05DE\u05D4"}) {
      const RenderedTheme word = RenderRecipe(InScript(text, family), 1.0);
      ASSERT_GT(word.width, lamed.width);
      const auto [left, right] = UnlikeAtEachEnd(word, lamed);
      EXPECT_LT(right * 2, left) << "the first letter is the rightmost";
    }
  }
}

// Arabic letters are joined into one shape per word where each letter joins the next.
TEST(ThemeRendererTest, ArabicLettersAreJoined) {
  // Mim, ha, mim, dal and sin, ha, lam: two words of letters that join the next, with
  // no dots.
  const std::u16string arabic = u"\u0645\u062D\u0645\u062F \u0633\u0647\u0644";
  for (const char16_t* family : {u"DejaVu Sans", u"Noto Sans Arabic"}) {
    const RenderedTheme joined = RenderRecipe(InScript(arabic.c_str(), family), 1.0);
    ASSERT_FALSE(joined.Empty());
    EXPECT_LE(InkShapes(joined), 3) << "seven letters, two joined words";
  }
}

// Characters that the chosen font lacks come from fonts that have them: each is drawn as
// its own glyph, not as the font's missing-glyph box, which is the same for every
// character (a character of the private use area, which no font here has, shows it).
TEST(ThemeRendererTest, CharactersTheFontLacksComeFromOtherFonts) {
  const RenderedTheme missing = RenderRecipe(InScript(u"\uE123"), 1.0);
  const char16_t* cases[] = {
      u"\u6C34",  // Chinese and Japanese
      u"\u98F2",  //
      u"\u3092",  // Japanese kana
      u"\uBB3C",  // Korean
      u"\u092A",  // Devanagari
      u"\u0905",  //
  };
  std::vector<RenderedTheme> drawn;
  for (const char16_t* text : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(text)));
    drawn.push_back(RenderRecipe(InScript(text), 1.0));
    const RenderedTheme& r = drawn.back();
    ASSERT_FALSE(r.Empty());
    EXPECT_FALSE(r.width == missing.width && r.height == missing.height && r.bgra == missing.bgra)
        << "the missing-glyph box";
  }
  for (std::size_t i = 0; i + 1 < drawn.size(); ++i) {
    EXPECT_TRUE(drawn[i].bgra != drawn[i + 1].bgra) << "characters " << i << " and " << i + 1;
  }
}

// An emoji is drawn in the emoji font's colours, whatever the text's colour, with the
// text's outline and shadow around it; the text beside it keeps its own colour.
TEST(ThemeRendererTest, EmojiAreDrawnInColour) {
  ThemeRecipe recipe = InScript(u"\U0001F4A7 Drink water");
  recipe.text_colour = 0xFFFFFF;
  recipe.outline_colour = 0x202020;
  const RenderedTheme r = RenderRecipe(recipe, 1.0);
  ASSERT_FALSE(r.Empty());
  int coloured = 0;
  int white = 0;
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      const Pixel p = At(r, x, y);
      if (p.alpha < 255) continue;
      const int red = p.rgb >> 16, green = (p.rgb >> 8) & 0xFF, blue = p.rgb & 0xFF;
      coloured += std::max({red, green, blue}) - std::min({red, green, blue}) > 60;
      white += p.rgb == 0xFFFFFF;
    }
  }
  EXPECT_GT(coloured, 100) << "the drop's pixels are not grey";
  EXPECT_GT(white, 200) << "the words are in the text's colour";

  recipe.text = u"\U0001F4A7";
  recipe.outline_width = 3;
  recipe.shadow = true;
  const RenderedTheme outlined = RenderRecipe(recipe, 1.0);
  int dark = 0;
  for (int y = 0; y < outlined.height; ++y) {
    for (int x = 0; x < outlined.width; ++x) dark += At(outlined, x, y).rgb == 0x202020;
  }
  EXPECT_GT(dark, 50) << "the outline goes round the emoji";
  EXPECT_TRUE(EdgesAreClear(outlined));

  // Reminders as users write them, in every script at once; some emoji's layers have
  // outlines that not every system's rasteriser fills (one stalled for ever on the
  // person in lotus position).
  for (const char16_t* text :
       {u"\U0001F4A7 Drink water", u"Sit up straight \U0001F9D8", u"\u6C34\u3092\u98F2\u3080",
        u"\uBB3C \uB9C8\uC2DC\uAE30", u"\u0627\u0634\u0631\u0628 \u0627\u0644\u0645\u0627\u0621",
        u"\u05E9\u05EA\u05D4 \u05DE\u05D9\u05DD",
        u"\u092A\u093E\u0928\u0940 \u092A\u093F\u092F\u094B",
        u"\U0001F9D8\U0001F3FD\u200D\u2640\uFE0F \U0001F1EF\U0001F1F5 \u2764\uFE0F"}) {
    EXPECT_FALSE(RenderRecipe(InScript(text), 1.0).Empty())
        << testing::PrintToString(std::u16string(text));
  }
}

// Every family the maker lists draws in its own glyphs: those whose regular face's full
// name is not the family's name ("Noto Sans Arabic Regular") too, and those named in
// another language than English.
TEST(ThemeRendererTest, EveryListedFamilyDraws) {
  const std::vector<std::wstring> families = InstalledFontFamilies();
  ASSERT_NE(std::find(families.begin(), families.end(), L"Noto Sans Arabic"), families.end());
  ASSERT_NE(std::find(families.begin(), families.end(), L"Twemoji Mozilla"), families.end());
  ASSERT_GT(families.size(), 8u) << "the test fonts are listed";
  ThemeRecipe stand_in = InScript(u"Ag");
  stand_in.font_family = u"Luvek Missing Sans";
  const RenderedTheme missing = RenderRecipe(stand_in, 1.0);
  int own = 0;
  for (const std::wstring& family : families) {
    ThemeRecipe recipe = InScript(u"Ag");
    recipe.font_family = win::ToU16(family);
    ASSERT_TRUE(IsValidRecipe(recipe)) << "the name fits a recipe";
    const RenderedTheme r = RenderRecipe(recipe, 1.0);
    EXPECT_TRUE(r.Empty() || CanDrawAgain(recipe, r.width, r.height))
        << "installed: " << testing::PrintToString(recipe.font_family);
    own += r.bgra != missing.bgra;
  }
  // Most families have Latin letters of their own; the others fall back.
  EXPECT_GT(own, static_cast<int>(families.size()) / 2);
  ThemeRecipe arabic = InScript(u"Ag", u"Noto Sans Arabic");
  EXPECT_TRUE(RenderRecipe(arabic, 1.0).bgra != missing.bgra) << "not the stand-in";
}

// Right-to-left text is aligned as the recipe says, left and right being those the
// reader sees.
TEST(ThemeRendererTest, RightToLeftLinesAlignAsAsked) {
  ThemeRecipe recipe =
      InScript(u"\u05E9\u05EA\u05D4 \u05DE\u05D9\u05DD \u05E7\u05E8\u05D9\u05DD\n\u05DC\u05D0");
  recipe.size_points = 24;
  const struct {
    TextAlignment alignment;
    double first_at_most;
    double last_at_least;
  } cases[] = {
      {TextAlignment::kLeft, 0.1, 0.0},
      {TextAlignment::kCentre, 0.5, 0.5},
      {TextAlignment::kRight, 1.0, 0.9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    recipe.alignment = c.alignment;
    const RenderedTheme r = RenderRecipe(recipe, 1.0);
    const auto [first, last] = LowerHalfInk(r);
    ASSERT_LT(first, last) << "the second line was drawn";
    EXPECT_LT(last - first, r.width / 3) << "a short line";
    EXPECT_LE(first, c.first_at_most * r.width);
    EXPECT_GE(last, c.last_at_least * r.width);
  }
}

// Themes that the maker made before it drew with DirectWrite (with GDI+, under Wine,
// tests/data/old-themes): each recipe is read as before and draws, and is drawn again
// at another DPI only where it foretells its stored picture's size; the others keep
// their picture, resampled. Text in Latin, Greek and Cyrillic letters lays out as
// before; emoji, Arabic, CJK and Devanagari were boxes or separate letters, whose
// pictures are not those of the text drawn now. BENCHMARKS.md has this table.
TEST(ThemeRendererTest, OldMakersThemesReadAndDrawAgainWhereTheyFit) {
  const struct {
    const wchar_t* file;
    bool draws_again;
  } cases[] = {
      {L"default", true},           {L"two-lines-serif-italic", true},
      {L"mono-small", true},        {L"wide-outline", true},
      {L"regular-no-shadow", true}, {L"three-lines-right", true},
      {L"greek-cyrillic", true},    {L"vietnamese", true},
      {L"big-200pt", true},         {L"emoji-after", false},
      {L"emoji-before", false},     {L"hebrew", true},
      {L"arabic", false},           {L"japanese", false},
      {L"korean", false},           {L"devanagari", false},
  };
  const std::wstring folder = WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR") + L"\\..\\old-themes\\";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
    const std::wstring path = folder + L"old-" + c.file + L".lvkt";
    const std::optional<ThemeRecipe> recipe = ReadThemeRecipe(path);
    ASSERT_TRUE(recipe) << "the recipe reads as before";
    const PngImage stored = LoadPngFromFile(path);
    ASSERT_GT(stored.Width(), 0);
    EXPECT_FALSE(RenderRecipe(*recipe, 1.0).Empty());
    const bool again = CanDrawAgain(*recipe, stored.Width(), stored.Height());
    EXPECT_EQ(again, c.draws_again);
  }
}

}  // namespace
}  // namespace luvek::test

#include "themes/theme_recipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace luvek {
namespace {

// The stored form of the default recipe. Themes already saved hold this text, so a change
// here means files that no longer open for changes.
constexpr char kDefaultRecipe[] =
    "version=1\n"
    "text=Drink water\n"
    "font=DejaVu Sans\n"
    "size=28\n"
    "bold=1\n"
    "italic=0\n"
    "colour=#FFFFFF\n"
    "outline-colour=#202020\n"
    "outline-width=2\n"
    "shadow=1\n"
    "align=centre\n";

// The default recipe's text with the first `from` replaced by `to`.
std::string Edited(const std::string& from, const std::string& to) {
  std::string text = kDefaultRecipe;
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

ThemeRecipe EveryFieldChanged() {
  ThemeRecipe recipe;
  recipe.text = u"Stand up = stretch\\\nC:\\new\\ \\n\U0001F319 caf\u00e9\n";
  recipe.font_family = u"Noto Serif \\ = Display";
  recipe.size_points = 72;
  recipe.bold = false;
  recipe.italic = true;
  recipe.text_colour = 0x0A0B0C;
  recipe.outline_colour = 0xFEDCBA;
  recipe.outline_width = 0;
  recipe.shadow = false;
  recipe.alignment = TextAlignment::kRight;
  return recipe;
}

TEST(ThemeRecipeTest, DefaultRecipeHasItsStoredForm) {
  EXPECT_EQ(SerializeRecipe(ThemeRecipe{}), kDefaultRecipe);
  EXPECT_EQ(ParseRecipe(kDefaultRecipe), ThemeRecipe{});
}

TEST(ThemeRecipeTest, EveryFieldReadsBackAsWritten) {
  ThemeRecipe left = EveryFieldChanged();
  left.alignment = TextAlignment::kLeft;
  for (const ThemeRecipe& recipe : {ThemeRecipe{}, EveryFieldChanged(), left}) {
    ASSERT_TRUE(IsValidRecipe(recipe));
    const std::string text = SerializeRecipe(recipe);
    EXPECT_EQ(ParseRecipe(text), recipe) << text;
    // Escapes keep every value on its line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11) << text;
  }
  EXPECT_NE(SerializeRecipe(EveryFieldChanged()).find("\xF0\x9F\x8C\x99"), std::string::npos);
}

TEST(ThemeRecipeTest, LenientWhereOnlyTheFormDiffers) {
  std::string reordered = "version=1\n";
  std::string body = std::string(kDefaultRecipe).substr(reordered.size());
  while (!body.empty()) {
    const std::size_t last = body.rfind('\n', body.size() - 2);
    const std::size_t start = last == std::string::npos ? 0 : last + 1;
    reordered += body.substr(start);
    body.resize(start);
  }
  ThemeRecipe lower_hex;
  lower_hex.outline_colour = 0xABCDEF;
  const struct {
    const char* name;
    std::string text;
    ThemeRecipe recipe;
  } cases[] = {
      {"keys in reverse order", reordered, ThemeRecipe{}},
      {"no final line break", std::string(kDefaultRecipe, sizeof(kDefaultRecipe) - 2),
       ThemeRecipe{}},
      {"lower-case hex digits", Edited("#202020", "#abcDEF"), lower_hex},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseRecipe(c.text), c.recipe) << c.name;
  }
}

TEST(ThemeRecipeTest, AnythingWrongRefusesTheWholeRecipe) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"more than 4096 bytes", std::string(kDefaultRecipe) + std::string(4096, '\n')},
      {"no version", Edited("version=1\n", "")},
      {"other version", Edited("version=1", "version=2")},
      {"version not first", Edited("version=1\ntext=Drink water", "text=Drink water\nversion=1")},
      {"version with a space", Edited("version=1", "version=1 ")},
      {"unknown key", Edited("bold=1", "bold=1\nweight=700")},
      {"key in other letter case", Edited("bold=1", "Bold=1")},
      {"key with a space", Edited("size=28", "size =28")},
      {"repeated key", Edited("bold=1", "bold=1\nbold=1")},
      {"missing key", Edited("shadow=1\n", "")},
      {"line without '='", Edited("bold=1", "bold=1\nbold")},
      {"empty line between", Edited("bold=1\n", "bold=1\n\n")},
      {"empty lines at the end", std::string(kDefaultRecipe) + "\n"},
      {"trailing garbage line", std::string(kDefaultRecipe) + "garbage"},
      {"CR line endings", Edited("size=28\n", "size=28\r\n")},
      {"CR in the text", Edited("Drink water", "Drink\rwater")},
      {"overlong UTF-8", Edited("Drink", "Dr\xC1\xA9nk")},
      {"overlong three-byte UTF-8", Edited("Drink", "Dr\xE0\x81\xA9nk")},
      {"surrogate in UTF-8", Edited("Drink", "Dr\xED\xA0\x80nk")},
      {"truncated UTF-8", Edited("Drink water", "Drink water\xE2\x82")},
      {"stray continuation byte", Edited("Drink", "Dr\x80nk")},
      {"beyond U+10FFFF", Edited("Drink", "Dr\xF4\x90\x80\x80nk")},
      {"invalid lead byte", Edited("Drink", "Dr\xF8\x88\x80\x80\x80nk")},
      {"invalid UTF-8 in the font", Edited("DejaVu", "DejaVu\xC0\x80")},
      {"tab in the text", Edited("Drink water", "Drink\twater")},
      {"NEL in the text", Edited("Drink water", "Drink\xC2\x85water")},
      {"DEL in the text", Edited("Drink water", "Drink\x7Fwater")},
      {"line break in the font", Edited("DejaVu Sans", "DejaVu\\nSans")},
      {"tab in the font", Edited("DejaVu Sans", "DejaVu\tSans")},
      {"unknown escape", Edited("Drink water", "Drink\\twater")},
      {"escaped N", Edited("Drink water", "Drink\\Nwater")},
      {"backslash at the end", Edited("Drink water", "Drink water\\")},
      {"empty text", Edited("text=Drink water", "text=")},
      {"empty font", Edited("font=DejaVu Sans", "font=")},
      {"text of 201 units", Edited("Drink water", std::string(201, 'w'))},
      {"font of 32 units", Edited("DejaVu Sans", std::string(32, 'f'))},
      {"size 5", Edited("size=28", "size=5")},
      {"size 401", Edited("size=28", "size=401")},
      {"huge size", Edited("size=28", "size=99999999999999999999")},
      {"empty size", Edited("size=28", "size=")},
      {"signed size", Edited("size=28", "size=+28")},
      {"negative width", Edited("outline-width=2", "outline-width=-1")},
      {"width 21", Edited("outline-width=2", "outline-width=21")},
      {"leading zero", Edited("size=28", "size=028")},
      {"size with spaces", Edited("size=28", "size= 28")},
      {"flag 2", Edited("bold=1", "bold=2")},
      {"flag as a word", Edited("italic=0", "italic=false")},
      {"colour without '#'", Edited("#FFFFFF", "FFFFFF")},
      {"colour with another sign", Edited("#FFFFFF", "$FFFFFF")},
      {"colour of five digits", Edited("#FFFFFF", "#FFFFF")},
      {"colour of seven digits", Edited("#FFFFFF", "#FFFFFF0")},
      {"colour not hex", Edited("#FFFFFF", "#FFFFFG")},
      {"alignment spelled center", Edited("align=centre", "align=center")},
      {"alignment in capitals", Edited("align=centre", "align=Centre")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseRecipe(c.text), std::nullopt) << c.name;
  }
}

// The limits as IsValidRecipe sees them; a valid recipe reads back equal, and an invalid
// one never reads back as itself, since whatever is read is valid.
TEST(ThemeRecipeTest, LimitsHoldExactlyAtTheBoundaries) {
  const std::u16string moon = u"\U0001F319";
  const struct {
    const char* name;
    std::function<void(ThemeRecipe&)> change;
    bool valid;
  } cases[] = {
      {"size 6", [](ThemeRecipe& r) { r.size_points = 6; }, true},
      {"size 400", [](ThemeRecipe& r) { r.size_points = 400; }, true},
      {"size 5", [](ThemeRecipe& r) { r.size_points = 5; }, false},
      {"size 401", [](ThemeRecipe& r) { r.size_points = 401; }, false},
      {"width 0", [](ThemeRecipe& r) { r.outline_width = 0; }, true},
      {"width 20", [](ThemeRecipe& r) { r.outline_width = 20; }, true},
      {"width -1", [](ThemeRecipe& r) { r.outline_width = -1; }, false},
      {"width 21", [](ThemeRecipe& r) { r.outline_width = 21; }, false},
      {"text of 200 units", [](ThemeRecipe& r) { r.text = std::u16string(200, u'w'); }, true},
      {"text of 201 units", [](ThemeRecipe& r) { r.text = std::u16string(201, u'w'); }, false},
      {"100 pairs are 200 units",
       [&](ThemeRecipe& r) {
         r.text.clear();
         for (int i = 0; i < 100; ++i) r.text += moon;
       },
       true},
      {"a pair past 200 units", [&](ThemeRecipe& r) { r.text = std::u16string(199, u'w') + moon; },
       false},
      {"text of line breaks", [](ThemeRecipe& r) { r.text = u"\n\n"; }, true},
      {"empty text", [](ThemeRecipe& r) { r.text.clear(); }, false},
      {"CR in the text", [](ThemeRecipe& r) { r.text = u"a\r\nb"; }, false},
      {"lone high surrogate", [](ThemeRecipe& r) { r.text = u"a\xD83C"; }, false},
      {"lone low surrogate", [](ThemeRecipe& r) { r.text = u"\xDF19z"; }, false},
      {"font of 31 units", [](ThemeRecipe& r) { r.font_family = std::u16string(31, u'f'); }, true},
      {"font of 32 units", [](ThemeRecipe& r) { r.font_family = std::u16string(32, u'f'); }, false},
      {"empty font", [](ThemeRecipe& r) { r.font_family.clear(); }, false},
      {"line break in the font", [](ThemeRecipe& r) { r.font_family = u"A\nB"; }, false},
      {"black and white",
       [](ThemeRecipe& r) {
         r.text_colour = 0;
         r.outline_colour = 0xFFFFFF;
       },
       true},
      {"colour with alpha", [](ThemeRecipe& r) { r.text_colour = 0x01000000; }, false},
      {"outline colour with alpha", [](ThemeRecipe& r) { r.outline_colour = 0xFF000000; }, false},
      {"unknown alignment", [](ThemeRecipe& r) { r.alignment = static_cast<TextAlignment>(7); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThemeRecipe recipe;
    c.change(recipe);
    EXPECT_EQ(IsValidRecipe(recipe), c.valid);
    const std::optional<ThemeRecipe> read = ParseRecipe(SerializeRecipe(recipe));
    if (c.valid) {
      EXPECT_EQ(read, recipe);
    } else {
      EXPECT_NE(read, recipe);
    }
  }
}

}  // namespace
}  // namespace luvek

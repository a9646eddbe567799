#include "themes/theme_recipe.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "image/png_text_chunk.h"

namespace luvek {
namespace {

constexpr std::string_view kVersionLine = "version=1";
constexpr std::size_t kMaxFontUnits = 31;
constexpr int kMinSizePoints = 6;
constexpr int kMaxSizePoints = 400;
constexpr int kMaxOutlineWidth = 20;
constexpr std::uint32_t kMaxColour = 0xFFFFFF;
// Enough for every number a recipe holds, and few enough that reading one cannot overflow.
constexpr std::size_t kMaxNumberDigits = 9;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// C0, DEL and C1: none of them shows as a character, and C1's NEL would break a line.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Text as a value: UTF-8, with a backslash written "\\" and a line break "\n", so a value
// never spans lines.
std::string Escaped(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c == U'\\') {
      out += "\\\\";
    } else if (c == U'\n') {
      out += "\\n";
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

// The text a value holds; nothing for any other escape or for UTF-8 that is not strict.
// A backslash never occurs inside a multi-byte sequence, so escapes are found bytewise.
std::optional<std::u16string> Unescaped(std::string_view value) {
  std::u16string out;
  for (std::size_t i = 0; i < value.size();) {
    if (value[i] == '\\') {
      if (i + 1 == value.size() || (value[i + 1] != '\\' && value[i + 1] != 'n')) {
        return std::nullopt;
      }
      out += value[i + 1] == 'n' ? u'\n' : u'\\';
      i += 2;
    } else if (const std::optional<char32_t> c = NextUtf8(value, i)) {
      AppendUtf16(out, *c);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Whether the text has `1..max_units` units, no unpaired surrogate and no control
// character, apart from line breaks where they are allowed.
bool IsValidText(const std::u16string& text, std::size_t max_units, bool line_breaks) {
  if (text.empty() || text.size() > max_units) return false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = NextCodePoint(text, i);
    // A surrogate taken on its own has no partner: it cannot be written as UTF-8.
    if (IsSurrogate(text[start]) && i == start + 1) return false;
    if (IsControl(c) && !(line_breaks && c == U'\n')) return false;
  }
  return true;
}

bool ReadText(std::string_view value, std::u16string& out) {
  std::optional<std::u16string> text = Unescaped(value);
  if (text) out = std::move(*text);
  return text.has_value();
}

// Plain decimal: digits only, no sign, no leading zero.
bool ReadNumber(std::string_view value, int& out) {
  if (value.empty() || value.size() > kMaxNumberDigits || (value[0] == '0' && value.size() > 1)) {
    return false;
  }
  int number = 0;
  for (char digit : value) {
    if (digit < '0' || digit > '9') return false;
    number = number * 10 + (digit - '0');
  }
  out = number;
  return true;
}

bool ReadFlag(std::string_view value, bool& out) {
  if (value != "0" && value != "1") return false;
  out = value == "1";
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "#RRGGBB", hex digits in either case.
bool ReadColour(std::string_view value, std::uint32_t& out) {
  if (value.size() != 7 || value[0] != '#') return false;
  std::uint32_t colour = 0;
  for (char c : value.substr(1)) {
    const int digit = HexValue(c);
    if (digit < 0) return false;
    colour = (colour << 4) | static_cast<std::uint32_t>(digit);
  }
  out = colour;
  return true;
}

std::string ColourText(std::uint32_t colour) {
  std::string out = "#";
  for (int shift = 20; shift >= 0; shift -= 4) out += kHexDigits[(colour >> shift) & 0xF];
  return out;
}

constexpr std::array<std::pair<TextAlignment, std::string_view>, 3> kAlignmentNames = {{
    {TextAlignment::kLeft, "left"},
    {TextAlignment::kCentre, "centre"},
    {TextAlignment::kRight, "right"},
}};

bool ReadAlignment(std::string_view value, TextAlignment& out) {
  for (const auto& [alignment, name] : kAlignmentNames) {
    if (value == name) {
      out = alignment;
      return true;
    }
  }
  return false;
}

// Nothing for a value outside the enumeration.
std::optional<std::string_view> AlignmentName(TextAlignment alignment) {
  for (const auto& [known, name] : kAlignmentNames) {
    if (known == alignment) return name;
  }
  return std::nullopt;
}

// One line of the recipe. Reading checks only the value's form; the limits are left to
// IsValidRecipe, so reading and writing can never disagree about them.
struct Field {
  std::string_view key;
  bool (*read)(std::string_view value, ThemeRecipe& recipe);
  std::string (*write)(const ThemeRecipe& recipe);
};

constexpr std::array<Field, 10> kFields = {{
    {"text", [](std::string_view v, ThemeRecipe& r) { return ReadText(v, r.text); },
     [](const ThemeRecipe& r) { return Escaped(r.text); }},
    {"font", [](std::string_view v, ThemeRecipe& r) { return ReadText(v, r.font_family); },
     [](const ThemeRecipe& r) { return Escaped(r.font_family); }},
    {"size", [](std::string_view v, ThemeRecipe& r) { return ReadNumber(v, r.size_points); },
     [](const ThemeRecipe& r) { return std::to_string(r.size_points); }},
    {"bold", [](std::string_view v, ThemeRecipe& r) { return ReadFlag(v, r.bold); },
     [](const ThemeRecipe& r) { return std::string(r.bold ? "1" : "0"); }},
    {"italic", [](std::string_view v, ThemeRecipe& r) { return ReadFlag(v, r.italic); },
     [](const ThemeRecipe& r) { return std::string(r.italic ? "1" : "0"); }},
    {"colour", [](std::string_view v, ThemeRecipe& r) { return ReadColour(v, r.text_colour); },
     [](const ThemeRecipe& r) { return ColourText(r.text_colour); }},
    {"outline-colour",
     [](std::string_view v, ThemeRecipe& r) { return ReadColour(v, r.outline_colour); },
     [](const ThemeRecipe& r) { return ColourText(r.outline_colour); }},
    {"outline-width",
     [](std::string_view v, ThemeRecipe& r) { return ReadNumber(v, r.outline_width); },
     [](const ThemeRecipe& r) { return std::to_string(r.outline_width); }},
    {"shadow", [](std::string_view v, ThemeRecipe& r) { return ReadFlag(v, r.shadow); },
     [](const ThemeRecipe& r) { return std::string(r.shadow ? "1" : "0"); }},
    {"align", [](std::string_view v, ThemeRecipe& r) { return ReadAlignment(v, r.alignment); },
     [](const ThemeRecipe& r) { return std::string(AlignmentName(r.alignment).value_or("")); }},
}};

// The lines of the text; a final line break does not start another line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Reads one "key=value" line into the recipe, marking the key seen; false for a line
// without '=', an unknown or repeated key, or a value of the wrong form.
bool ReadLine(std::string_view line, ThemeRecipe& recipe, std::array<bool, kFields.size()>& seen) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  for (std::size_t f = 0; f < kFields.size(); ++f) {
    if (kFields[f].key != line.substr(0, equals)) continue;
    if (seen[f]) return false;
    seen[f] = true;
    return kFields[f].read(line.substr(equals + 1), recipe);
  }
  return false;
}

}  // namespace

std::string SerializeRecipe(const ThemeRecipe& recipe) {
  std::string out = std::string(kVersionLine) + "\n";
  for (const Field& field : kFields) {
    out += field.key;
    out += '=';
    out += field.write(recipe);
    out += '\n';
  }
  return out;
}

std::optional<ThemeRecipe> ParseRecipe(std::string_view utf8) {
  // Luvek writes bare line breaks; a CR means the recipe was edited elsewhere, and it is
  // refused rather than guessed at.
  if (utf8.size() > kMaxRecipeBytes || utf8.find('\r') != std::string_view::npos) {
    return std::nullopt;
  }
  const std::vector<std::string_view> lines = Lines(utf8);
  if (lines.empty() || lines[0] != kVersionLine) return std::nullopt;
  ThemeRecipe recipe;
  std::array<bool, kFields.size()> seen{};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!ReadLine(lines[i], recipe, seen)) return std::nullopt;
  }
  for (bool key_seen : seen) {
    if (!key_seen) return std::nullopt;
  }
  if (!IsValidRecipe(recipe)) return std::nullopt;
  return recipe;
}

bool IsValidRecipe(const ThemeRecipe& recipe) {
  return IsValidText(recipe.text, kMaxRecipeTextUnits, true) &&
         IsValidText(recipe.font_family, kMaxFontUnits, false) &&
         recipe.size_points >= kMinSizePoints && recipe.size_points <= kMaxSizePoints &&
         recipe.text_colour <= kMaxColour && recipe.outline_colour <= kMaxColour &&
         recipe.outline_width >= 0 && recipe.outline_width <= kMaxOutlineWidth &&
         AlignmentName(recipe.alignment).has_value();
}

std::optional<ThemeRecipe> RecipeInThemeFile(std::span<const std::uint8_t> file) {
  const std::optional<std::string> text = FindTextChunk(file, kRecipeKeyword);
  if (!text) return std::nullopt;
  return ParseRecipe(*text);
}

}  // namespace luvek

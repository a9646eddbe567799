// Any bytes, as a recipe and as a PNG file: a recipe that is read is valid and reads back
// equal once written; a text chunk that is written is found again with the same text; and
// no input makes either reader crash or read past its end. Whole recipes and chunk walks
// are rare in random bytes, so the input is also tried inside a sound frame of each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/png_text_chunk.h"
#include "themes/theme_recipe.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
constexpr std::string_view kEmptyIend("\0\0\0\0IEND\xAE\x42\x60\x82", 12);

void Check(bool holds) {
  if (!holds) std::abort();
}

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

void CheckRecipeText(std::string_view text) {
  const std::optional<luvek::ThemeRecipe> recipe = luvek::ParseRecipe(text);
  if (!recipe) return;
  Check(luvek::IsValidRecipe(*recipe));
  const std::optional<luvek::ThemeRecipe> again =
      luvek::ParseRecipe(luvek::SerializeRecipe(*recipe));
  Check(again.has_value() && *again == *recipe);
}

// The default recipe's stored form with the bytes as the value of its text line; line
// breaks in them make further lines.
std::string AsTextValue(std::string_view value) {
  std::string recipe = luvek::SerializeRecipe(luvek::ThemeRecipe{});
  const std::string_view old_value = "Drink water";
  return recipe.replace(recipe.find(old_value), old_value.size(), value);
}

// A recipe made field by field from the bytes, often outside the limits, and with any
// UTF-16 units at all: a valid one reads back equal, an invalid one never reads back.
void CheckRecipeFields(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8) return;
  luvek::ThemeRecipe recipe;
  recipe.size_points = bytes[0] * 2;
  recipe.outline_width = bytes[1] % 24;
  recipe.bold = (bytes[2] & 1) != 0;
  recipe.italic = (bytes[2] & 2) != 0;
  recipe.shadow = (bytes[2] & 4) != 0;
  recipe.alignment = static_cast<luvek::TextAlignment>(bytes[2] >> 6);  // 3 is none
  recipe.text_colour = (std::uint32_t{bytes[3]} << 16) | (bytes[4] << 8) | bytes[5];
  recipe.outline_colour = recipe.text_colour ^ (std::uint32_t{bytes[6]} << 20);
  std::u16string units;
  for (std::size_t i = 8; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
  }
  const std::size_t font_units = std::min<std::size_t>(bytes[7] % 40, units.size());
  recipe.font_family = units.substr(0, font_units);
  recipe.text = units.substr(font_units);

  const std::optional<luvek::ThemeRecipe> read = luvek::ParseRecipe(luvek::SerializeRecipe(recipe));
  Check(luvek::IsValidRecipe(recipe) ? read == recipe : read != recipe);
}

// Writing the text into the file, if the file takes it, leaves it to be found unchanged.
void CheckTextChunk(const Bytes& png, std::string_view text) {
  (void)luvek::FindTextChunk(png, luvek::kRecipeKeyword);
  const Bytes saved = luvek::WithTextChunk(png, luvek::kRecipeKeyword, text);
  if (saved.empty()) return;
  Check(luvek::FindTextChunk(saved, luvek::kRecipeKeyword) == text);
  Check(luvek::WithTextChunk(saved, luvek::kRecipeKeyword, text) == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckRecipeText(text);
  CheckRecipeText(AsTextValue(text));
  CheckRecipeFields(std::span<const std::uint8_t>(data, size));

  CheckTextChunk(Bytes(data, data + size), text);
  // The bytes as the chunks after a signature, and as the text of a file that is sound.
  CheckTextChunk(ToBytes(std::string(kSignature) + std::string(text)), text);
  const Bytes sound = ToBytes(std::string(kSignature) + std::string(kEmptyIend));
  Check(!luvek::WithTextChunk(sound, luvek::kRecipeKeyword, text).empty());
  CheckTextChunk(sound, text);
  return 0;
}

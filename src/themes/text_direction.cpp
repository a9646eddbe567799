#include "themes/text_direction.h"

namespace luvek {
namespace {

struct CodePoint {
  char32_t value;
  std::size_t units;
};

CodePoint CodePointAt(std::u16string_view text, std::size_t i) {
  const char16_t first = text[i];
  if (first >= 0xD800 && first < 0xDC00 && i + 1 < text.size()) {
    const char16_t second = text[i + 1];
    if (second >= 0xDC00 && second < 0xE000) {
      return {0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (second - 0xDC00), 2};
    }
  }
  return {first, 1};
}

bool In(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

bool IsRightToLeftLetter(char32_t c) {
  // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic and their supplements; the
  // Hebrew and Arabic presentation forms; the historic right-to-left scripts above
  // the basic plane.
  return In(c, 0x05D0, 0x08FF) || In(c, 0xFB1D, 0xFDFF) || In(c, 0xFE70, 0xFEFF) ||
         In(c, 0x10800, 0x10FFF) || In(c, 0x1E800, 0x1EFFF);
}

// Digits, spaces, punctuation, symbols, marks and emoji take the direction of the
// text around them.
bool IsWeakOrNeutral(char32_t c) {
  return c < 0x41 || In(c, 0x5B, 0x60) || In(c, 0x7B, 0xBF) || c == 0xD7 || c == 0xF7 ||
         In(c, 0x0300, 0x036F) || In(c, 0x0591, 0x05CF) || In(c, 0x2000, 0x2BFF) ||
         In(c, 0x3000, 0x303F) || In(c, 0xFE00, 0xFE0F) || In(c, 0xFF00, 0xFF20) ||
         In(c, 0x1F000, 0x1FAFF) || In(c, 0xE0000, 0xE007F);
}

// Drawn as a picture even without a variation selector asking for one.
bool IsEmojiByDefault(char32_t c) {
  return In(c, 0x1F000, 0x1FAFF) || In(c, 0x231A, 0x231B) || In(c, 0x23E9, 0x23EC) || c == 0x23F0 ||
         c == 0x23F3 || In(c, 0x25FD, 0x25FE) || In(c, 0x2614, 0x2615) || In(c, 0x2648, 0x2653) ||
         c == 0x267F || c == 0x2693 || c == 0x26A1 || In(c, 0x26AA, 0x26AB) ||
         In(c, 0x26BD, 0x26BE) || In(c, 0x26C4, 0x26C5) || c == 0x26CE || c == 0x26D4 ||
         c == 0x26EA || In(c, 0x26F2, 0x26F3) || c == 0x26F5 || c == 0x26FA || c == 0x26FD ||
         c == 0x2705 || In(c, 0x270A, 0x270B) || c == 0x2728 || c == 0x274C || c == 0x274E ||
         In(c, 0x2753, 0x2755) || c == 0x2757 || In(c, 0x2795, 0x2797) || c == 0x27B0 ||
         c == 0x27BF || In(c, 0x2B1B, 0x2B1C) || c == 0x2B50 || c == 0x2B55;
}

// Symbols that are emoji when a variation selector 16 follows them.
bool MayBeEmoji(char32_t c) {
  return c == 0xA9 || c == 0xAE || In(c, 0x2000, 0x2BFF) || In(c, 0x3030, 0x303D) ||
         In(c, 0x3297, 0x3299);
}

// Parts of an emoji sequence after its first character.
bool ContinuesEmoji(char32_t c) {
  return c == 0x200D || c == 0xFE0F || c == 0x20E3 || In(c, 0x1F3FB, 0x1F3FF) ||
         In(c, 0xE0020, 0xE007F);
}

}  // namespace

bool StartsRightToLeft(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const CodePoint c = CodePointAt(text, i);
    i += c.units;
    if (IsRightToLeftLetter(c.value)) return true;
    if (!IsWeakOrNeutral(c.value)) return false;
  }
  return false;
}

std::size_t EmojiRunLength(std::u16string_view text, std::size_t position) {
  std::size_t i = position;
  bool after_joiner = false;
  while (i < text.size()) {
    const CodePoint c = CodePointAt(text, i);
    const bool first = i == position || after_joiner;
    const bool selected = i + c.units < text.size() && text[i + c.units] == 0xFE0F;
    if (first || !ContinuesEmoji(c.value)) {
      if (!IsEmojiByDefault(c.value) && !(MayBeEmoji(c.value) && selected)) break;
    }
    after_joiner = c.value == 0x200D;
    i += c.units;
  }
  return i - position;
}

}  // namespace luvek

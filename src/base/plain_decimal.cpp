#include "base/plain_decimal.h"

namespace luvek {
namespace {

// More digits than this cannot be within any limit that fits in 63 bits.
constexpr std::size_t kMostDigits = 18;

}  // namespace

std::optional<std::int64_t> PlainDecimalWithin(std::u16string_view text, std::int64_t low,
                                               std::int64_t high) {
  if (text.empty() || text.size() > kMostDigits || (text.size() > 1 && text[0] == u'0')) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::u16string PlainDecimalText(std::int64_t value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0);
  return digits;
}

}  // namespace luvek

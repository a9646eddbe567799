#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace luvek {

// A number as plain decimal digits within [low, high] (low >= 0), with no sign, space or
// leading zero: the numbers of stored texts, where each number must have one spelling
// and read back as it was written.
std::optional<std::int64_t> PlainDecimalWithin(std::u16string_view text, std::int64_t low,
                                               std::int64_t high);
// The spelling PlainDecimalWithin reads; `value` is not negative.
std::u16string PlainDecimalText(std::int64_t value);

}  // namespace luvek

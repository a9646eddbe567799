#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace luvek {

// The code point at `i` of UTF-16 text, moving `i` past it; U+FFFD for an unpaired
// surrogate, which UTF-8 cannot hold.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t c);
void AppendUtf16(std::u16string& out, char32_t c);
// The code point of the strict UTF-8 sequence at `i`, moving `i` past it. Nothing for a
// truncated sequence, a stray continuation byte, an overlong form, an encoded surrogate
// or anything above U+10FFFF.
std::optional<char32_t> NextUtf8(std::string_view utf8, std::size_t& i);

}  // namespace luvek

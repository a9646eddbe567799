#pragma once

#include <cstddef>
#include <string_view>

namespace luvek {

// Whether the text's first character of a strong direction (a letter, not a digit,
// space, punctuation or symbol) belongs to a script written right to left: such a
// text reads right to left as a whole. False when it has no strong character.
bool StartsRightToLeft(std::u16string_view text);

// How many UTF-16 units from `position` on are one or more emoji shown as pictures:
// characters drawn as emoji by default, and the joiners, variation selectors, skin
// tones and tags that belong to them. 0 when no such emoji starts there.
std::size_t EmojiRunLength(std::u16string_view text, std::size_t position);

}  // namespace luvek

#include "themes/text_direction.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

TEST(TextDirectionTest, FirstStrongCharacterDecides) {
  const struct {
    std::u16string_view text;
    bool right_to_left;
  } cases[] = {
      {u"Drink water", false},
      {u"\u05E9\u05EA\u05D4 \u05DE\u05D9\u05DD", true},                    // Hebrew
      {u"\u0627\u0634\u0631\u0628 \u0627\u0644\u0645\u0627\u0621", true},  // Arabic
      {u"2 \u05DB\u05D5\u05E1\u05D5\u05EA", true},     // a digit first takes no side
      {u"\U0001F4A7 \u0627\u0634\u0631\u0628", true},  // nor does an emoji
      {u"(\u00AB\u05E9", true},                        // nor punctuation
      {u"Water \u05DE\u05D9\u05DD", false},            // Latin first
      {u"\u6C34\u3092\u98F2\u3080", false},            // Japanese
      {u"\u092A\u093E\u0928\u0940", false},            // Devanagari
      {u"\u00C9t\u00E9", false},
      {u"123 !?", false},  // no strong character at all
      {u"", false},
      {u"\U00010900", true},  // Phoenician, above the basic plane
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartsRightToLeft(c.text), c.right_to_left) << testing::PrintToString(c.text);
  }
}

TEST(TextDirectionTest, EmojiRunsCoverWholeSequences) {
  const struct {
    std::u16string_view text;
    std::size_t position;
    std::size_t length;
  } cases[] = {
      {u"\U0001F4A7 Drink water", 0, 2},  // a surrogate pair
      {u"Sit up straight \U0001F9D8", 16, 2},
      {u"Sit up straight \U0001F9D8", 0, 0},               // Latin is no emoji
      {u"\U0001F9D8\U0001F3FD\u200D\u2640\uFE0F!", 0, 7},  // skin tone, joiner, selector
      {u"\U0001F4A7\U0001F4A7x", 0, 4},                    // two in a row
      {u"\u2615 tea", 0, 1},                               // an emoji by default
      {u"\u2764\uFE0F love", 0, 2},                        // a symbol asked to be one
      {u"\u2764 love", 0, 0},                              // and not asked
      {u"1\uFE0F\u20E3", 0, 0},         // a keycap's digit is text to the fallback
      {u"\U0001F1EF\U0001F1F5", 0, 4},  // a flag's two regional indicators
      {u"\uFE0F", 0, 0},                // a lone selector starts nothing
      {u"\xD83D", 0, 0},                // a lone surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EmojiRunLength(c.text, c.position), c.length)
        << testing::PrintToString(c.text) << " at " << c.position;
  }
}

}  // namespace
}  // namespace luvek

#include "base/ui_text.h"

namespace luvek {
namespace {

// Lower case for the letters of the languages the program speaks: ASCII and Latin-1.
char16_t Folded(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
    return static_cast<char16_t>(c + 0x20);
  return c;
}

bool IsLetterOrDigit(char16_t c) {
  const char16_t f = Folded(c);
  return (f >= u'a' && f <= u'z') || (f >= u'0' && f <= u'9') ||
         (f >= 0xDF && f <= 0xFF && f != 0xF7);
}

}  // namespace

std::u16string FillIn(std::u16string_view pattern, std::span<const std::u16string_view> values) {
  std::u16string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    if (c != u'%' || i + 1 == pattern.size()) {
      text += c;
      continue;
    }
    const char16_t next = pattern[i + 1];
    const auto index = static_cast<std::size_t>(next - u'1');
    if (next == u'%') {
      text += u'%';
      ++i;
    } else if (next >= u'1' && next <= u'9' && index < values.size()) {
      text += values[index];
      ++i;
    } else {
      text += c;
    }
  }
  return text;
}

std::optional<char16_t> AccessKeyOf(std::u16string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return Folded(text[i + 1]);
    ++i;
  }
  return std::nullopt;
}

std::u16string WithoutAccessKeyMark(std::u16string_view text) {
  std::u16string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

namespace {

// Tries to give text `i` a letter, moving letters already given to others where that
// frees one (an augmenting path): how many texts get a key does not hang on their order.
bool GiveKey(std::size_t i, const std::vector<std::u16string>& letters, std::vector<int>& holder,
             std::vector<std::size_t>& position, std::vector<bool>& tried) {
  for (std::size_t k = 0; k < letters[i].size(); ++k) {
    const std::size_t letter = letters[i][k];
    if (tried[letter]) continue;
    tried[letter] = true;
    if (holder[letter] < 0 ||
        GiveKey(static_cast<std::size_t>(holder[letter]), letters, holder, position, tried)) {
      holder[letter] = static_cast<int>(i);
      position[i] = k;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::u16string> WithAccessKeys(const std::vector<std::u16string>& texts,
                                           std::u16string& used) {
  // Each text's free letters, folded, with where each first stands in the text.
  std::vector<std::u16string> letters(texts.size());
  std::vector<std::vector<std::size_t>> at(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t c = 0; c < texts[i].size(); ++c) {
      const char16_t key = Folded(texts[i][c]);
      if (!IsLetterOrDigit(texts[i][c]) || used.find(key) != std::u16string::npos ||
          letters[i].find(key) != std::u16string::npos) {
        continue;
      }
      letters[i] += key;
      at[i].push_back(c);
    }
  }
  std::vector<int> holder(0x10000, -1);
  std::vector<std::size_t> position(texts.size(), std::u16string::npos);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::vector<bool> tried(0x10000, false);
    GiveKey(i, letters, holder, position, tried);
  }
  std::vector<std::u16string> marked;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::u16string with = texts[i];
    if (position[i] != std::u16string::npos) {
      used += letters[i][position[i]];
      with.insert(at[i][position[i]], 1, u'&');
    }
    marked.push_back(with);
  }
  return marked;
}

}  // namespace luvek

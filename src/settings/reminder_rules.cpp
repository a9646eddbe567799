#include "settings/reminder_rules.h"

#include <algorithm>
#include <string_view>

#include "base/ui_text.h"

namespace luvek {
namespace {

constexpr std::u16string_view kInOrderText = u"inorder";
constexpr std::u16string_view kShuffledText = u"shuffled";

bool IsControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsStorableText(std::u16string_view text) {
  return !text.empty() && text.size() <= kMaxStoredTextLength &&
         text.find(u'\0') == std::u16string_view::npos;
}

}  // namespace

std::u16string TextOrderToText(TextOrder order) {
  return std::u16string(order == TextOrder::kShuffled ? kShuffledText : kInOrderText);
}

std::optional<TextOrder> TextOrderFromText(const std::u16string& text) {
  if (text == kInOrderText) return TextOrder::kInOrder;
  if (text == kShuffledText) return TextOrder::kShuffled;
  return std::nullopt;
}

std::u16string TextListToMultiString(const std::vector<std::u16string>& texts) {
  std::u16string data;
  std::size_t written = 0;
  for (const std::u16string& text : texts) {
    if (written == kMaxTextsPerReminder) break;
    if (!IsStorableText(text)) continue;
    data += text;
    data.push_back(u'\0');
    ++written;
  }
  if (data.empty()) data.push_back(u'\0');
  data.push_back(u'\0');
  return data;
}

std::vector<std::u16string> TextListFromMultiString(const std::u16string& data) {
  std::vector<std::u16string> texts;
  std::u16string_view rest(data);
  while (!rest.empty() && texts.size() < kMaxTextsPerReminder) {
    const std::size_t end = std::min(rest.find(u'\0'), rest.size());
    const std::u16string_view entry = rest.substr(0, end);
    if (IsStorableText(entry)) texts.emplace_back(entry);
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return texts;
}

bool IsValidReminderName(const std::u16string& name) {
  const std::size_t first = name.find_first_not_of(u' ');
  if (first == std::u16string::npos) return false;
  const std::size_t length = name.find_last_not_of(u' ') - first + 1;
  return length <= kMaxReminderNameLength &&
         std::none_of(name.begin(), name.end(), IsControlCharacter);
}

std::u16string DefaultReminderName(int number, std::u16string_view pattern) {
  const std::string digits = std::to_string(number);
  const std::u16string number_text(digits.begin(), digits.end());
  std::u16string name = FillIn(pattern, {number_text});
  return IsValidReminderName(name) ? name : number_text;
}

}  // namespace luvek

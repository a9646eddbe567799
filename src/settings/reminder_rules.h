#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reminding/text_rotation.h"

namespace luvek {

// How many reminders the user may keep, and how many texts each may rotate through.
inline constexpr int kMaxReminders = 20;
inline constexpr std::size_t kMaxTextsPerReminder = 50;
// A stored text is a theme id; a longer entry is damage, not a theme.
inline constexpr std::size_t kMaxStoredTextLength = 200;
inline constexpr std::size_t kMaxReminderNameLength = 40;

// The stored order: "inorder" or "shuffled"; anything else reads as none (the caller
// keeps its default).
std::u16string TextOrderToText(TextOrder order);
std::optional<TextOrder> TextOrderFromText(const std::u16string& text);

// A reminder's texts as REG_MULTI_SZ data: each entry followed by a NUL, then one more
// NUL; no entries is two NULs, as Windows writes an empty list. Entries that reading
// would drop (empty, longer than kMaxStoredTextLength, holding a NUL, or past the
// first kMaxTextsPerReminder) are left out.
std::u16string TextListToMultiString(const std::vector<std::u16string>& texts);

// The texts of REG_MULTI_SZ data, read leniently, since other programs and damage may
// have written it: missing final NULs are no matter, empty entries are skipped (also
// in the middle), an entry over kMaxStoredTextLength units is skipped, and only the
// first kMaxTextsPerReminder entries are kept.
std::vector<std::u16string> TextListFromMultiString(const std::u16string& data);

// A reminder's name: 1 to kMaxReminderNameLength units once the spaces at both ends are
// trimmed, and no control character.
bool IsValidReminderName(const std::u16string& name);

// The name a new reminder gets: `pattern` with its number for %1 ("Reminder %1" gives
// "Reminder 2" for number 2), or the number alone when that would be no valid name (a
// pattern too long).
std::u16string DefaultReminderName(int number, std::u16string_view pattern);

}  // namespace luvek

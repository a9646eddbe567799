#include "base/typed_time.h"

#include <array>

namespace luvek {
namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
constexpr int kHalfDayHours = 12;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u202F'; }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool SameLetters(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

enum class Half { kNone, kAm, kPm };

// Takes a mark of the day's half off either end of `text`, if it has one.
Half TakeMark(std::u16string_view& text, const DayHalfMarks& marks) {
  const std::array<std::pair<std::u16string_view, Half>, 4> known{{
      {marks.am, Half::kAm},
      {marks.pm, Half::kPm},
      {u"am", Half::kAm},
      {u"pm", Half::kPm},
  }};
  for (const auto& [mark, half] : known) {
    if (mark.empty() || text.size() <= mark.size()) continue;
    if (SameLetters(text.substr(text.size() - mark.size()), mark)) {
      text = Trimmed(text.substr(0, text.size() - mark.size()));
      return half;
    }
    if (SameLetters(text.substr(0, mark.size()), mark)) {
      text = Trimmed(text.substr(mark.size()));
      return half;
    }
  }
  return Half::kNone;
}

std::optional<int> Digits(std::u16string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (char16_t c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// Hours and minutes, as written: "17:30", "1730", "9".
std::optional<std::pair<int, int>> HoursAndMinutes(std::u16string_view text) {
  const std::size_t split = text.find_first_of(u":.hH");
  if (split != std::u16string_view::npos) {
    const auto hours = Digits(Trimmed(text.substr(0, split)));
    const std::u16string_view rest = Trimmed(text.substr(split + 1));
    if (rest.size() != 2) return std::nullopt;  // "9:5" says too little to be sure
    const auto minutes = Digits(rest);
    if (!hours || !minutes) return std::nullopt;
    return std::pair{*hours, *minutes};
  }
  if (text.size() <= 2) {
    const auto hours = Digits(text);
    if (!hours) return std::nullopt;
    return std::pair{*hours, 0};
  }
  if (text.size() > 4) return std::nullopt;
  const auto hours = Digits(text.substr(0, text.size() - 2));
  const auto minutes = Digits(text.substr(text.size() - 2));
  if (!hours || !minutes) return std::nullopt;
  return std::pair{*hours, *minutes};
}

}  // namespace

std::optional<int> TypedTimeOfDay(std::u16string_view typed, const DayHalfMarks& marks) {
  std::u16string_view text = Trimmed(typed);
  const Half half = TakeMark(text, marks);
  const auto time = HoursAndMinutes(text);
  if (!time) return std::nullopt;
  auto [hours, minutes] = *time;
  if (minutes >= kMinutesPerHour) return std::nullopt;
  if (half == Half::kNone) {
    if (hours >= kHoursPerDay) return std::nullopt;
  } else {
    if (hours < 1 || hours > kHalfDayHours) return std::nullopt;
    hours %= kHalfDayHours;  // 12 AM is midnight, 12 PM noon
    if (half == Half::kPm) hours += kHalfDayHours;
  }
  return hours * kMinutesPerHour + minutes;
}

}  // namespace luvek

#pragma once

#include <string>

namespace luvek::win {

// On Windows wchar_t and char16_t are both UTF-16 code units: crossing between the
// pure code and the Win32 boundary is a copy, not a conversion.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::u16string ToU16(const std::wstring& text) {
  return std::u16string(text.begin(), text.end());
}
inline std::wstring ToWide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace luvek::win

#include "win/texts.h"

#include <vector>

#include "base/ui_text.h"
#include "win/text.h"

namespace luvek::win {
namespace {

constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
LANGID g_language = kEnglish;

}  // namespace

void SetTextLanguage(LANGID language) { g_language = language; }
LANGID TextLanguage() { return g_language; }

// A string table is stored in blocks of sixteen texts, block n holding the texts 16(n-1)
// to 16n-1, each a count of UTF-16 units and then the units, with no terminating NUL.
// Looking the block up by language, rather than through LoadString, takes the language
// asked for whatever the thread's own is.
std::wstring TextIn(LANGID language, UINT id) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC block = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
  if (!block) return {};
  HGLOBAL loaded = LoadResource(module, block);
  const auto* units = static_cast<const WCHAR*>(loaded ? LockResource(loaded) : nullptr);
  if (!units) return {};
  const WCHAR* end = units + SizeofResource(module, block) / sizeof(WCHAR);
  for (UINT entry = 0; units < end; ++entry) {
    const UINT length = *units++;
    if (length > static_cast<UINT>(end - units)) return {};
    if (entry == id % 16) return std::wstring(units, length);
    units += length;
  }
  return {};
}

std::wstring Text(UINT id) {
  std::wstring text = TextIn(g_language, id);
  if (text.empty() && g_language != kEnglish) text = TextIn(kEnglish, id);
  return text;
}

std::wstring Text(UINT id, std::initializer_list<std::wstring_view> values) {
  std::vector<std::u16string_view> views;
  for (std::wstring_view value : values) {
    views.emplace_back(reinterpret_cast<const char16_t*>(value.data()), value.size());
  }
  const std::u16string filled = FillIn(ToU16(Text(id)), views);
  return ToWide(filled);
}

}  // namespace luvek::win

#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "win/text_ids.h"

namespace luvek::win {

// The language of the program's texts: English (United States) until told otherwise.
void SetTextLanguage(LANGID language);
LANGID TextLanguage();

// Text `id` of the program's string tables in the chosen language, or in English where
// that language has none; empty when neither has it.
std::wstring Text(UINT id);
// The same with %1, %2, ... filled in by `values` (see FillIn).
std::wstring Text(UINT id, std::initializer_list<std::wstring_view> values);
// Text `id` in `language`, without falling back: empty when that language lacks it.
std::wstring TextIn(LANGID language, UINT id);

}  // namespace luvek::win

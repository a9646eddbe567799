#pragma once

#include <string>

namespace luvek {

// The program's folder and its themes folder below a given all-users folder
// (already ending in a backslash, or empty, which makes both relative).
std::u16string AppDataDirUnder(const std::u16string& common_app_data);
std::u16string ThemesDirUnder(const std::u16string& common_app_data);

}  // namespace luvek

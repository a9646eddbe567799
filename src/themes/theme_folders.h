#pragma once

#include <string>

namespace luvek {

// The all-users application-data folder with a trailing backslash, or empty when the
// system cannot give it. Computed afresh at every call.
std::wstring CommonAppDataDir();
// The program's folder below it, "Luvek\".
std::wstring AppDataDir();
// The themes folder, "Luvek\Themes\".
std::wstring ThemesDir();

}  // namespace luvek

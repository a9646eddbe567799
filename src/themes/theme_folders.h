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

// Creates the themes folder when it is missing, shared by every user of the machine
// (win::ForceSharedDirectories). False when it could not be created.
bool CreateThemesFolder();

}  // namespace luvek

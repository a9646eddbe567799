#pragma once

#include <string>
#include <vector>

#include "image/png_image.h"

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

// The file of a theme identifier: ThemesDir(), the identifier and ".lvkt".
std::wstring ThemeFilePath(const std::wstring& id);

// The identifiers of the entries in `folder` (ending in a backslash) whose names hold
// ".lvkt" in any letter case, in the order the directory search gives them; empty
// when the folder is missing. No file is opened.
std::vector<std::wstring> FindThemeIds(const std::wstring& folder);

// The picture of the saved theme `id`, or the built-in one when the identifier is
// "Default", names no file, or names a file that does not decode.
PngImage LoadStartupTheme(const std::wstring& id);

}  // namespace luvek

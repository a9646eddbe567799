#pragma once

#include <string>
#include <vector>

#include "image/png_image.h"

namespace luvek {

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

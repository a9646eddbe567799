#pragma once

#include <optional>
#include <string>
#include <vector>

#include "image/png_image.h"
#include "themes/theme_recipe.h"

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
// The same for a themes folder already known.
bool CreateThemesFolder(const std::wstring& folder);

// The file of a theme identifier in `folder` (a themes folder, ending in a backslash):
// the folder, the identifier and ".lvkt".
std::wstring ThemeFilePathIn(const std::wstring& folder, const std::wstring& id);
// The same in ThemesDir().
std::wstring ThemeFilePath(const std::wstring& id);

// The identifiers of the entries in `folder` (ending in a backslash) whose names hold
// ".lvkt" in any letter case, in the order the directory search gives them; empty
// when the folder is missing. No file is opened.
std::vector<std::wstring> FindThemeIds(const std::wstring& folder);

// A theme as it is shown: its picture and, for a theme made from typed text, the recipe
// it was made from.
struct Theme {
  PngImage picture;
  std::optional<ThemeRecipe> recipe;
  bool built_in = false;  // "Default": no file of the user's, nothing to edit
  std::wstring id;        // its name in the theme list
};

// What a screen reader says for the theme: the built-in reminder's sentence, a made
// theme's text (its lines joined by spaces), or else the theme's name.
std::wstring SpokenTextOf(const Theme& theme);

// The built-in theme, "Default", in the language of the program's texts: in English the
// program's own picture, in another language drawn from BuiltInRecipe (the English
// picture where it cannot be drawn).
Theme DefaultTheme();
// The built-in reminder's recipe in the language of the program's texts, in the look of
// the English picture.
ThemeRecipe BuiltInRecipe();

// The theme `id` of the themes folder `folder`, its file read once for both picture and
// recipe: the built-in theme for "Default", none when no file has that name. Throws
// (win::Error, DecodeError) when the file cannot be read or is no picture we show.
std::optional<Theme> LoadTheme(const std::wstring& folder, const std::wstring& id);

}  // namespace luvek

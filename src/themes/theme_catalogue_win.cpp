#include "themes/theme_catalogue_win.h"

#include <windows.h>

#include <algorithm>
#include <exception>

#include "base/path_names.h"
#include "themes/builtin_theme_win.h"
#include "themes/theme_names.h"
#include "themes/theme_renderer_win.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/png_loading.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {

std::wstring CommonAppDataDir() {
  return win::ToWide(WithTrailingBackslash(win::ToU16(win::CommonAppDataFolder())));
}

std::wstring AppDataDir() { return win::ToWide(AppDataDirUnder(win::ToU16(CommonAppDataDir()))); }

std::wstring ThemesDir() { return win::ToWide(ThemesDirUnder(win::ToU16(CommonAppDataDir()))); }

bool CreateThemesFolder() { return CreateThemesFolder(ThemesDir()); }

bool CreateThemesFolder(const std::wstring& folder) {
  return win::DirectoryExists(folder) || win::ForceSharedDirectories(folder);
}

std::wstring ThemeFilePathIn(const std::wstring& folder, const std::wstring& id) {
  return win::ToWide(ThemeFilePathUnder(win::ToU16(folder), win::ToU16(id)));
}

std::wstring ThemeFilePath(const std::wstring& id) { return ThemeFilePathIn(ThemesDir(), id); }

std::vector<std::wstring> FindThemeIds(const std::wstring& folder) {
  std::vector<std::wstring> ids;
  const std::wstring pattern = folder + L"*" + win::ToWide(kThemeExtension) + L"*";
  WIN32_FIND_DATAW entry{};
  win::FindHandle search(FindFirstFileW(pattern.c_str(), &entry));
  if (!search) return ids;
  do {
    if (IsListedThemeEntry(entry.dwFileAttributes)) {
      ids.push_back(win::ToWide(ThemeIdFromFileName(win::ToU16(entry.cFileName))));
    }
  } while (FindNextFileW(search.Get(), &entry));
  return ids;
}

// The families the built-in reminder is drawn in, the first one installed: Windows has
// Segoe UI from Vista on; the others stand in elsewhere.
constexpr const char16_t* kBuiltInFonts[] = {u"Segoe UI", u"DejaVu Sans", u"Arial", u"Tahoma"};

ThemeRecipe BuiltInRecipe() {
  ThemeRecipe recipe;
  recipe.text = win::ToU16(win::Text(IDS_BUILTIN_REMINDER_LINES));
  recipe.font_family = kBuiltInFonts[0];
  recipe.size_points = 14;
  recipe.bold = true;
  recipe.outline_width = 2;
  recipe.shadow = false;
  try {
    const std::vector<std::wstring> installed = InstalledFontFamilies();
    for (const char16_t* family : kBuiltInFonts) {
      if (std::find(installed.begin(), installed.end(), win::ToWide(family)) == installed.end())
        continue;
      recipe.font_family = family;
      break;
    }
  } catch (const std::exception&) {
    // GDI+ cannot list them: the first, which the drawing will then refuse.
  }
  return recipe;
}

std::wstring SpokenTextOf(const Theme& theme) {
  if (theme.built_in) return win::Text(IDS_BUILTIN_REMINDER_TEXT);
  if (!theme.recipe) return theme.id;
  std::wstring text = win::ToWide(theme.recipe->text);
  std::replace(text.begin(), text.end(), L'\n', L' ');
  return text;
}

Theme DefaultTheme() {
  Theme theme;
  theme.built_in = true;
  theme.id = win::ToWide(kDefaultThemeId);
  if (PRIMARYLANGID(win::TextLanguage()) != LANG_ENGLISH) {
    try {
      const ThemeRecipe recipe = BuiltInRecipe();
      const RenderedTheme drawn = RenderRecipe(recipe, 1.0);
      if (!drawn.Empty()) {
        theme.picture = ToPngImage(drawn);
        theme.recipe = recipe;
        return theme;
      }
    } catch (const std::exception&) {
      // No GDI+ or no font: the English picture rather than none.
    }
  }
  LoadBuiltInTheme(theme.picture);
  return theme;
}

std::optional<Theme> LoadTheme(const std::wstring& folder, const std::wstring& id) {
  if (id == win::ToWide(kDefaultThemeId)) return DefaultTheme();
  const std::wstring path = ThemeFilePathIn(folder, id);
  if (!win::FileExists(path)) return std::nullopt;
  const std::vector<std::uint8_t> file = ReadPngFile(path);
  return Theme{DecodePng(file, path), RecipeInThemeFile(file), false, id};
}

}  // namespace luvek

#include "themes/theme_catalogue_win.h"

#include <windows.h>

#include <exception>

#include "base/path_names.h"
#include "themes/builtin_theme_win.h"
#include "themes/theme_names.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/png_loading.h"
#include "win/text.h"

namespace luvek {

std::wstring CommonAppDataDir() {
  return win::ToWide(WithTrailingBackslash(win::ToU16(win::CommonAppDataFolder())));
}

std::wstring AppDataDir() { return win::ToWide(AppDataDirUnder(win::ToU16(CommonAppDataDir()))); }

std::wstring ThemesDir() { return win::ToWide(ThemesDirUnder(win::ToU16(CommonAppDataDir()))); }

bool CreateThemesFolder() {
  const std::wstring themes = ThemesDir();
  return win::DirectoryExists(themes) || win::ForceSharedDirectories(themes);
}

std::wstring ThemeFilePath(const std::wstring& id) {
  return win::ToWide(ThemeFilePathUnder(win::ToU16(ThemesDir()), win::ToU16(id)));
}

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

PngImage LoadStartupTheme(const std::wstring& id) {
  try {
    const std::wstring path = ThemeFilePath(id);
    if (id != win::ToWide(kDefaultThemeId) && win::FileExists(path)) return LoadPngFromFile(path);
  } catch (const std::exception&) {
    // A theme that cannot be read or decoded falls back to the built-in one.
  }
  PngImage picture;
  LoadBuiltInTheme(picture);
  return picture;
}

}  // namespace luvek

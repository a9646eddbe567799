/*
 * Joins the system's all-users folder to the fixed folder names from theme_paths, converting
 * between wide strings and UTF-16 around each step.
 */
#include "themes/theme_folders.h"

#include "base/path_names.h"
#include "themes/theme_paths.h"
#include "win/files.h"
#include "win/text.h"

namespace luvek {

std::wstring CommonAppDataDir() {
  return win::ToWide(WithTrailingBackslash(win::ToU16(win::CommonAppDataFolder())));
}

std::wstring AppDataDir() { return win::ToWide(AppDataDirUnder(win::ToU16(CommonAppDataDir()))); }

std::wstring ThemesDir() { return win::ToWide(ThemesDirUnder(win::ToU16(CommonAppDataDir()))); }

bool CreateThemesFolder() {
  const std::wstring themes = ThemesDir();
  // An existing folder counts as success and skips the creating call.
  return win::DirectoryExists(themes) || win::ForceSharedDirectories(themes);
}

}  // namespace luvek

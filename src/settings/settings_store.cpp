#include "settings/settings_store.h"

#include <windows.h>

#include "settings/reg_rw.h"
#include "win/error.h"

namespace luvek {

Settings AppSettings;

namespace {

// The running executable's full path, however long: the buffer grows until the path
// fits, since a path cut at MAX_PATH would start some other program or none.
std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) win::ThrowSystemError(L"Cannot find the program's own path", GetLastError());
    // A path that filled the buffer may have been cut (older systems do not even say so).
    if (length < size) {
      path.resize(length);
      return path;
    }
    if (size >= (1u << 20)) throw win::Error(L"The program's own path is too long");
    path.resize(size * 2);
  }
}

}  // namespace

std::wstring RunEntryForProgram() { return L"\"" + ProgramPath() + L"\""; }

void LoadSettings() {
  tmyregistry registry(HKEY_CURRENT_USER);
  if (!registry.OpenKey(kSettingsKey, true)) return;
  AppSettings.status = registry.readstringdef(kStatusValue, L"0");
  AppSettings.opacity = registry.readstringdef(kOpacityValue, L"255");
  AppSettings.clickthrough = registry.readbooldef(kClickThroughValue, true);
  AppSettings.startwithwindows = registry.readbooldef(kStartWithWindowsValue, true);
  AppSettings.themeid = registry.readstringdef(kThemeIdValue, L"Default");
  AppSettings.alignment = registry.readstringdef(kAlignmentValue, L"br");
  AppSettings.showsplash = registry.readbooldef(kShowSplashValue, true);
}

void NormalizeSettingFlags() {
  // Nothing to do: bool flags cannot hold anything but 0 or 1 (see the header).
}

void InitSettings() {
  LoadSettings();
  NormalizeSettingFlags();
}

void SaveSettings() {
  tmyregistry registry(HKEY_CURRENT_USER);
  if (registry.OpenKey(kSettingsKey, true)) {
    registry.WriteString(kStatusValue, AppSettings.status);
    registry.WriteString(kThemeIdValue, AppSettings.themeid);
    registry.WriteString(kAlignmentValue, AppSettings.alignment);
    registry.WriteString(kOpacityValue, AppSettings.opacity);
    registry.WriteBool(kClickThroughValue, AppSettings.clickthrough);
    registry.WriteBool(kStartWithWindowsValue, AppSettings.startwithwindows);
    registry.WriteBool(kShowSplashValue, AppSettings.showsplash);
    registry.CloseKey();
  }
  // The Run entry follows the setting even when the settings themselves had nowhere
  // to go, so "start with Windows" never silently stays the opposite of the box.
  if (registry.OpenKey(kRunKey, true)) {
    if (AppSettings.startwithwindows) {
      registry.WriteString(kRunValueName, RunEntryForProgram());
    } else {
      registry.DeleteValue(kRunValueName);
    }
    registry.CloseKey();
  }
}

}  // namespace luvek

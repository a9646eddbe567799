#include "settings/settings_store.h"

#include <windows.h>

#include "settings/reg_rw.h"
#include "win/error.h"
#include "win/files.h"

namespace luvek {

Settings AppSettings;

std::wstring RunEntryForProgram() { return L"\"" + win::ProgramPath() + L"\""; }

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

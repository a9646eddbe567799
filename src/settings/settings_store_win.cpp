#include "settings/settings_store_win.h"

#include <windows.h>

#include "win/registry_key.h"
#include "win/error.h"
#include "win/files.h"

namespace luvek {

std::wstring RunEntryForProgram() { return L"\"" + win::ProgramPath() + L"\""; }

void LoadSettings(Settings& settings) {
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (!registry.OpenKey(kSettingsKey, true)) return;
  settings.status = registry.ReadString(kStatusValue, L"0");
  settings.opacity = registry.ReadString(kOpacityValue, L"255");
  settings.clickthrough = registry.ReadBool(kClickThroughValue, true);
  settings.startwithwindows = registry.ReadBool(kStartWithWindowsValue, true);
  settings.themeid = registry.ReadString(kThemeIdValue, L"Default");
  settings.alignment = registry.ReadString(kAlignmentValue, L"br");
  settings.showsplash = registry.ReadBool(kShowSplashValue, true);
  settings.position = registry.ReadString(kPositionValue, L"");
  settings.fadeundercursor = registry.ReadBool(kFadeUnderCursorValue, true);
  settings.outoftheway = registry.ReadBool(kOutOfTheWayValue, true);
  settings.hiddenfromcapture = registry.ReadBool(kPrivateValue, false);
  settings.schedule = registry.ReadString(kScheduleValue, L"always");
}

void SaveSettings(const Settings& settings) {
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (registry.OpenKey(kSettingsKey, true)) {
    registry.WriteString(kStatusValue, settings.status);
    registry.WriteString(kThemeIdValue, settings.themeid);
    registry.WriteString(kAlignmentValue, settings.alignment);
    registry.WriteString(kOpacityValue, settings.opacity);
    registry.WriteBool(kClickThroughValue, settings.clickthrough);
    registry.WriteBool(kStartWithWindowsValue, settings.startwithwindows);
    registry.WriteBool(kShowSplashValue, settings.showsplash);
    if (!settings.position.empty()) registry.WriteString(kPositionValue, settings.position);
    registry.WriteBool(kFadeUnderCursorValue, settings.fadeundercursor);
    registry.WriteBool(kOutOfTheWayValue, settings.outoftheway);
    registry.WriteBool(kPrivateValue, settings.hiddenfromcapture);
    registry.WriteString(kScheduleValue, settings.schedule);
    registry.CloseKey();
  }
  // The Run entry follows the setting even when the settings themselves had nowhere
  // to go, so "start with Windows" never silently stays the opposite of the box.
  if (registry.OpenKey(kRunKey, true)) {
    if (settings.startwithwindows) {
      registry.WriteString(kRunValueName, RunEntryForProgram());
    } else {
      registry.DeleteValue(kRunValueName);
    }
    registry.CloseKey();
  }
}

}  // namespace luvek

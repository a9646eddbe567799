#include "settings/settings_store_win.h"

#include <windows.h>

#include "settings/settings_rules.h"
#include "win/registry_key.h"
#include "win/text.h"
#include "win/error.h"
#include "win/files.h"

namespace luvek {

std::wstring RunEntryForProgram() { return L"\"" + win::ProgramPath() + L"\""; }

void LoadSettings(Settings& settings) {
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (!registry.OpenKey(kSettingsKey, true)) return;
  const auto text = [&](const wchar_t* name, const wchar_t* missing) {
    return win::ToU16(registry.ReadString(name, missing));
  };
  settings.status = registry.ReadString(kStatusValue, L"0");
  settings.opacity = OpacityFromText(text(kOpacityValue, L"255"));
  settings.click_through = registry.ReadBool(kClickThroughValue, true);
  settings.start_with_windows = registry.ReadBool(kStartWithWindowsValue, true);
  settings.theme_id = registry.ReadString(kThemeIdValue, L"Default");
  settings.alignment = AlignmentFromText(text(kAlignmentValue, L"br"));
  settings.show_splash = registry.ReadBool(kShowSplashValue, true);
  settings.place = PlaceFromText(text(kPositionValue, L""));
  BehaviourChoices& behaviour = settings.behaviour;
  behaviour.fade_under_cursor = registry.ReadBool(kFadeUnderCursorValue, true);
  behaviour.out_of_the_way = registry.ReadBool(kOutOfTheWayValue, true);
  behaviour.hidden_from_capture = registry.ReadBool(kPrivateValue, false);
  // A stored schedule that cannot be read is "always", until the user sets another.
  behaviour.schedule = ScheduleFromText(text(kScheduleValue, L"always")).value_or(ReminderSchedule{});
}

void SaveSettings(const Settings& settings) {
  win::RegistryKey registry(HKEY_CURRENT_USER);
  if (registry.OpenKey(kSettingsKey, true)) {
    registry.WriteString(kStatusValue, settings.status);
    registry.WriteString(kThemeIdValue, settings.theme_id);
    registry.WriteString(kAlignmentValue, win::ToWide(AlignmentToText(settings.alignment)));
    registry.WriteString(kOpacityValue, win::ToWide(OpacityToText(settings.opacity)));
    registry.WriteBool(kClickThroughValue, settings.click_through);
    registry.WriteBool(kStartWithWindowsValue, settings.start_with_windows);
    registry.WriteBool(kShowSplashValue, settings.show_splash);
    if (settings.place) registry.WriteString(kPositionValue, win::ToWide(PlaceToText(*settings.place)));
    const BehaviourChoices& behaviour = settings.behaviour;
    registry.WriteBool(kFadeUnderCursorValue, behaviour.fade_under_cursor);
    registry.WriteBool(kOutOfTheWayValue, behaviour.out_of_the_way);
    registry.WriteBool(kPrivateValue, behaviour.hidden_from_capture);
    registry.WriteString(kScheduleValue, win::ToWide(ScheduleToText(behaviour.schedule)));
    registry.CloseKey();
  }
  // The Run entry follows the setting even when the settings themselves had nowhere
  // to go, so "start with Windows" never silently stays the opposite of the box.
  if (registry.OpenKey(kRunKey, true)) {
    if (settings.start_with_windows) {
      registry.WriteString(kRunValueName, RunEntryForProgram());
    } else {
      registry.DeleteValue(kRunValueName);
    }
    registry.CloseKey();
  }
}

}  // namespace luvek

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/settings_window.h"
#include "ui/theme_maker_window.h"

namespace luvek::test {

// A listener that hears nothing: for tests of what the windows show, not of what they
// report.
class NoEvents : public SettingsEvents, public ThemeMakerEvents {
 public:
  void OnReminderSelected(std::size_t) override {}
  void OnAddReminderRequested() override {}
  void OnRemoveReminderRequested(std::size_t) override {}
  void OnReminderRenamed(std::size_t, const std::wstring&) override {}
  void OnReminderEnabledChanged(std::size_t, bool) override {}
  void OnReminderMonitorChosen(std::size_t, const MonitorChoice&) override {}
  void OnTextsChanged(const std::vector<std::wstring>&) override {}
  void OnTextOrderChanged(TextOrder) override {}
  void OnOpacityChanged(int) override {}
  void OnClickThroughChanged(bool) override {}
  void OnStartWithWindowsChanged(bool) override {}
  void OnShowSplashChanged(bool) override {}
  void OnLanguageChosen(LanguageChoice) override {}
  void OnPlacementChosen(Alignment) override {}
  void OnThemeChosen(const std::wstring&) override {}
  void OnBehaviourChanged(const BehaviourChoices&) override {}
  void OnScheduleChanged(const ReminderSchedule&) override {}
  void OnSnoozeLengthChosen(int) override {}
  void OnCatchUpChanged(bool) override {}
  void OnThemeListOpening() override {}
  void OnHotkeyChosen(HotkeyCommand, Hotkey) override {}
  void OnSoundFileChosen(const std::wstring&) override {}
  void OnNewThemeRequested() override {}
  void OnEditThemeRequested(const std::wstring&) override {}
  void OnHistoryShown() override {}
  void OnExportHistoryRequested(const std::wstring&) override {}
  void OnClearHistoryRequested() override {}
  void OnClosedToTray() override {}
  void OnCloseRequested() override {}
  void OnSessionEnding() override {}
  bool OnSaveTheme(const ThemeRecipe&, const std::wstring&) override { return false; }
};

}  // namespace luvek::test

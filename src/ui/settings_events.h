#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace luvek {

// What the user did in the settings window, with the value the user chose. The window
// itself changes nothing but its own controls; whoever listens acts on the change and
// keeps the value.
class SettingsEvents {
 public:
  // The Reminders page; `index` is the reminder's place in Settings::reminders.
  virtual void OnReminderSelected(std::size_t index) = 0;
  virtual void OnAddReminderRequested() = 0;
  // "Remove...": whoever listens asks the user before removing it.
  virtual void OnRemoveReminderRequested(std::size_t index) = 0;
  // "Rename": a name that keeps IsValidReminderName, without the spaces at its ends.
  virtual void OnReminderRenamed(std::size_t index, const std::wstring& name) = 0;
  virtual void OnReminderEnabledChanged(std::size_t index, bool enabled) = 0;
  virtual void OnReminderMonitorChosen(std::size_t index, const MonitorChoice& monitor) = 0;
  // "Programs...": the rule for the program in front the user chose with OK.
  virtual void OnProgramRuleChosen(std::size_t /*index*/, const ProgramRule& /*rule*/) {}
  // The shown reminder's texts, in their order, after "Add text" or "Remove text".
  virtual void OnTextsChanged(const std::vector<std::wstring>& texts) = 0;
  virtual void OnTextOrderChanged(TextOrder order) = 0;
  virtual void OnOpacityChanged(int opacity) = 0;
  virtual void OnClickThroughChanged(bool click_through) = 0;
  virtual void OnStartWithWindowsChanged(bool start) = 0;
  virtual void OnShowSplashChanged(bool show) = 0;
  // The language of the texts, which the windows take when they open again.
  virtual void OnLanguageChosen(LanguageChoice choice) = 0;
  virtual void OnPlacementChosen(Alignment alignment) = 0;
  virtual void OnThemeChosen(const std::wstring& id) = 0;
  // A choice of the Behaviour page that holds for all reminders: all of them as they
  // are now.
  virtual void OnBehaviourChanged(const BehaviourChoices& choices) = 0;
  // The schedule of the reminder shown.
  virtual void OnScheduleChanged(const ReminderSchedule& schedule) = 0;
  // How long Snooze hides the shown reminder: one of kSnoozeMinutes.
  virtual void OnSnoozeLengthChosen(int minutes) = 0;
  // Whether a showing of the shown reminder held back while the user works is shown once
  // the hold ends.
  virtual void OnCatchUpChanged(bool catch_up) = 0;
  virtual void OnThemeListOpening() = 0;
  // The Keys page: a command's new key (empty: none).
  virtual void OnHotkeyChosen(HotkeyCommand command, Hotkey hotkey) = 0;
  // A sound file the user picked for the reminders' sound.
  virtual void OnSoundFileChosen(const std::wstring& path) = 0;
  // "New..." and "Edit..." beside the theme list; `id` is the selected theme.
  virtual void OnNewThemeRequested() = 0;
  virtual void OnEditThemeRequested(const std::wstring& id) = 0;
  // The History page came in sight: it wants the history as it is now (ShowHistory).
  virtual void OnHistoryShown() = 0;
  // "Export...": the history's rows go as CSV to `path`, which the user chose.
  virtual void OnExportHistoryRequested(const std::wstring& path) = 0;
  // "Clear history...": whoever listens asks the user before clearing it.
  virtual void OnClearHistoryRequested() = 0;
  // The close button: the window goes back to the tray.
  virtual void OnClosedToTray() = 0;
  // A close request that is not the user's button (Alt+F4 goes through the button), or
  // the Restart Manager ending the program for an update.
  virtual void OnCloseRequested() = 0;
  // Log-off or shut-down: the process ends without a close.
  virtual void OnSessionEnding() = 0;

 protected:
  ~SettingsEvents() = default;
};

}  // namespace luvek

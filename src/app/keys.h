#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "app/reminder_screen.h"
#include "settings/settings.h"
#include "ui/settings_window.h"
#include "win/global_hotkey.h"

namespace luvek {

// The identifiers of the hotkeys' registrations, by HotkeyCommand from this one.
inline constexpr int kFirstHotkeyId = 1;

// Keys that work in every program: registered as the settings keep them, with a note
// for the Keys page that says why one does not work.
class Keys {
 public:
  Keys(HWND window, Settings& settings);

  // Registers every key of the settings; the notes go to `window`.
  void RegisterAll(SettingsWindow& window);
  // The notes again, on a window made anew.
  void ShowNotesOn(SettingsWindow& window) const;
  // The user chose `hotkey` for `command`; true when the field must show again the key
  // that works.
  bool OnChosen(HotkeyCommand command, Hotkey hotkey, SettingsWindow& window);
  // The command of a WM_HOTKEY's identifier.
  static std::optional<HotkeyCommand> CommandOf(int id);

 private:
  HWND window_;
  Settings& settings_;
  // By HotkeyCommand.
  std::unique_ptr<win::GlobalHotkey> hotkeys_[kHotkeyCommands];
  std::wstring notes_[kHotkeyCommands];
};

// False, after telling the user, for a file Windows could not play.
bool AcceptSoundFile(const std::wstring& path);
// The user hears a sound as it is chosen.
void PlaySoundIfChosenNow(const BehaviourChoices& before, const BehaviourChoices& now);
// One sound for every reminder that came on the screen at this moment.
void SoundForScheduledShowings(const ReminderScreen& screen, const BehaviourChoices& rules);

}  // namespace luvek

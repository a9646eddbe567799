#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/reminder_screen.h"
#include "app/watch.h"
#include "reminding/reminder_schedule.h"
#include "settings/reminder_rules.h"
#include "settings/settings.h"
#include "win/handles.h"
#include "win/tray_icon.h"

namespace luvek {

// Runs only while the shell has not taken the tray icon (see win::TrayIcon).
inline constexpr UINT_PTR kTrayRetryTimer = 2;
// The tray icon's notifications reach the application window as this message, with the
// event in lparam's low word and a place in wparam (see win::TrayIcon).
inline constexpr UINT kTrayCallback = WM_APP + 1;
inline constexpr UINT kTrayIconId = 1;

// Tray menu commands; they also arrive as WM_COMMAND at the application window.
enum TrayCommand : UINT {
  kMenuAppSettings = 1,
  kMenuDownloadThemes,
  kMenuExit,
  kMenuMakeTheme,
  kMenuClickThrough,  // a check item: the overlay lets clicks through
  kMenuHideOrShowReminder,
  kMenuShowReminderNow,  // one showing of a scheduled or hidden reminder
  kMenuResume,
  kMenuPause = 50,          // and up, by PauseChoice: "Pause reminders" and its lengths
  kMenuOpenReminder = 100,  // and up: the settings window showing that reminder
  // Answers to one reminder's showing, from the tray's menu or the overlay's: by reminder,
  // and for Snooze then by its length's place in kSnoozeMinutes.
  kMenuReminderDone = 200,
  kMenuReminderPause = 300,  // "Pause this reminder"
  kMenuReminderSnooze = 400,
  kMenuReminderCommandsEnd =
      kMenuReminderSnooze + static_cast<UINT>(kMaxReminders * kSnoozeMinutes.size()),
};
static_assert(kMenuOpenReminder + kMaxReminders <= kMenuReminderDone &&
                  kMenuReminderDone + kMaxReminders <= kMenuReminderPause &&
                  kMenuReminderPause + kMaxReminders <= kMenuReminderSnooze,
              "each reminder's commands stay in their block");

// What one of the answering commands asks of which reminder.
struct ReminderCommand {
  enum class Kind { kDone, kSnooze, kPause };
  Kind kind = Kind::kDone;
  std::size_t reminder = 0;
  int snooze_minutes = 0;  // for kSnooze: one of kSnoozeMinutes
};
std::optional<ReminderCommand> ReminderCommandOf(UINT command);
// "Snooze for `minutes` minutes" for `reminder`; `minutes` is one of kSnoozeMinutes.
UINT SnoozeCommand(std::size_t reminder, int minutes);

// The program's own icon, from its resources.
HICON ProgramIcon();

// Whether every enabled reminder lets clicks through (the tray's check item).
bool AllClickThrough(const Settings& settings);

// The tray icon, its menu and its look: dimmed while paused, and a tooltip that says
// why nothing shows or when the next reminder does. What the user chooses in it comes
// back to the caller as a TrayCommand, to be carried out once the menu has gone.
class Tray {
 public:
  Tray(HWND window, const Settings& settings, const ReminderScreen& screen, const Watch& watch);

  void Show() { icon_.Show(); }
  void Hide() { icon_.Hide(); }
  // The shell started again (the taskbar was made anew).
  void Restore() { icon_.Restore(); }
  void OnRetryTimer() { icon_.OnRetryTimer(); }
  // A notification of the icon (kTrayCallback), with the place of the mouse or the icon:
  // the command the user chose, 0 for none.
  UINT OnEvent(UINT event, POINT at);
  void UpdateLook();
  std::wstring Tooltip() const { return icon_.Tooltip(); }
  bool LooksPaused() const { return shows_paused_; }

 private:
  UINT ShowMenu(POINT at);
  // Done and Snooze for a reminder on the screen, in `menu`.
  void AppendAnswers(HMENU menu, std::size_t reminder) const;
  bool Answerable(std::size_t reminder) const;

  HWND window_;
  const Settings& settings_;
  const ReminderScreen& screen_;
  const Watch& watch_;
  // Before the icon that may show it, so that it outlives it.
  win::IconHandle paused_icon_;
  win::TrayIcon icon_;
  bool shows_paused_ = false;
};

}  // namespace luvek

#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/reminder_screen.h"
#include "app/watch.h"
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
};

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

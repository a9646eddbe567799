#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace luvek::win {

// One icon in the notification area, with the behaviour of its version 4. Its
// notifications arrive at the owner window as `callback_message`, with the event
// (NIN_SELECT for a click or NIN_KEYSELECT for Enter or Space on the icon, WM_CONTEXTMENU
// for a right click, Shift+F10 or the menu key, mouse messages) in the low word of
// lparam and the place to open a menu at in wparam (GET_X_LPARAM, GET_Y_LPARAM); the
// owner forwards the registered "TaskbarCreated" message to Restore() so the icon
// comes back after the shell restarts.
//
// At sign-in the taskbar may not be ready for the first add, and no "TaskbarCreated"
// follows a failed one: the icon then tries again on the owner's timer `retry_timer`
// every kTrayAddRetryMs for about a minute, the owner forwarding that timer's WM_TIMER
// to OnRetryTimer().
class TrayIcon {
 public:
  TrayIcon(HWND owner, UINT id, UINT callback_message, HICON icon, std::wstring tooltip,
           UINT_PTR retry_timer);
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon();

  void Show();
  void Hide();
  // Whether the icon should be in the notification area (it may not be there yet).
  bool Visible() const { return visible_; }
  // Whether the shell took the icon.
  bool Added() const { return added_; }
  // Shows another icon or tooltip (cut to the shell's 127 units); the icon must live as
  // long as it is shown.
  void Change(HICON icon, std::wstring tooltip);
  const std::wstring& Tooltip() const { return tooltip_; }
  // Adds the icon again when it should be visible.
  void Restore();
  // Gives the keyboard back to the notification area, after a menu the user left with
  // Esc.
  void ReturnFocus();

  // One more try at adding an icon the shell refused; the last gives up.
  void OnRetryTimer();

  // The message the shell broadcasts when the taskbar is created anew.
  static UINT TaskbarCreatedMessage();

 private:
  NOTIFYICONDATAW Data() const;
  bool Add();
  // Adds the icon, or starts the tries again when the shell refuses it.
  void AddOrRetry();
  void StopRetrying();

  HWND owner_;
  UINT id_;
  UINT callback_message_;
  HICON icon_;
  std::wstring tooltip_;
  UINT_PTR retry_timer_;
  bool visible_ = false;
  bool added_ = false;
  // The shell answered an add with ERROR_TIMEOUT: the icon may be there after all.
  bool add_may_have_landed_ = false;
  int tries_left_ = 0;
};

inline constexpr UINT kTrayAddRetryMs = 4000;
// About a minute of tries after the first.
inline constexpr int kTrayAddRetries = 15;

}  // namespace luvek::win

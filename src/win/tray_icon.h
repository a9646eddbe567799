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
class TrayIcon {
 public:
  TrayIcon(HWND owner, UINT id, UINT callback_message, HICON icon, std::wstring tooltip);
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon();

  void Show();
  void Hide();
  bool Visible() const { return visible_; }
  // Shows another icon or tooltip (cut to the shell's 127 units); the icon must live as
  // long as it is shown.
  void Change(HICON icon, std::wstring tooltip);
  const std::wstring& Tooltip() const { return tooltip_; }
  // Adds the icon again when it should be visible.
  void Restore();
  // Gives the keyboard back to the notification area, after a menu the user left with
  // Esc.
  void ReturnFocus();

  // The message the shell broadcasts when the taskbar is created anew.
  static UINT TaskbarCreatedMessage();

 private:
  NOTIFYICONDATAW Data() const;
  void Add();

  HWND owner_;
  UINT id_;
  UINT callback_message_;
  HICON icon_;
  std::wstring tooltip_;
  bool visible_ = false;
};

}  // namespace luvek::win

#include "win/tray_icon.h"

#include <shellapi.h>

#include <cwchar>
#include <utility>

namespace luvek::win {

TrayIcon::TrayIcon(HWND owner, UINT id, UINT callback_message, HICON icon, std::wstring tooltip,
                   UINT_PTR retry_timer)
    : owner_(owner),
      id_(id),
      callback_message_(callback_message),
      icon_(icon),
      tooltip_(std::move(tooltip)),
      retry_timer_(retry_timer) {}

TrayIcon::~TrayIcon() { Hide(); }

NOTIFYICONDATAW TrayIcon::Data() const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = owner_;
  data.uID = id_;
  // The standard tooltip, which the notification area's version 4 shows only when asked.
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
  data.uCallbackMessage = callback_message_;
  data.hIcon = icon_;
  wcsncpy(data.szTip, tooltip_.c_str(), ARRAYSIZE(data.szTip) - 1);
  return data;
}

// Version 4 of the notification area's behaviour, which a new icon must ask for each
// time it is added: the icon answers the keyboard (NIN_KEYSELECT, and WM_CONTEXTMENU
// with the icon's place), a click is NIN_SELECT, and every notification carries its
// event in lparam's low word and the place in wparam. A shell too busy to answer in
// time reports ERROR_TIMEOUT although the add may have gone through: the next try
// then modifies first, as adding an icon that is there fails.
bool TrayIcon::Add() {
  NOTIFYICONDATAW data = Data();
  bool added = add_may_have_landed_ && Shell_NotifyIconW(NIM_MODIFY, &data);
  if (!added) {
    added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    add_may_have_landed_ = !added && GetLastError() == ERROR_TIMEOUT;
  }
  if (!added) return false;
  add_may_have_landed_ = false;
  data.uVersion = NOTIFYICON_VERSION_4;
  Shell_NotifyIconW(NIM_SETVERSION, &data);
  return true;
}

void TrayIcon::AddOrRetry() {
  added_ = Add();
  if (added_) {
    StopRetrying();
  } else if (tries_left_ == 0) {
    tries_left_ = kTrayAddRetries;
    SetTimer(owner_, retry_timer_, kTrayAddRetryMs, nullptr);
  }
}

void TrayIcon::StopRetrying() {
  if (tries_left_ == 0) return;
  tries_left_ = 0;
  KillTimer(owner_, retry_timer_);
}

void TrayIcon::OnRetryTimer() {
  if (tries_left_ == 0) return;
  if (--tries_left_ == 0) KillTimer(owner_, retry_timer_);
  if (!visible_) return;
  added_ = Add();
  if (added_) StopRetrying();
}

void TrayIcon::Show() {
  if (visible_) return;
  visible_ = true;
  AddOrRetry();
}

void TrayIcon::ReturnFocus() {
  if (!added_) return;
  NOTIFYICONDATAW data = Data();
  Shell_NotifyIconW(NIM_SETFOCUS, &data);
}

void TrayIcon::Hide() {
  if (!visible_) return;
  StopRetrying();
  NOTIFYICONDATAW data = Data();
  if (added_ || add_may_have_landed_) Shell_NotifyIconW(NIM_DELETE, &data);
  visible_ = false;
  added_ = false;
  add_may_have_landed_ = false;
}

void TrayIcon::Change(HICON icon, std::wstring tooltip) {
  if (icon == icon_ && tooltip == tooltip_) return;
  icon_ = icon;
  tooltip_ = std::move(tooltip);
  if (!added_) return;  // a later add shows them
  NOTIFYICONDATAW data = Data();
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

// After a restart of the shell its notification area is empty, whatever was added.
void TrayIcon::Restore() {
  if (!visible_) return;
  added_ = false;
  add_may_have_landed_ = false;
  AddOrRetry();
}

UINT TrayIcon::TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

}  // namespace luvek::win

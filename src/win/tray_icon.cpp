#include "win/tray_icon.h"

#include <shellapi.h>

#include <cwchar>
#include <utility>

namespace luvek::win {

TrayIcon::TrayIcon(HWND owner, UINT id, UINT callback_message, HICON icon, std::wstring tooltip)
    : owner_(owner), id_(id), callback_message_(callback_message), icon_(icon),
      tooltip_(std::move(tooltip)) {}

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
// event in lparam's low word and the place in wparam.
void TrayIcon::Add() {
  NOTIFYICONDATAW data = Data();
  Shell_NotifyIconW(NIM_ADD, &data);
  data.uVersion = NOTIFYICON_VERSION_4;
  Shell_NotifyIconW(NIM_SETVERSION, &data);
}

void TrayIcon::Show() {
  if (visible_) return;
  Add();
  visible_ = true;
}

void TrayIcon::ReturnFocus() {
  if (!visible_) return;
  NOTIFYICONDATAW data = Data();
  Shell_NotifyIconW(NIM_SETFOCUS, &data);
}

void TrayIcon::Hide() {
  if (!visible_) return;
  NOTIFYICONDATAW data = Data();
  Shell_NotifyIconW(NIM_DELETE, &data);
  visible_ = false;
}

void TrayIcon::Change(HICON icon, std::wstring tooltip) {
  if (icon == icon_ && tooltip == tooltip_) return;
  icon_ = icon;
  tooltip_ = std::move(tooltip);
  if (!visible_) return;
  NOTIFYICONDATAW data = Data();
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TrayIcon::Restore() {
  if (visible_) Add();
}

UINT TrayIcon::TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

}  // namespace luvek::win

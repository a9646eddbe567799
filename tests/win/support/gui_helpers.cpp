#include "gui_helpers.h"

#include <commctrl.h>
#include <oleacc.h>

#include "settings/settings_store_win.h"
#include "ui/settings_window.h"
#include "win/com.h"
#include "win/handles.h"

namespace luvek::test {

void ClearStoredSettings() {
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
  win::RegKey run;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, run.Put()) == ERROR_SUCCESS) {
    RegDeleteValueW(run.Get(), kRunValueName);
  }
}

void StoreText(const wchar_t* name, const std::wstring& text) {
  win::RegKey key;
  RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(),
                  nullptr);
  RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void StoreNumber(const wchar_t* name, DWORD number) {
  win::RegKey key;
  RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(),
                  nullptr);
  RegSetValueExW(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                 sizeof(number));
}

// The stored value as text ("REG_DWORD 1" for numbers), or "missing".
std::wstring Stored(const wchar_t* key_path, const wchar_t* name) {
  win::RegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key_path, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) {
    return L"missing";
  }
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return L"missing";
  }
  std::vector<BYTE> data(size + 2);
  RegQueryValueExW(key.Get(), name, nullptr, &type, data.data(), &size);
  if (type == REG_DWORD)
    return L"REG_DWORD " + std::to_wstring(*reinterpret_cast<DWORD*>(data.data()));
  return reinterpret_cast<const wchar_t*>(data.data());
}

std::wstring Stored(const wchar_t* name) { return Stored(kSettingsKey, name); }

void Start(RunningLuvek& luvek) {
  luvek.overlay = WaitForWindow(luvek.process.Id(), nullptr, L"Luvek Mark", kStartTimeoutMs);
  luvek.settings = WaitForSettingsWindow(luvek.process.Id(), 5000);
}

HWND WaitForSettingsWindow(DWORD process_id, DWORD timeout_ms) {
  HWND settings = WaitForWindow(process_id, kSettingsClassName, nullptr, timeout_ms);
  if (!settings) return nullptr;
  // Its pages follow a moment after the overlay, all made and filled in one message, and
  // a message sent to the window is answered only after it.
  for (int waited = 0; !FindControl(settings, kPages) && waited < 5000; waited += 10) Sleep(10);
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(settings, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
  return settings;
}

HWND FindControl(HWND form, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      form,
      [](HWND child, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (GetDlgCtrlID(child) != s->id) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void ChoosePage(HWND settings, SettingsPage page) {
  // Without TCS_BUTTONS the tab with the focus is the one selected, and moving the
  // focus sends the window TCN_SELCHANGE; no pointer crosses to the other process.
  SendMessageW(FindControl(settings, kPages), TCM_SETCURFOCUS, static_cast<WPARAM>(page), 0);
}

int OpacityShown(HWND settings) {
  return static_cast<int>(SendMessageW(FindControl(settings, kOpacityTracker), TBM_GETPOS, 0, 0));
}

bool Ticked(HWND settings, int id) {
  return SendMessageW(FindControl(settings, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Click(HWND settings, int id) { SendMessageW(FindControl(settings, id), BM_CLICK, 0, 0); }

void Send(std::vector<INPUT> inputs) {
  for (INPUT& in : inputs) {
    SendInput(1, &in, sizeof(INPUT));
    Sleep(60);
  }
}

INPUT Key(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

void Press(WORD vk, int times) {
  for (int i = 0; i < times; ++i) Send({Key(vk), Key(vk, true)});
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// Presses Tab (or Shift+Tab) until `target` holds the keyboard, as a user would.
bool TabTo(HWND form, HWND target, bool backwards) {
  // Keys go to the foreground window; windows of earlier tests may still hold it.
  for (int i = 0; i < 20 && GetForegroundWindow() != form; ++i) {
    SetForegroundWindow(form);
    PumpMessages(100);
  }
  for (int i = 0; i < 12 && FocusOf(form) != target; ++i) {
    const HWND before = FocusOf(form);
    if (backwards) {
      Send({Key(VK_SHIFT), Key(VK_TAB), Key(VK_TAB, true), Key(VK_SHIFT, true)});
    } else {
      Press(VK_TAB);
    }
    // The next Tab only once this one has moved the focus: a busy program handles
    // keys late, and a Tab still queued when the target is reached would pass it by.
    for (int wait = 0; wait < 40 && FocusOf(form) == before; ++wait) PumpMessages(50);
  }
  return FocusOf(form) == target;
}

HWND TrayWindow() { return FindWindowW(nullptr, L"Wine System Tray"); }

bool ClickTrayIcon() {
  HWND tray = nullptr;
  for (int i = 0; i < 100 && !(tray && IsWindowVisible(tray)); ++i) {
    tray = TrayWindow();
    Sleep(100);
  }
  if (!tray) return false;
  POINT icon{8, 8};
  ClientToScreen(tray, &icon);
  SetCursorPos(icon.x, icon.y);
  INPUT down{};
  down.type = INPUT_MOUSE;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  INPUT up = down;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  Send({down, up});
  return true;
}

// Right-clicks the first icon of Wine's tray window, then picks a menu item by keys:
// Down from the top for the first items, Up from the bottom for the last.
bool ChooseFromTrayMenu(WORD direction, int steps) {
  // The icon reaches Wine's tray window a moment after the program has started, and
  // a click that lands before the tray is ready opens nothing: wait, and try again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    HWND tray = nullptr;
    for (int i = 0; i < 100 && !(tray && IsWindowVisible(tray)); ++i) {
      tray = TrayWindow();
      Sleep(100);
    }
    if (!tray) return false;
    POINT icon{8, 8};
    ClientToScreen(tray, &icon);
    SetCursorPos(icon.x, icon.y);
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    Send({down, up});
    for (int i = 0; i < 50 && !FindWindowW(L"#32768", nullptr); ++i) Sleep(50);
    if (!FindWindowW(L"#32768", nullptr)) continue;
    Press(direction, steps);
    Press(VK_RETURN);
    return true;
  }
  return false;
}

// Screen pixel, as 0x00BBGGRR.
COLORREF ScreenPixel(int x, int y) {
  win::WindowDc screen(nullptr);
  return GetPixel(screen.Get(), x, y);
}

bool MovePointerWithXTest(int x, int y) {
  return StartHostProgram(L"/usr/bin/xdotool mousemove " + std::to_wstring(x) + L" " +
                          std::to_wstring(y));
}

Accessible ReadAccessible(HWND window) {
  win::ComPtr<IAccessible> object;
  Accessible read;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(object.Put())))) {
    return read;
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  if (SUCCEEDED(object->get_accName(self, &name)) && name) read.name = name;
  SysFreeString(name);
  VARIANT role{};
  if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) read.role = role.lVal;
  return read;
}

}  // namespace luvek::test

#pragma once

// Driving the running program from outside as a user would, and reading what it
// stored: shared by the tests of the settings window and of the themes.
#include <windows.h>

#include <string>
#include <vector>

#include "process_helpers.h"

namespace luvek::test {

inline constexpr DWORD kStartTimeoutMs = 20000;

// The registry as the program leaves it.
void ClearStoredSettings();
void StoreText(const wchar_t* name, const std::wstring& text);
void StoreNumber(const wchar_t* name, DWORD number);
// The stored value as text ("REG_DWORD 1" for numbers), or "missing".
std::wstring Stored(const wchar_t* key_path, const wchar_t* name);
std::wstring Stored(const wchar_t* name);

// The running program, its overlay and its (hidden) settings window.
struct RunningLuvek {
  LuvekProcess process;
  HWND overlay = nullptr;
  HWND settings = nullptr;
};
// Waits until the overlay and the settings window with its pages exist.
void Start(RunningLuvek& luvek);
// The settings window of a started program, once its pages are built and filled.
HWND WaitForSettingsWindow(DWORD process_id, DWORD timeout_ms = kStartTimeoutMs);

HWND FindControl(HWND form, int id);
// The settings window's pages, in the order of their tabs.
enum class SettingsPage { kReminders, kSettings, kBehaviour, kWhen, kKeys, kAbout };
// Brings a page to the front as a click on its tab does: the tab control selects it
// and tells the window, which shows it.
void ChoosePage(HWND settings, SettingsPage page);
int OpacityShown(HWND settings);
bool Ticked(HWND settings, int id);
void Click(HWND settings, int id);

// Synthetic input, one event at a time.
void Send(std::vector<INPUT> inputs);
INPUT Key(WORD vk, bool up = false);
void Press(WORD vk, int times = 1);
HWND FocusOf(HWND window);
// Presses Tab (or Shift+Tab) until `target` holds the keyboard.
bool TabTo(HWND form, HWND target, bool backwards = false);

HWND TrayWindow();
// Right-clicks the first icon of Wine's tray window, then picks a menu item by keys:
// Down from the top for the first items, Up from the bottom for the last.
// Left-clicks the first icon of Wine's tray window once it shows; false when none shows.
bool ClickTrayIcon();
bool ChooseFromTrayMenu(WORD direction, int steps);

// Moves the X pointer through the XTEST extension (xdotool), as a real mouse would:
// Wine sees the move as input from the X server. False when xdotool did not run.
bool MovePointerWithXTest(int x, int y);

// Screen pixel, as 0x00BBGGRR.
COLORREF ScreenPixel(int x, int y);

// What MSAA says of a window's client object: its name and role (empty and 0 when it
// says nothing).
struct Accessible {
  std::wstring name;
  LONG role = 0;
};
Accessible ReadAccessible(HWND window);

}  // namespace luvek::test

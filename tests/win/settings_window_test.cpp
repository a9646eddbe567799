// The settings window and the tray, driven from outside as a user would: the tray
// icon's menu, keys, clicks and the close button, with the registry read afterwards.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "overlay/placement.h"
#include "process_helpers.h"
#include "refused_write.h"
#include "settings/luvek_settings.h"
#include "settings/settings_rules.h"
#include "settings/settings_store.h"
#include "win/handles.h"

namespace luvek::test {
namespace {

constexpr DWORD kStartTimeoutMs = 20000;

// --- the registry as the program leaves it -------------------------------------------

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
  if (type == REG_DWORD) return L"REG_DWORD " + std::to_wstring(*reinterpret_cast<DWORD*>(data.data()));
  return reinterpret_cast<const wchar_t*>(data.data());
}

std::wstring Stored(const wchar_t* name) { return Stored(kSettingsKey, name); }

// --- the running program --------------------------------------------------------------

struct RunningLuvek {
  LuvekProcess process;
  HWND overlay = nullptr;
  HWND settings = nullptr;
};

void Start(RunningLuvek& luvek) {
  luvek.overlay = WaitForWindow(luvek.process.Id(), nullptr, L"Luvek Mark", kStartTimeoutMs);
  luvek.settings = WaitForWindow(luvek.process.Id(), kSettingsClassName, nullptr, 5000);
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

INPUT Key(WORD vk, bool up = false) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

void Press(WORD vk, int times = 1) {
  for (int i = 0; i < times; ++i) Send({Key(vk), Key(vk, true)});
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// Presses Tab (or Shift+Tab) until `target` holds the keyboard, as a user would.
bool TabTo(HWND form, HWND target, bool backwards = false) {
  // Keys go to the foreground window; windows of earlier tests may still hold it.
  for (int i = 0; i < 20 && GetForegroundWindow() != form; ++i) {
    SetForegroundWindow(form);
    PumpMessages(100);
  }
  for (int i = 0; i < 12 && FocusOf(form) != target; ++i) {
    if (backwards) {
      Send({Key(VK_SHIFT), Key(VK_TAB), Key(VK_TAB, true), Key(VK_SHIFT, true)});
    } else {
      Press(VK_TAB);
    }
    PumpMessages(100);
  }
  return FocusOf(form) == target;
}

HWND TrayWindow() { return FindWindowW(nullptr, L"Wine System Tray"); }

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

class SettingsWindowTest : public testing::Test {
 protected:
  void SetUp() override { ClearStoredSettings(); }
  void TearDown() override { ClearStoredSettings(); }
};

TEST_F(SettingsWindowTest, TrayOpensTheWindowAndItsControlsDriveTheOverlay) {
  RunningLuvek luvek;
  Start(luvek);
  ASSERT_TRUE(luvek.overlay);
  ASSERT_TRUE(luvek.settings);
  EXPECT_FALSE(IsWindowVisible(luvek.settings)) << "the window starts in the tray";
  ASSERT_TRUE(ChooseFromTrayMenu(VK_DOWN, 1)) << "App Settings";
  for (int i = 0; i < 50 && !IsWindowVisible(luvek.settings); ++i) Sleep(50);
  ASSERT_TRUE(IsWindowVisible(luvek.settings));
  PumpMessages(300);

  RECT outer{};
  GetWindowRect(luvek.settings, &outer);
  const Point centred = CentredOnDesktop(
      GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
      GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
      outer.right - outer.left, outer.bottom - outer.top);
  EXPECT_EQ(outer.left, centred.x);
  EXPECT_EQ(outer.top, centred.y);
  const LONG ex_style = GetWindowLongW(luvek.settings, GWL_EXSTYLE);
  EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
  EXPECT_TRUE(ex_style & WS_EX_APPWINDOW);
  EXPECT_FALSE(TrayWindow() && IsWindowVisible(TrayWindow())) << "the tray icon goes";

  // The keyboard: Tab to the track bar, ten steps left dim the overlay.
  RECT overlay{};
  GetWindowRect(luvek.overlay, &overlay);
  const COLORREF before = ScreenPixel(overlay.left + 75, overlay.top + 75);
  ASSERT_TRUE(TabTo(luvek.settings, FindControl(luvek.settings, kOpacityTracker)));
  Press(VK_LEFT, 10);
  PumpMessages(300);
  EXPECT_EQ(OpacityShown(luvek.settings), 245);
  const COLORREF after = ScreenPixel(overlay.left + 75, overlay.top + 75);
  EXPECT_LT(GetGValue(after), GetGValue(before)) << "the overlay dims";
  // Space on the click-through box makes the overlay take the mouse.
  ASSERT_TRUE(TabTo(luvek.settings, FindControl(luvek.settings, kClickThrough), true));
  Press(VK_SPACE);
  PumpMessages(300);
  EXPECT_FALSE(Ticked(luvek.settings, kClickThrough));
  EXPECT_FALSE(GetWindowLongW(luvek.overlay, GWL_EXSTYLE) & WS_EX_TRANSPARENT);

  // The placement buttons.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  Click(luvek.settings, kAlignCenterRight);
  RECT placed{};
  GetWindowRect(luvek.overlay, &placed);
  const Point centre_right =
      AlignedPlacement(u"cr", work.right - work.left, work.bottom - work.top, 150, 150);
  EXPECT_EQ(placed.left, centre_right.x);
  EXPECT_EQ(placed.top, centre_right.y);
  Click(luvek.settings, kAlignBottomRight);
  GetWindowRect(luvek.overlay, &placed);
  EXPECT_EQ(placed.left, overlay.left);
  EXPECT_EQ(placed.top, overlay.top);

  // The close button closes to the tray and saves what the window shows.
  SendMessageW(luvek.settings, WM_SYSCOMMAND, SC_CLOSE, 0);
  PumpMessages(300);
  EXPECT_FALSE(IsWindowVisible(luvek.settings));
  EXPECT_TRUE(TrayWindow() && IsWindowVisible(TrayWindow())) << "the tray icon is back";
  EXPECT_EQ(Stored(kOpacityValue), L"245");
  EXPECT_EQ(Stored(kClickThroughValue), L"REG_DWORD 0");
  EXPECT_EQ(Stored(kAlignmentValue), L"br");
  EXPECT_EQ(Stored(kRunKey, kRunValueName).front(), L'"');

  // "Exit", the last item, saves again and ends the program with exit code 0.
  StoreText(kOpacityValue, L"99");
  ASSERT_TRUE(ChooseFromTrayMenu(VK_UP, 1));
  EXPECT_EQ(luvek.process.WaitForExit(10000), 0u);
  EXPECT_EQ(Stored(kOpacityValue), L"245");
}

// What a start makes of stored values shows in the controls and in what the next
// save writes: out-of-range and damaged values come back repaired.
TEST_F(SettingsWindowTest, StoredValuesAreRepairedByTheNextSave) {
  struct Case {
    const char* name;
    void (*store)();
    int opacity_shown;
    bool click_through_shown;
    const wchar_t* opacity_saved;
    const wchar_t* click_through_saved;
  };
  const Case cases[] = {
      {"opacity 10", [] { StoreText(kOpacityValue, L"10"); }, 50, true, L"50", L"REG_DWORD 1"},
      {"opacity 300", [] { StoreText(kOpacityValue, L"300"); }, 255, true, L"255", L"REG_DWORD 1"},
      {"opacity 128", [] { StoreText(kOpacityValue, L"128"); }, 128, true, L"128", L"REG_DWORD 1"},
      {"opacity abc", [] { StoreText(kOpacityValue, L"abc"); }, 255, true, L"255", L"REG_DWORD 1"},
      {"clickthrough 0", [] { StoreNumber(kClickThroughValue, 0); }, 255, false, L"255",
       L"REG_DWORD 0"},
      {"clickthrough 2", [] { StoreNumber(kClickThroughValue, 2); }, 255, true, L"255",
       L"REG_DWORD 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearStoredSettings();
    c.store();
    RunningLuvek luvek;
    Start(luvek);
    ASSERT_TRUE(luvek.overlay) << "the overlay shows whatever was stored";
    ASSERT_TRUE(luvek.settings);
    EXPECT_EQ(OpacityShown(luvek.settings), c.opacity_shown);
    EXPECT_EQ(Ticked(luvek.settings, kClickThrough), c.click_through_shown);
    EXPECT_EQ(static_cast<bool>(GetWindowLongW(luvek.overlay, GWL_EXSTYLE) & WS_EX_TRANSPARENT),
              c.click_through_shown);
    // A close request from outside takes the same way as "Exit": save, then end.
    PostMessageW(luvek.settings, WM_CLOSE, 0, 0);
    EXPECT_EQ(luvek.process.WaitForExit(10000), 0u);
    EXPECT_EQ(Stored(kOpacityValue), c.opacity_saved);
    EXPECT_EQ(Stored(kClickThroughValue), c.click_through_saved);
  }
}

TEST_F(SettingsWindowTest, EmptyThemeAndNoSplashAreKept) {
  StoreText(kThemeIdValue, L"");
  StoreNumber(kShowSplashValue, 0);
  RunningLuvek luvek;
  Start(luvek);
  ASSERT_TRUE(luvek.settings);
  EXPECT_FALSE(WaitForWindow(luvek.process.Id(), L"TSplashUI", nullptr, 0)) << "no splash at all";
  PostMessageW(luvek.settings, WM_CLOSE, 0, 0);
  EXPECT_EQ(luvek.process.WaitForExit(10000), 0u);
  EXPECT_EQ(Stored(kThemeIdValue), L"");
  EXPECT_EQ(Stored(kShowSplashValue), L"REG_DWORD 0");

  ClearStoredSettings();
  RunningLuvek with_splash;
  EXPECT_TRUE(WaitForWindow(with_splash.process.Id(), L"TSplashUI", nullptr, kStartTimeoutMs));
}

// Log-off or shut-down while the window is open keeps what it shows.
TEST_F(SettingsWindowTest, SessionEndSavesTheOpenWindow) {
  RunningLuvek luvek;
  Start(luvek);
  ASSERT_TRUE(luvek.settings);
  Click(luvek.settings, kAlignCenterRight);
  Click(luvek.settings, kShowSplash);
  Click(luvek.settings, kStartWithWindows);
  SendMessageW(luvek.settings, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
  SendMessageW(luvek.settings, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(Stored(kAlignmentValue), L"cr");
  EXPECT_EQ(Stored(kShowSplashValue), L"REG_DWORD 0");
  EXPECT_EQ(Stored(kStartWithWindowsValue), L"REG_DWORD 0");
  EXPECT_EQ(Stored(kRunKey, kRunValueName), L"missing");
}

// The three links reach the shell letter for letter.
TEST_F(SettingsWindowTest, LinksReachTheShellAsTheyAre) {
  const std::size_t trace_start = StderrLogSize();
  TraceCalls relay(L"shell32.ShellExecuteW");
  RunningLuvek luvek;
  relay.Stop();
  Start(luvek);
  ASSERT_TRUE(luvek.settings);
  Click(luvek.settings, kDonate);
  Click(luvek.settings, kWebsite);
  ASSERT_TRUE(ChooseFromTrayMenu(VK_DOWN, 2)) << "Download Luvek Themes";
  PumpMessages(1000);
  const std::string calls = StderrLogSince(trace_start);
  EXPECT_NE(calls.find("ShellExecuteW(00000000,"), std::string::npos) << calls;
  EXPECT_NE(calls.find("L\"open\",") , std::string::npos) << calls;
  EXPECT_NE(calls.find("L\"mailto:contact@marlowind.example?cc=support@marlowind.example"
                       "&subject=I Want to Support the Development&body=\",00000000,00000000,"
                       "00000001)"),
            std::string::npos)
      << calls;
  EXPECT_NE(calls.find("L\"https://marlowind.example/\",00000000,00000000,00000001)"),
            std::string::npos)
      << calls;
  EXPECT_NE(calls.find("L\"https://marlowind.example/luvek-theme/\",00000000,00000000,00000001)"),
            std::string::npos)
      << calls;
  EXPECT_FALSE(IsWindowVisible(luvek.settings)) << "the theme page leaves the window in the tray";
}

// A save that cannot write is reported, naming the value, and the user's action
// still completes: the window goes to the tray, "Exit" ends the program.
TEST_F(SettingsWindowTest, FailedSaveIsReportedAndTheActionCompletes) {
  InitSettings();
  TLuvekSettingsUI settings;
  ShowWindow(settings.Handle(), SW_SHOWNOACTIVATE);
  const std::pair<UINT, WPARAM> closes[] = {{WM_SYSCOMMAND, SC_CLOSE}, {WM_CLOSE, 0}};
  for (const auto& [message, command] : closes) {
    std::wstring shown;
    std::thread dismiss([&shown] { shown = DismissBox(GetCurrentProcessId()); });
    {
      RefusedWrite refuse(kOpacityValue);
      SendMessageW(settings.Handle(), message, command, 0);
    }
    dismiss.join();
    EXPECT_EQ(shown, L"Failed to set data for 'opacity'");
    EXPECT_FALSE(IsWindowVisible(settings.Handle()));
  }
  MSG quit{};
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "Exit still ends";
}

}  // namespace
}  // namespace luvek::test

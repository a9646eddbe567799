// The settings window, driven from outside as a user would: keys, clicks and the close
// button, with the registry read afterwards. The tray's own tests are in tray_test.cpp,
// the overlay's place in overlay_placement_test.cpp.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/luvek_app.h"
#include "settings/settings_rules.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "support/refused_write.h"
#include "ui/theme_maker_window.h"
#include "win/application.h"
#include "win/dpi.h"
#include "win/handles.h"

extern "C" decltype(&MonitorFromPoint) __imp_MonitorFromPoint;
extern "C" decltype(&MonitorFromWindow) __imp_MonitorFromWindow;
extern "C" decltype(&GetMonitorInfoW) __imp_GetMonitorInfoW;
extern "C" decltype(&GetCursorPos) __imp_GetCursorPos;
extern "C" decltype(&GetProcAddress) __imp_GetProcAddress;
extern "C" decltype(&SetWindowPos) __imp_SetWindowPos;

namespace luvek::test {
namespace {

class SettingsWindowTest : public testing::Test {
 protected:
  void SetUp() override { ClearStoredSettings(); }
  void TearDown() override { ClearStoredSettings(); }
};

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

// Every value mistyped, oversized or missing at once: the program starts with usable
// settings, and the next save stores sound values of the right types.
TEST_F(SettingsWindowTest, EverythingWrongAtOnceStillStartsWithUsableSettings) {
  StoreNumber(kOpacityValue, 77);                         // a number where text belongs
  StoreText(kClickThroughValue, L"yes");                  // text where a number belongs
  StoreText(kStartWithWindowsValue, L"");                 // empty text
  StoreText(kThemeIdValue, std::wstring(1 << 20, L'x'));  // a megabyte of name
  {
    win::RegKey key;
    RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_SET_VALUE, key.Put());
    const BYTE odd[] = {1, 2, 3};
    RegSetValueExW(key.Get(), kAlignmentValue, 0, REG_BINARY, odd, sizeof(odd));
  }
  // status and showsplash are missing.
  RunningLuvek luvek;
  Start(luvek);
  ASSERT_TRUE(luvek.overlay);
  ASSERT_TRUE(luvek.settings);
  EXPECT_EQ(OpacityShown(luvek.settings), 255);
  EXPECT_TRUE(Ticked(luvek.settings, kClickThrough));
  RECT bounds{};
  GetWindowRect(luvek.overlay, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, 150) << "the built-in theme";
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(bounds.bottom, work.bottom - work.top) << "at the bottom right";
  PostMessageW(luvek.settings, WM_CLOSE, 0, 0);
  EXPECT_EQ(luvek.process.WaitForExit(10000), 0u);
  EXPECT_EQ(Stored(kOpacityValue), L"255");
  EXPECT_EQ(Stored(kClickThroughValue), L"REG_DWORD 1");
  EXPECT_EQ(Stored(kStartWithWindowsValue), L"REG_DWORD 1");
  EXPECT_EQ(Stored(kShowSplashValue), L"REG_DWORD 1");
  EXPECT_EQ(Stored(kAlignmentValue), L"br");
  EXPECT_EQ(Stored(kStatusValue), L"0");
  EXPECT_EQ(Stored(kThemeIdValue), L"") << "a theme that is not there is forgotten";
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
  HWND splash = WaitForWindow(with_splash.process.Id(), L"TSplashUI", nullptr, kStartTimeoutMs);
  EXPECT_TRUE(splash);
  // Once hidden the splash is freed, its picture with it.
  for (int waited = 0; IsWindow(splash) && waited < 10000; waited += 50) Sleep(50);
  EXPECT_FALSE(IsWindow(splash));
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

// An installer or update that must replace the running program asks it to end through
// the Restart Manager, which Wine lacks: the messages it sends come from the test. The
// program asked to be started again afterwards (but not after a crash, a hang or a
// reboot), keeps what the window shows and ends by itself with 0.
TEST_F(SettingsWindowTest, AnUpdateEndsTheProgramWhichAskedToBeStartedAgain) {
  const std::size_t trace_start = StderrLogSize();
  TraceCalls relay(L"kernel32.RegisterApplicationRestart;kernelbase.RegisterApplicationRestart");
  RunningLuvek luvek;
  Start(luvek);
  relay.Stop();
  ASSERT_TRUE(luvek.settings);
  const std::string calls = StderrLogSince(trace_start);
  EXPECT_NE(calls.find("RegisterApplicationRestart(00000000,0000000b)"), std::string::npos)
      << "no command line; RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT\n"
      << calls;
  Click(luvek.settings, kAlignCenterRight);
  EXPECT_TRUE(SendMessageW(luvek.settings, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP))
      << "ready to end";
  SendMessageW(luvek.settings, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
  EXPECT_EQ(luvek.process.WaitForExit(10000), 0u) << "ends without waiting for WM_CLOSE";
  EXPECT_EQ(Stored(kAlignmentValue), L"cr");
}

// The three links reach the shell letter for letter. The trace shows each argument as a
// 64-bit slot: of the last, an int (SW_SHOWNORMAL), only the low 32 bits are the
// program's; the rest is whatever the stack held there.
TEST_F(SettingsWindowTest, LinksReachTheShellAsTheyAre) {
  const std::size_t trace_start = StderrLogSize();
  TraceCalls relay(L"shell32.ShellExecuteW");
  RunningLuvek luvek;
  Start(luvek);
  relay.Stop();  // only once the program has read it at start-up
  ASSERT_TRUE(luvek.settings);
  Click(luvek.settings, kDonate);
  Click(luvek.settings, kWebsite);
  ASSERT_TRUE(ChooseFromTrayMenu(VK_UP, 2)) << "Download Luvek Themes";
  const auto opened = [](const std::string& address) {
    return std::regex("L\"" +
                      std::regex_replace(address, std::regex(R"([.?*+^$()\[\]{}|\\])"), R"(\$&)") +
                      "\",00000000,00000000,[0-9a-fA-F]*00000001\\)");
  };
  const std::regex theme_page = opened("https://marlowind.example/luvek-theme/");
  PumpMessagesUntil([&] { return std::regex_search(StderrLogSince(trace_start), theme_page); },
                    5000);
  const std::string calls = StderrLogSince(trace_start);
  EXPECT_NE(calls.find("ShellExecuteW(00000000,"), std::string::npos) << calls;
  EXPECT_NE(calls.find("L\"open\","), std::string::npos) << calls;
  EXPECT_TRUE(std::regex_search(
      calls, opened("mailto:contact@marlowind.example?cc=support@marlowind.example"
                    "&subject=I Want to Support the Development&body=")))
      << calls;
  EXPECT_TRUE(std::regex_search(calls, opened("https://marlowind.example/"))) << calls;
  EXPECT_TRUE(std::regex_search(calls, theme_page)) << calls;
  EXPECT_FALSE(IsWindowVisible(luvek.settings)) << "the theme page leaves the window in the tray";
}

// A save that cannot write is reported, naming the value, and the user's action
// still completes: the window goes to the tray, "Exit" ends the program.
TEST_F(SettingsWindowTest, FailedSaveIsReportedAndTheActionCompletes) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  SettingsWindow& settings = app.Window();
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

// A box raised while the settings window is open belongs to that window: the window
// is disabled until the box is answered, and the window-topper never covers the box.
TEST_F(SettingsWindowTest, BoxOfTheOpenWindowStaysInFrontUntilAnswered) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND settings = app.Window().Handle();
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuAppSettings, 0);
  ASSERT_TRUE(IsWindowVisible(settings));
  HWND box = nullptr;
  HWND under_centre = nullptr;
  bool settings_enabled = true;
  std::thread answer([&] {
    box = WaitForWindow(GetCurrentProcessId(), L"#32770", L"Luvek", 10000);
    if (!box) return;
    // Longer than the topper's period, so that it has run while the box was open.
    Sleep(2 * kWindowTopperMs);
    RECT rect{};
    GetWindowRect(box, &rect);
    under_centre = GetAncestor(
        WindowFromPoint({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}), GA_ROOT);
    settings_enabled = IsWindowEnabled(settings) != FALSE;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  {
    RefusedWrite refuse(kOpacityValue);
    SendMessageW(settings, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  answer.join();
  ASSERT_TRUE(box) << "no box";
  EXPECT_EQ(under_centre, box) << "the box was covered";
  EXPECT_FALSE(settings_enabled) << "the window took input while its box was open";
  EXPECT_TRUE(IsWindowEnabled(settings)) << "answered, the window takes input again";
  EXPECT_FALSE(IsWindowVisible(settings));
}

// The theme maker opened from the open settings window stays in front of it, and so
// does a box the maker raises: the topper keeps the settings window above other
// programs' windows, never above a window of its own program that the user works in.
TEST_F(SettingsWindowTest, MakerAndItsBoxStayAboveTheOpenSettingsWindow) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND settings = app.Window().Handle();
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuAppSettings, 0);
  ASSERT_TRUE(IsWindowVisible(settings));
  HWND new_button = app.Window().Control(kNewTheme);
  SendMessageW(GetParent(new_button), WM_COMMAND, MAKEWPARAM(kNewTheme, BN_CLICKED),
               reinterpret_cast<LPARAM>(new_button));
  ASSERT_TRUE(app.Maker());
  HWND maker = app.Maker()->Handle();
  ASSERT_TRUE(IsWindowVisible(maker));
  const auto root_at_centre = [](HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return GetAncestor(
        WindowFromPoint({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}), GA_ROOT);
  };
  PumpMessages(2 * kWindowTopperMs);
  EXPECT_EQ(root_at_centre(maker), maker) << "the settings window climbed over the maker";

  // A refused name: the box disables only the maker, and stays uncovered.
  SetWindowTextW(app.Maker()->Control(kMakerName), L"CON");
  HWND box = nullptr;
  HWND under_box = nullptr;
  std::thread answer([&] {
    box = WaitForWindow(GetCurrentProcessId(), L"#32770", kThemeMakerCaption, 10000);
    if (!box) return;
    Sleep(2 * kWindowTopperMs);
    under_box = root_at_centre(box);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  SendMessageW(maker, WM_COMMAND, MAKEWPARAM(kMakerSave, BN_CLICKED),
               reinterpret_cast<LPARAM>(app.Maker()->Control(kMakerSave)));
  answer.join();
  ASSERT_TRUE(box) << "no box";
  EXPECT_EQ(under_box, box) << "the box was covered";
  SendMessageW(maker, WM_CLOSE, 0, 0);
}

// Two monitors side by side, the second offset upwards: Wine has one, so the monitor
// functions answer for a second one right of it, and the cursor rests there.
const HMONITOR kSecondMonitor = reinterpret_cast<HMONITOR>(static_cast<std::intptr_t>(0x5EC0));
constexpr RECT kSecondBounds{1920, -300, 1920 + 2560, -300 + 1440};
constexpr RECT kSecondWork{1920, -300, 1920 + 2560, -300 + 1400};
HWND g_window_on_second = nullptr;
decltype(&MonitorFromPoint) g_real_monitor_from_point = nullptr;
decltype(&MonitorFromWindow) g_real_monitor_from_window = nullptr;
decltype(&GetMonitorInfoW) g_real_get_monitor_info = nullptr;

HMONITOR WINAPI TwoMonitorsFromPoint(POINT point, DWORD flags) {
  if (point.x >= kSecondBounds.left) return kSecondMonitor;
  return g_real_monitor_from_point(point, flags);
}
HMONITOR WINAPI TwoMonitorsFromWindow(HWND window, DWORD flags) {
  if (window && window == g_window_on_second) return kSecondMonitor;
  return g_real_monitor_from_window(window, flags);
}
BOOL WINAPI TwoMonitorsInfo(HMONITOR monitor, MONITORINFO* info) {
  if (monitor != kSecondMonitor) return g_real_get_monitor_info(monitor, info);
  info->rcMonitor = kSecondBounds;
  info->rcWork = kSecondWork;
  info->dwFlags = 0;
  if (info->cbSize >= sizeof(MONITORINFOEXW)) {
    wcscpy(reinterpret_cast<MONITORINFOEXW*>(info)->szDevice, L"\\\\.\\DISPLAY2");
  }
  return TRUE;
}
BOOL WINAPI CursorOnTheSecondMonitor(POINT* point) {
  *point = {3000, 400};
  return TRUE;
}

TEST_F(SettingsWindowTest, WindowsOpenInsideTheWorkAreaOfOneMonitor) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay());
  ImportOverride<decltype(&MonitorFromPoint)> from_point(__imp_MonitorFromPoint,
                                                         &TwoMonitorsFromPoint);
  ImportOverride<decltype(&MonitorFromWindow)> from_window(__imp_MonitorFromWindow,
                                                           &TwoMonitorsFromWindow);
  ImportOverride<decltype(&GetMonitorInfoW)> info(__imp_GetMonitorInfoW, &TwoMonitorsInfo);
  ImportOverride<decltype(&GetCursorPos)> cursor(__imp_GetCursorPos, &CursorOnTheSecondMonitor);
  g_real_monitor_from_point = from_point.Real();
  g_real_monitor_from_window = from_window.Real();
  g_real_get_monitor_info = info.Real();
  const auto centred_in_second = [](HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    EXPECT_GE(outer.left, kSecondWork.left);
    EXPECT_GE(outer.top, kSecondWork.top);
    EXPECT_LE(outer.right, kSecondWork.right);
    EXPECT_LE(outer.bottom, kSecondWork.bottom);
    EXPECT_EQ(outer.left, kSecondWork.left + (kSecondWork.right - kSecondWork.left - width) / 2);
    EXPECT_EQ(outer.top, kSecondWork.top + (kSecondWork.bottom - kSecondWork.top - height) / 2);
  };

  // From the tray: the settings window and the maker open where the overlay is.
  g_window_on_second = app.GetOverlay()->Window().Handle();
  HWND application = win::Application::Current()->Handle();
  SendMessageW(application, WM_COMMAND, kMenuAppSettings, 0);
  {
    SCOPED_TRACE("settings from the tray");
    centred_in_second(app.Window().Handle());
  }
  SendMessageW(application, WM_COMMAND, kMenuMakeTheme, 0);
  ASSERT_TRUE(app.Maker());
  {
    SCOPED_TRACE("maker from the tray");
    centred_in_second(app.Maker()->Handle());
  }
  SendMessageW(app.Maker()->Handle(), WM_CLOSE, 0, 0);

  // "New..." in the settings window: where the cursor is.
  g_window_on_second = nullptr;
  HWND new_button = app.Window().Control(kNewTheme);
  SendMessageW(GetParent(new_button), WM_COMMAND, MAKEWPARAM(kNewTheme, BN_CLICKED),
               reinterpret_cast<LPARAM>(new_button));
  {
    SCOPED_TRACE("maker from the settings window");
    centred_in_second(app.Maker()->Handle());
  }
  SendMessageW(app.Maker()->Handle(), WM_CLOSE, 0, 0);
  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The second monitor at 150 % while the windows are laid out at 96 DPI: a window opened
// there is centred at the size it has there, not centred at its old size and then grown
// from its corner. Wine has one DPI and never sends WM_DPICHANGED on a move, so the DPI
// lookup answers 144 for the second monitor, and a move onto it sends what Windows would:
// WM_GETDPISCALEDSIZE, then WM_DPICHANGED suggesting that size where the window was put.
constexpr UINT kSecondDpi = 144;
decltype(&GetProcAddress) g_real_get_proc_address = nullptr;
decltype(&SetWindowPos) g_real_set_window_pos = nullptr;
std::vector<HWND> g_moved_to_second;

HRESULT WINAPI SecondMonitorAt144(HMONITOR monitor, int kind, UINT* dpi_x, UINT* dpi_y) {
  if (monitor != kSecondMonitor) return E_INVALIDARG;
  *dpi_x = *dpi_y = kSecondDpi;
  return kind == 0 ? S_OK : E_INVALIDARG;
}

FARPROC WINAPI ProcAddressWithSecondMonitorDpi(HMODULE module, const char* name) {
  if (reinterpret_cast<std::uintptr_t>(name) > 0xFFFF &&
      std::string_view(name) == "GetDpiForMonitor") {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&SecondMonitorAt144));
  }
  return g_real_get_proc_address(module, name);
}

BOOL WINAPI SetWindowPosOntoTheSecondMonitor(HWND window, HWND after, int x, int y, int cx, int cy,
                                             UINT flags) {
  const BOOL moved = g_real_set_window_pos(window, after, x, y, cx, cy, flags);
  const bool top_level = !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
  if (!top_level || (flags & SWP_NOMOVE) || x < kSecondBounds.left ||
      std::find(g_moved_to_second.begin(), g_moved_to_second.end(), window) !=
          g_moved_to_second.end()) {
    return moved;
  }
  g_moved_to_second.push_back(window);
  RECT outer{};
  GetWindowRect(window, &outer);
  SIZE size{outer.right - outer.left, outer.bottom - outer.top};
  if (!SendMessageW(window, win::kGetDpiScaledSizeMessage, kSecondDpi,
                    reinterpret_cast<LPARAM>(&size))) {
    size = {MulDiv(size.cx, kSecondDpi, 96), MulDiv(size.cy, kSecondDpi, 96)};
  }
  RECT suggested{outer.left, outer.top, outer.left + size.cx, outer.top + size.cy};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(kSecondDpi, kSecondDpi),
               reinterpret_cast<LPARAM>(&suggested));
  return moved;
}

TEST_F(SettingsWindowTest, WindowsOpenCentredAtTheSizeTheyHaveOnTheirMonitor) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay());
  if (win::WindowDpi(app.Window().Handle()) == kSecondDpi) {
    GTEST_SKIP() << "the display is at 144 DPI already";
  }
  ImportOverride<decltype(&MonitorFromPoint)> from_point(__imp_MonitorFromPoint,
                                                         &TwoMonitorsFromPoint);
  ImportOverride<decltype(&MonitorFromWindow)> from_window(__imp_MonitorFromWindow,
                                                           &TwoMonitorsFromWindow);
  ImportOverride<decltype(&GetMonitorInfoW)> info(__imp_GetMonitorInfoW, &TwoMonitorsInfo);
  ImportOverride<decltype(&GetProcAddress)> monitor_dpi(__imp_GetProcAddress,
                                                        &ProcAddressWithSecondMonitorDpi);
  ImportOverride<decltype(&SetWindowPos)> moves(__imp_SetWindowPos,
                                                &SetWindowPosOntoTheSecondMonitor);
  g_real_monitor_from_point = from_point.Real();
  g_real_monitor_from_window = from_window.Real();
  g_real_get_monitor_info = info.Real();
  g_real_get_proc_address = monitor_dpi.Real();
  g_real_set_window_pos = moves.Real();
  g_moved_to_second.clear();
  g_window_on_second = app.GetOverlay()->Window().Handle();  // the tray's windows open there

  HWND application = win::Application::Current()->Handle();
  SendMessageW(application, WM_COMMAND, kMenuAppSettings, 0);
  SendMessageW(application, WM_COMMAND, kMenuMakeTheme, 0);
  ASSERT_TRUE(app.Maker());
  const struct {
    const char* what;
    HWND window;
    HWND control;
  } windows[] = {{"settings", app.Window().Handle(), app.Window().Control(kClickThrough)},
                 {"maker", app.Maker()->Handle(), app.Maker()->Control(kMakerSave)}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.what);
    EXPECT_NE(std::find(g_moved_to_second.begin(), g_moved_to_second.end(), w.window),
              g_moved_to_second.end())
        << "not moved onto the second monitor";
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w.control, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(8, kSecondDpi, 72)) << "laid out for the second monitor's DPI";
    RECT outer{};
    GetWindowRect(w.window, &outer);
    EXPECT_NEAR(outer.left + outer.right, kSecondWork.left + kSecondWork.right, 3)
        << "off centre sideways";
    EXPECT_NEAR(outer.top + outer.bottom, kSecondWork.top + kSecondWork.bottom, 3)
        << "off centre upwards";
  }
  // Its frame stays Wine's own at 96 DPI; the outer size holds the client area at 144.
  RECT outer{};
  GetWindowRect(app.Window().Handle(), &outer);
  EXPECT_GT(outer.bottom - outer.top, win::Scaled(SettingsClientHeight(), kSecondDpi));
  g_window_on_second = nullptr;
  SendMessageW(app.Maker()->Handle(), WM_CLOSE, 0, 0);
  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace
}  // namespace luvek::test

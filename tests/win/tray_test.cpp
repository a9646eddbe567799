// The tray icon and its menu, driven as a user would: the way into the settings window
// and back, the way out of a click-through overlay, and "Exit".
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "app/luvek_app.h"
#include "overlay/placement.h"
#include "settings/settings_rules.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "win/application.h"

extern "C" decltype(&Shell_NotifyIconW) __imp_Shell_NotifyIconW;
extern "C" decltype(&SetTimer) __imp_SetTimer;

namespace luvek::test {
namespace {

class TrayTest : public testing::Test {
 protected:
  void SetUp() override { ClearStoredSettings(); }
  void TearDown() override { ClearStoredSettings(); }
};

TEST_F(TrayTest, TrayOpensTheWindowAndItsControlsDriveTheOverlay) {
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
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const Point centred =
      CenteredInWorkArea(work.left, work.top, work.right - work.left, work.bottom - work.top,
                         outer.right - outer.left, outer.bottom - outer.top);
  EXPECT_EQ(outer.left, centred.x);
  EXPECT_EQ(outer.top, centred.y);
  const LONG ex_style = GetWindowLongW(luvek.settings, GWL_EXSTYLE);
  EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
  EXPECT_TRUE(ex_style & WS_EX_APPWINDOW);
  EXPECT_FALSE(TrayWindow() && IsWindowVisible(TrayWindow())) << "the tray icon goes";

  // The keyboard: Tab to the track bar, ten steps left dim the overlay. The window
  // opens on the Reminders page; the track bar is on the Settings page.
  ChoosePage(luvek.settings, SettingsPage::kSettings);
  RECT overlay{};
  GetWindowRect(luvek.overlay, &overlay);
  const COLORREF before = ScreenPixel(overlay.left + 75, overlay.top + 75);
  ASSERT_TRUE(TabTo(luvek.settings, FindControl(luvek.settings, kOpacityTracker)));
  Press(VK_LEFT, 10);
  EXPECT_TRUE(PumpMessagesUntil([&] { return OpacityShown(luvek.settings) == 245; }, 3000))
      << OpacityShown(luvek.settings);
  EXPECT_TRUE(PumpMessagesUntil(
      [&] {
        return GetGValue(ScreenPixel(overlay.left + 75, overlay.top + 75)) < GetGValue(before);
      },
      3000))
      << "the overlay dims";
  // Space on the click-through box makes the overlay take the mouse.
  ASSERT_TRUE(TabTo(luvek.settings, FindControl(luvek.settings, kClickThrough), true));
  Press(VK_SPACE);
  EXPECT_TRUE(PumpMessagesUntil(
      [&] {
        return !Ticked(luvek.settings, kClickThrough) &&
               !(GetWindowLongW(luvek.overlay, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
      },
      3000))
      << "the box is unticked and the overlay takes the mouse";

  // The placement buttons.
  Click(luvek.settings, kAlignCenterRight);
  RECT placed{};
  GetWindowRect(luvek.overlay, &placed);
  const Point centre_right = AlignedPlacement(Alignment::kCentreRight, work.right - work.left,
                                              work.bottom - work.top, 150, 150);
  EXPECT_EQ(placed.left, centre_right.x);
  EXPECT_EQ(placed.top, centre_right.y);
  Click(luvek.settings, kAlignBottomRight);
  GetWindowRect(luvek.overlay, &placed);
  EXPECT_EQ(placed.left, overlay.left);
  EXPECT_EQ(placed.top, overlay.top);

  // The close button closes to the tray and saves what the window shows.
  SendMessageW(luvek.settings, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindowVisible(luvek.settings));
  EXPECT_TRUE(PumpMessagesUntil([] { return TrayWindow() && IsWindowVisible(TrayWindow()); }, 3000))
      << "the tray icon is back";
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

// The tray is the way out of a click-through overlay: its check item changes the
// setting as the settings window's box does, and the reminder hides and comes back
// where it was.
TEST_F(TrayTest, TrayTogglesClickThroughAndHidesTheReminder) {
  StoreNumber(kClickThroughValue, 1);
  StoreText(kShowSplashValue, L"False");
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND application = win::Application::Current()->Handle();
  ASSERT_TRUE(app.GetOverlay());
  HWND overlay = app.GetOverlay()->Window().Handle();
  const auto click_through = [&] {
    return (GetWindowLongW(overlay, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
  };
  ASSERT_TRUE(app.Window().ClickThrough());
  ASSERT_TRUE(click_through());
  for (bool expected : {false, true}) {
    SendMessageW(application, WM_COMMAND, kMenuClickThrough, 0);
    EXPECT_EQ(app.Window().ClickThrough(), expected) << "the settings window's box follows";
    EXPECT_EQ(click_through(), expected);
  }

  RECT before{};
  GetWindowRect(overlay, &before);
  SendMessageW(application, WM_COMMAND, kMenuHideOrShowReminder, 0);
  EXPECT_TRUE(app.ReminderHidden());
  EXPECT_FALSE(IsWindowVisible(overlay));
  PumpMessages(2 * kWindowTopperMs);
  EXPECT_FALSE(IsWindowVisible(overlay)) << "the topper leaves a hidden reminder hidden";
  SendMessageW(application, WM_COMMAND, kMenuHideOrShowReminder, 0);
  EXPECT_FALSE(app.ReminderHidden());
  EXPECT_TRUE(IsWindowVisible(overlay));
  RECT after{};
  GetWindowRect(overlay, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
}

// A click on the icon opens the settings window, as notification icons do.
TEST_F(TrayTest, AClickOnTheIconOpensTheSettingsWindow) {
  RunningLuvek luvek;
  Start(luvek);
  ASSERT_TRUE(luvek.settings);
  ASSERT_TRUE(ClickTrayIcon());
  EXPECT_TRUE(PumpMessagesUntil([&] { return IsWindowVisible(luvek.settings) != FALSE; }, 5000));
}

RECT g_menu_place{};

void CALLBACK NoteMenuPlace(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND menu = FindWindowW(L"#32768", nullptr)) GetWindowRect(menu, &g_menu_place);
  EndMenu();
}

// The keyboard reaches the icon through the notification area (Win+B, the arrows),
// which then sends the program the notifications of the icon's version 4; Wine's tray
// takes no keyboard, so the test sends them as Windows does. Enter or Space opens the
// settings window; Shift+F10 or the menu key opens the menu at the icon, not at the
// mouse.
TEST_F(TrayTest, TheKeyboardOpensTheWindowAndTheMenuAtTheIcon) {
  StoreNumber(kShowSplashValue, 0);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND application = win::Application::Current()->Handle();
  const POINT icon{1700, 1050};
  const WPARAM place = MAKEWPARAM(icon.x, icon.y);
  SendMessageW(application, kTrayCallback, place, MAKELPARAM(NIN_KEYSELECT, kTrayIconId));
  EXPECT_TRUE(app.Window().IsOpen());
  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(app.Window().IsOpen());

  SetCursorPos(100, 100);
  const POINT menu_at{900, 500};
  g_menu_place = RECT{};
  SetTimer(nullptr, 0, 300, &NoteMenuPlace);
  SendMessageW(application, kTrayCallback, MAKEWPARAM(menu_at.x, menu_at.y),
               MAKELPARAM(WM_CONTEXTMENU, kTrayIconId));
  EXPECT_EQ(g_menu_place.left, menu_at.x) << "the menu opens where the notification area says";
  EXPECT_EQ(g_menu_place.top, menu_at.y);
}

// A shell that is not ready at sign-in: each NIM_ADD it refuses fails with `g_add_error`;
// after the refusals, one add may go through and still answer ERROR_TIMEOUT, as a busy
// shell does. Everything else reaches Wine's tray.
std::vector<DWORD> g_tray_calls;
int g_adds_refused = 0;
DWORD g_add_error = ERROR_FILE_NOT_FOUND;
bool g_next_add_lands_late = false;
decltype(&Shell_NotifyIconW) g_real_notify_icon = nullptr;
std::vector<UINT> g_retry_periods;
decltype(&SetTimer) g_real_set_timer = nullptr;

BOOL WINAPI NotReadyShell(DWORD message, PNOTIFYICONDATAW data) {
  g_tray_calls.push_back(message);
  if (message == NIM_ADD && g_adds_refused > 0) {
    --g_adds_refused;
    SetLastError(g_add_error);
    return FALSE;
  }
  if (message == NIM_ADD && g_next_add_lands_late) {
    g_next_add_lands_late = false;
    g_real_notify_icon(message, data);
    SetLastError(ERROR_TIMEOUT);
    return FALSE;
  }
  return g_real_notify_icon(message, data);
}

UINT_PTR WINAPI RecordRetryTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC procedure) {
  if (id == kTrayRetryTimer) g_retry_periods.push_back(period);
  return g_real_set_timer(window, id, period, procedure);
}

class TrayAtSignInTest : public TrayTest {
 protected:
  void SetUp() override {
    TrayTest::SetUp();
    StoreNumber(kShowSplashValue, 0);
    g_tray_calls.clear();
    g_retry_periods.clear();
    g_next_add_lands_late = false;
    g_add_error = ERROR_FILE_NOT_FOUND;
    g_real_notify_icon = notify_.Real();
    g_real_set_timer = timer_.Real();
  }
  static void Retry(HWND application, int times) {
    for (int i = 0; i < times; ++i) SendMessageW(application, WM_TIMER, kTrayRetryTimer, 0);
  }
  static long Count(DWORD message) {
    return std::count(g_tray_calls.begin(), g_tray_calls.end(), message);
  }

  ImportOverride<decltype(&Shell_NotifyIconW)> notify_{__imp_Shell_NotifyIconW, &NotReadyShell};
  ImportOverride<decltype(&SetTimer)> timer_{__imp_SetTimer, &RecordRetryTimer};
};

// A refused add is tried again on a timer; an add that timed out may have gone through,
// so the next try modifies before it adds; the version is asked for only of an icon
// the shell took.
TEST_F(TrayAtSignInTest, ARefusedIconIsAddedOnALaterTry) {
  g_adds_refused = 1;
  g_next_add_lands_late = true;
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND application = win::Application::Current()->Handle();
  EXPECT_EQ(Count(NIM_ADD), 1);
  EXPECT_EQ(Count(NIM_SETVERSION), 0) << "no version for an icon that is not there";
  ASSERT_EQ(g_retry_periods.size(), 1u) << "the tries go on a timer";

  Retry(application, 1);  // goes through, and times out
  EXPECT_EQ(Count(NIM_ADD), 2);
  EXPECT_EQ(Count(NIM_SETVERSION), 0);
  g_tray_calls.clear();
  Retry(application, 1);
  EXPECT_EQ(g_tray_calls, (std::vector<DWORD>{NIM_MODIFY, NIM_SETVERSION}))
      << "the icon was there: modified";
  EXPECT_TRUE(
      PumpMessagesUntil([] { return TrayWindow() && IsWindowVisible(TrayWindow()); }, 3000));
  EXPECT_FALSE(KillTimer(application, kTrayRetryTimer)) << "no more tries";
  g_tray_calls.clear();
  Retry(application, 3);
  EXPECT_EQ(Count(NIM_ADD) + Count(NIM_MODIFY), 0);
}

// A shell that never takes the icon is given up on after about a minute, with a try
// every few seconds; a timed-out add that did not go through is added again.
TEST_F(TrayAtSignInTest, TriesForAboutAMinuteThenGivesUp) {
  g_adds_refused = 1000;
  g_add_error = ERROR_TIMEOUT;
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND application = win::Application::Current()->Handle();
  ASSERT_EQ(g_retry_periods.size(), 1u);
  const UINT period = g_retry_periods.front();
  EXPECT_GE(period, 1000u) << "not a busy wait";
  EXPECT_LE(period, 10000u);
  Retry(application, 100);
  const long tries = Count(NIM_ADD);
  EXPECT_GE((tries - 1) * period, 50000u);
  EXPECT_LE((tries - 1) * period, 70000u);
  EXPECT_EQ(Count(NIM_MODIFY), tries - 1) << "each try after a time-out looks for the icon first";
  EXPECT_EQ(Count(NIM_SETVERSION), 0);
  EXPECT_FALSE(KillTimer(application, kTrayRetryTimer)) << "the timer is gone";
  EXPECT_FALSE(TrayWindow() && IsWindowVisible(TrayWindow()));
}

}  // namespace
}  // namespace luvek::test

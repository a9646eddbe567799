// Reminding at the right time in the running program: a pause from the tray, kept
// across a restart; the shell's "do not disturb" (its answer replaced through the import
// table, as Wine always accepts notifications); a call, from the store where Windows
// records the camera's and microphone's use; no input for a while (the idle time
// replaced); and the tray's tooltip saying why.
#include <windows.h>
#include <shellapi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/luvek_app.h"
#include "overlay/call_watch_win.h"
#include "settings/settings_store_win.h"
#include "support/fast_clock.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "win/application.h"

extern "C" decltype(&SHQueryUserNotificationState) __imp_SHQueryUserNotificationState;
extern "C" decltype(&GetLastInputInfo) __imp_GetLastInputInfo;

namespace luvek {
namespace {

const std::wstring kManager = L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager";

void Command(UINT command) { SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, command, 0); }

std::int64_t UtcSecondsNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return ((static_cast<std::int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) / 10000000 - 11644473600;
}

class TimingTest : public testing::Test {
 protected:
  void SetUp() override {
    test::ClearStoredSettings();
    test::StoreNumber(kShowSplashValue, 0);
  }
  void TearDown() override {
    test::ClearStoredSettings();
    RegDeleteTreeW(HKEY_CURRENT_USER, kManager.c_str());
  }
};

// A pause hides every reminder at once, is saved at once as its end in UTC seconds, dims
// the tray icon and says so; "Resume reminders" ends it. One kept from the last run
// holds from the start, and one that ended meanwhile is over.
TEST_F(TimingTest, PauseFromTheTrayHoldsUntilResumedOrItsEnd) {
  {
    LuvekApp app(LuvekApp::StartScreens::kSkipped);
    test::PumpMessages(300);
    ASSERT_TRUE(app.OverlayShown());
    EXPECT_FALSE(app.TrayLooksPaused());
    const std::int64_t before = UtcSecondsNow();
    Command(kMenuPause + static_cast<UINT>(PauseChoice::k30Minutes));
    EXPECT_FALSE(app.OverlayShown()) << "paused, it goes at once";
    EXPECT_TRUE(app.TrayLooksPaused());
    EXPECT_NE(app.TrayTooltip().find(L" - paused until "), std::wstring::npos) << app.TrayTooltip();
    const std::wstring stored = test::Stored(kPauseValue);
    ASSERT_TRUE(stored.starts_with(L"until;")) << stored;
    const std::int64_t end = std::stoll(stored.substr(6));
    EXPECT_GE(end, before + 1800 - 60);
    EXPECT_LE(end, UtcSecondsNow() + 1800);
    Command(kMenuResume);
    test::PumpMessages(300);
    EXPECT_TRUE(app.OverlayShown());
    EXPECT_FALSE(app.TrayLooksPaused());
    EXPECT_EQ(test::Stored(kPauseValue), L"");
    Command(kMenuPause + static_cast<UINT>(PauseChoice::kUntilResumed));
    EXPECT_EQ(test::Stored(kPauseValue), L"resume");
    EXPECT_EQ(app.TrayTooltip().substr(app.TrayTooltip().size() - 9), L" - paused");
  }
  {
    LuvekApp app(LuvekApp::StartScreens::kSkipped);  // the program started again
    test::PumpMessages(300);
    EXPECT_FALSE(app.OverlayShown()) << "a pause until resumed outlasts the program";
    EXPECT_TRUE(app.TrayLooksPaused());
  }
  test::StoreText(kPauseValue, L"until;" + std::to_wstring(UtcSecondsNow() - 5));
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  EXPECT_TRUE(app.OverlayShown()) << "a pause that ended while the program was not running";
  EXPECT_FALSE(app.TrayLooksPaused());
}

// The shell says not to disturb (each state that means so), then that it accepts
// notifications again: the reminder steps aside and comes back, unless the choice is off.
TEST_F(TimingTest, DoNotDisturbHoldsTheReminderBack) {
  static QUERY_USER_NOTIFICATION_STATE state = QUNS_ACCEPTS_NOTIFICATIONS;
  test::ImportOverride<decltype(&SHQueryUserNotificationState)> shell(
      __imp_SHQueryUserNotificationState, [](QUERY_USER_NOTIFICATION_STATE* answer) -> HRESULT {
        *answer = state;
        return S_OK;
      });
  // The full-screen rule has its own answer to busy, D3D and presenting; off here.
  test::StoreNumber(kOutOfTheWayValue, 0);
  test::FastClock clock(8);  // the watch looks every 2 s while shown, every 10 s while quiet
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown());
  for (QUERY_USER_NOTIFICATION_STATE quiet :
       {QUNS_NOT_PRESENT, QUNS_BUSY, QUNS_RUNNING_D3D_FULL_SCREEN, QUNS_PRESENTATION_MODE, QUNS_QUIET_TIME}) {
    SCOPED_TRACE(static_cast<int>(quiet));
    state = quiet;
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return !app.OverlayShown(); }, 3000)) << "steps aside";
    state = QUNS_ACCEPTS_NOTIFICATIONS;
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return app.OverlayShown(); }, 3000)) << "comes back";
  }
}

// No input for the chosen minutes is away: the reminder goes, and comes back with the
// user's next input (the watch looks at the idle time every 10 s while away).
TEST_F(TimingTest, NoInputForTheChosenMinutesIsAway) {
  test::StoreText(kAwayMinutesValue, L"1");
  static DWORD idle_ms = 0;
  test::ImportOverride<decltype(&GetLastInputInfo)> idle(__imp_GetLastInputInfo, [](LASTINPUTINFO* info) -> BOOL {
    info->dwTime = GetTickCount() - idle_ms;
    return TRUE;
  });
  test::FastClock clock(8);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown());
  idle_ms = 61000;
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return !app.OverlayShown(); }, 3000)) << "away";
  SendMessageW(win::Application::Current()->Handle(), kTrayCallback, kTrayIconId, WM_MOUSEMOVE);
  EXPECT_NE(app.TrayTooltip().find(L" - away"), std::wstring::npos) << app.TrayTooltip();
  idle_ms = 0;
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return app.OverlayShown(); }, 3000)) << "back";
}

// A program starts using the microphone: the registry's news, with no timer, holds the
// reminder back until the use ends.
TEST_F(TimingTest, ACallHoldsTheReminderBackUntilItEnds) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown());
  const std::wstring entry = std::wstring(kConsentStoreKey) + L"\\microphone\\NonPackaged\\C:#Talk#talk.exe";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, entry.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  win::RegKey owned(key);
  const std::uint64_t start = 133000000000000000;
  const std::uint64_t running = 0;
  RegSetValueExW(key, L"LastUsedTimeStart", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&start), 8);
  RegSetValueExW(key, L"LastUsedTimeStop", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&running), 8);
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return !app.OverlayShown(); }, 5000)) << "in a call";
  SendMessageW(win::Application::Current()->Handle(), kTrayCallback, kTrayIconId, WM_MOUSEMOVE);
  EXPECT_NE(app.TrayTooltip().find(L" - in a call"), std::wstring::npos) << app.TrayTooltip();
  const std::uint64_t stop = start + 10;
  RegSetValueExW(key, L"LastUsedTimeStop", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&stop), 8);
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return app.OverlayShown(); }, 5000)) << "the call ended";
}

}  // namespace
}  // namespace luvek

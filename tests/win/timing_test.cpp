// Reminding at the right time in the running program: a pause from the tray, kept
// across a restart; the shell's "do not disturb" (its answer replaced through the import
// table, as Wine always accepts notifications); a call, from the store where Windows
// records the camera's and microphone's use; no input for a while (the idle time
// replaced), unless a program keeps the display on (the system's execution state
// replaced); and the tray's tooltip saying why.
#include <windows.h>
#include <gtest/gtest.h>
#include <powrprof.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/luvek_app.h"
#include "reminding/call_watch_win.h"
#include "settings/settings_store_win.h"
#include "support/device_use_store.h"
#include "support/fast_clock.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "ui/behaviour_page.h"
#include "win/application.h"

extern "C" decltype(&SHQueryUserNotificationState) __imp_SHQueryUserNotificationState;
extern "C" decltype(&GetLastInputInfo) __imp_GetLastInputInfo;
extern "C" decltype(&CallNtPowerInformation) __imp_CallNtPowerInformation;
extern "C" decltype(&GetLocalTime) __imp_GetLocalTime;
extern "C" decltype(&GetSystemTimeAsFileTime) __imp_GetSystemTimeAsFileTime;

namespace luvek {
namespace {

const std::wstring kManager =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager";

void Command(UINT command) {
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, command, 0);
}

std::int64_t UtcSecondsNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return ((static_cast<std::int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) / 10000000 -
         11644473600;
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

// The program starts while something holds the reminders back (a restart within a
// pause, a sign-in during a call or in quiet time): the overlay stays off the screen,
// not merely undrawn, and comes on it once the hold ends. Quiet is the shell's answer
// replaced; the call is the entry Windows writes for a microphone in use.
TEST_F(TimingTest, ReminderHeldBackAtTheStartComesOnlyWhenTheHoldEnds) {
  static QUERY_USER_NOTIFICATION_STATE state = QUNS_ACCEPTS_NOTIFICATIONS;
  test::ImportOverride<decltype(&SHQueryUserNotificationState)> shell(
      __imp_SHQueryUserNotificationState, [](QUERY_USER_NOTIFICATION_STATE* answer) -> HRESULT {
        *answer = state;
        return S_OK;
      });
  // The microphone in use by a program that runs (this one), begun a second ago: a use
  // begun before the machine's start is a leftover.
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  const std::wstring microphone = L"microphone\\NonPackaged\\" + test::DeviceUseEntryName(program);
  const std::uint64_t start = test::SinceTheStart();
  const auto call_stopped_at = [&](std::uint64_t stop) {
    test::StoreDeviceUse({microphone, start, stop});
  };
  const struct {
    const char* what;
    std::function<void()> hold;
    std::function<void()> end;
  } cases[] = {
      {"paused",
       [] { test::StoreText(kPauseValue, L"until;" + std::to_wstring(UtcSecondsNow() + 1800)); },
       [] { Command(kMenuResume); }},
      {"quiet", [] { state = QUNS_QUIET_TIME; }, [] { state = QUNS_ACCEPTS_NOTIFICATIONS; }},
      {"in a call", [&] { call_stopped_at(0); }, [&] { call_stopped_at(start + 10); }},
  };
  test::FastClock clock(8);  // quiet is looked at every 10 s
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.hold();
    LuvekApp app(LuvekApp::StartScreens::kSkipped);
    HWND overlay = app.GetOverlay()->Window().Handle();
    test::PumpMessages(300);
    EXPECT_FALSE(app.OverlayShown());
    EXPECT_FALSE(IsWindowVisible(overlay)) << "held back from the start";
    c.end();
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return IsWindowVisible(overlay) != FALSE; }, 5000));
    EXPECT_TRUE(app.OverlayShown());
  }
}

// The same seen from outside: luvek.exe started within a pause kept from the last run
// says so in its log and keeps its overlay off the screen; "Resume reminders", which
// the tray's menu hands to the program's window as a command, brings it.
TEST_F(TimingTest, ProgramStartedWithinAPauseShowsNoOverlayUntilResumed) {
  test::StoreText(kPauseValue, L"until;" + std::to_wstring(UtcSecondsNow() + 1800));
  test::RunningLuvek luvek;
  test::Start(luvek);
  ASSERT_TRUE(luvek.settings);
  HWND overlay = test::WaitForWindow(luvek.process.Id(), L"LuvekMark", nullptr, 1000);
  ASSERT_TRUE(overlay);
  test::PumpMessages(500);
  EXPECT_FALSE(IsWindowVisible(overlay)) << "held back: paused";
  HWND program = GetWindow(overlay, GW_OWNER);
  ASSERT_TRUE(program);
  PostMessageW(program, WM_COMMAND, kMenuResume, 0);
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return IsWindowVisible(overlay) != FALSE; }, 5000));
  PostMessageW(luvek.settings, WM_CLOSE, 0, 0);
  EXPECT_EQ(luvek.process.WaitForExit(10000), 0u);
  EXPECT_EQ(test::Stored(kPauseValue), L"") << "the pause is over";
}

// The shell says not to disturb (each state that means so), then that it accepts
// notifications again: the reminder steps aside and comes back, unless the choice is off.
// Busy and a full-screen Direct3D program are no quiet: the shell reports them for a
// full-screen window on any monitor, and with only our own window in front (no
// full-screen program, and the full-screen rule off) they hold nothing back.
TEST_F(TimingTest, DoNotDisturbHoldsTheReminderBack) {
  static QUERY_USER_NOTIFICATION_STATE state = QUNS_ACCEPTS_NOTIFICATIONS;
  test::ImportOverride<decltype(&SHQueryUserNotificationState)> shell(
      __imp_SHQueryUserNotificationState, [](QUERY_USER_NOTIFICATION_STATE* answer) -> HRESULT {
        *answer = state;
        return S_OK;
      });
  // The full-screen rule has its own answer to busy, D3D and presenting; off here.
  test::StoreNumber(kOutOfTheWayValue, 0);
  test::FastClock clock(8);  // the watch looks every 10 s while quiet
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown());
  // A presentation or a full-screen program comes to the front as the state begins, which
  // Windows tells through the window events (handed to their handler here: Wine does not
  // pass them between processes); the minute's safety check stands behind.
  static const win::WindowClass window_class(L"LuvekTestPresentation", &DefWindowProcW);
  HWND presentation = CreateWindowExW(0, window_class.Name(), L"Slides", WS_POPUP, 0, 0, 100, 100,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(presentation);
  const auto to_front = [&] {
    app.WindowEvents().OnWindowEvent(EVENT_SYSTEM_FOREGROUND, presentation, OBJID_WINDOW,
                                     CHILDID_SELF);
  };
  for (QUERY_USER_NOTIFICATION_STATE quiet :
       {QUNS_NOT_PRESENT, QUNS_PRESENTATION_MODE, QUNS_QUIET_TIME}) {
    SCOPED_TRACE(static_cast<int>(quiet));
    state = quiet;
    to_front();
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return !app.OverlayShown(); }, 3000))
        << "steps aside";
    state = QUNS_ACCEPTS_NOTIFICATIONS;
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return app.OverlayShown(); }, 3000)) << "comes back";
  }
  for (QUERY_USER_NOTIFICATION_STATE elsewhere : {QUNS_BUSY, QUNS_RUNNING_D3D_FULL_SCREEN}) {
    SCOPED_TRACE(static_cast<int>(elsewhere));
    state = elsewhere;
    to_front();
    // Several of the looks that the watch takes while something holds the reminder back.
    EXPECT_FALSE(test::PumpMessagesUntil([&] { return !app.OverlayShown(); }, 3000)) << "held back";
  }
  state = QUNS_ACCEPTS_NOTIFICATIONS;
  DestroyWindow(presentation);
}

// No input for the chosen minutes is away: the reminder goes, and comes back with the
// user's next input (the watch looks at the idle time every 10 s while away).
TEST_F(TimingTest, NoInputForTheChosenMinutesIsAway) {
  test::StoreText(kAwayMinutesValue, L"1");
  static DWORD idle_ms = 0;
  test::ImportOverride<decltype(&GetLastInputInfo)> idle(__imp_GetLastInputInfo,
                                                         [](LASTINPUTINFO* info) -> BOOL {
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

// A program keeps the display on, as a video playing does, with no input for longer than
// the away time: the user is watching, and the reminder stays. Once the request ends
// (the system's execution state replaced through the import table: Wine reports none)
// the user is away, with no news but the watch's own looks.
TEST_F(TimingTest, AProgramKeepingTheDisplayOnIsNoAway) {
  test::StoreText(kAwayMinutesValue, L"1");
  test::ImportOverride<decltype(&GetLastInputInfo)> idle(__imp_GetLastInputInfo,
                                                         [](LASTINPUTINFO* info) -> BOOL {
                                                           info->dwTime = GetTickCount() - 61000;
                                                           return TRUE;
                                                         });
  static EXECUTION_STATE execution = ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED;
  test::ImportOverride<decltype(&CallNtPowerInformation)> power(
      __imp_CallNtPowerInformation,
      [](POWER_INFORMATION_LEVEL level, void*, ULONG, void* out, ULONG size) -> LONG {
        if (level != SystemExecutionState || size < sizeof(EXECUTION_STATE)) return 0xC000000DL;
        *static_cast<EXECUTION_STATE*>(out) = execution;
        return 0;
      });
  test::FastClock clock(8);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown()) << "idle, but watching";
  EXPECT_FALSE(test::PumpMessagesUntil([&] { return !app.OverlayShown(); }, 3000))
      << "stays while watching";
  SendMessageW(win::Application::Current()->Handle(), kTrayCallback, kTrayIconId, WM_MOUSEMOVE);
  EXPECT_EQ(app.TrayTooltip().find(L" - away"), std::wstring::npos) << app.TrayTooltip();
  execution = ES_SYSTEM_REQUIRED;
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return !app.OverlayShown(); }, 3000))
      << "away once it ends";
  execution = ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED;
}

// A program that runs (this one) starts using the microphone: the registry's news, with
// no timer, holds the reminder back until the use ends, and the tooltip names it.
TEST_F(TimingTest, ACallHoldsTheReminderBackUntilItEnds) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown());
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  const std::wstring entry = L"microphone\\NonPackaged\\" + test::DeviceUseEntryName(program);
  const std::uint64_t start = test::SinceTheStart();
  ASSERT_TRUE(test::StoreDeviceUse({entry, start, 0}));
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return !app.OverlayShown(); }, 5000)) << "in a call";
  SendMessageW(win::Application::Current()->Handle(), kTrayCallback, kTrayIconId, WM_MOUSEMOVE);
  EXPECT_NE(app.TrayTooltip().find(L" - in a call (luvek_win_tests.exe)"), std::wstring::npos)
      << app.TrayTooltip();
  ASSERT_TRUE(test::StoreDeviceUse({entry, start, start + 10}));
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return app.OverlayShown(); }, 5000))
      << "the call ended";
}

// What a program that crashed or was removed while it used the device leaves behind,
// across restarts: a use begun before the machine's start with no end. It holds nothing
// back, neither at the start nor at the store's next news.
TEST_F(TimingTest, ALeftoverOfAProgramThatIsGoneHoldsNothingBack) {
  const auto leave = [](const std::wstring& entry) {
    ASSERT_TRUE(test::StoreDeviceUse({entry, test::BeforeTheStart(), 0}));
  };
  leave(L"microphone\\NonPackaged\\C:#Program Files#Gone#meet.exe");
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  EXPECT_TRUE(app.OverlayShown());
  leave(L"webcam\\NonPackaged\\C:#Program Files#Gone#meet.exe");
  test::PumpMessages(500);
  EXPECT_TRUE(app.OverlayShown());
  SendMessageW(win::Application::Current()->Handle(), kTrayCallback, kTrayIconId, WM_MOUSEMOVE);
  EXPECT_EQ(app.TrayTooltip().find(L"in a call"), std::wstring::npos) << app.TrayTooltip();
}

// The texts of a menu's items, a submenu's after its own, indented.
std::vector<std::wstring> MenuTexts(HMENU menu, const std::wstring& indent = L"") {
  std::vector<std::wstring> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
    texts.push_back(indent + (text[0] ? text : L"-"));
    if (HMENU sub = GetSubMenu(menu, i)) {
      for (const std::wstring& item : MenuTexts(sub, indent + L"  ")) texts.push_back(item);
    }
  }
  return texts;
}

std::vector<std::wstring> g_menu_seen;

// Reads the open popup menu from within its own loop, where a timer still runs, and
// closes it.
void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND menu_window = FindWindowW(L"#32768", nullptr)) {
    g_menu_seen = MenuTexts(reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0)));
  }
  EndMenu();
}

std::vector<std::wstring> TrayMenuTexts() {
  g_menu_seen.clear();
  SetTimer(nullptr, 0, 300, &ReadOpenMenu);
  SendMessageW(win::Application::Current()->Handle(), kTrayCallback, MAKEWPARAM(200, 200),
               MAKELPARAM(WM_CONTEXTMENU, kTrayIconId));
  return g_menu_seen;
}

// The tray's menu offers the pause's lengths, or "Resume reminders" while paused, in
// the place of each other among the items that were there before.
TEST_F(TimingTest, TrayMenuOffersThePauseLengthsOrResume) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  const std::vector<std::wstring> before{
      L"App Settings",  L"Make a Theme...", L"-",
      L"Click-through", L"Hide reminder",   L"Show reminder now"};
  const std::vector<std::wstring> after{L"-", L"Download Luvek Themes", L"Exit"};
  // The reminder on the screen has its answers after "Show reminder now"; paused, it
  // is not there to answer.
  std::vector<std::wstring> running = before;
  for (const wchar_t* item :
       {L"Done", L"Snooze for 10 minutes", L"Pause reminders", L"  For 30 minutes", L"  For 1 hour",
        L"  For 2 hours", L"  Until tomorrow", L"  Until I resume"}) {
    running.push_back(item);
  }
  running.insert(running.end(), after.begin(), after.end());
  EXPECT_EQ(TrayMenuTexts(), running);
  Command(kMenuPause + static_cast<UINT>(PauseChoice::k1Hour));
  std::vector<std::wstring> paused = before;
  paused.push_back(L"Resume reminders");
  paused.insert(paused.end(), after.begin(), after.end());
  EXPECT_EQ(TrayMenuTexts(), paused);
}

// The clock the program reads, moved by a test as a new time, time zone or daylight
// saving moves it (Wine will not set the machine's clock): the local time and UTC go
// together, hours away from the real ones.
std::int64_t g_clock_shift_seconds = 0;
decltype(&GetSystemTimeAsFileTime) g_real_utc = nullptr;

FILETIME ShiftedNow() {
  FILETIME real{};
  g_real_utc(&real);
  const auto ticks = ((static_cast<std::int64_t>(real.dwHighDateTime) << 32) | real.dwLowDateTime) +
                     g_clock_shift_seconds * 10000000;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

void WINAPI ShiftedUtc(FILETIME* now) { *now = ShiftedNow(); }

void WINAPI ShiftedLocal(SYSTEMTIME* now) {
  const FILETIME utc = ShiftedNow();
  FILETIME local{};
  FileTimeToLocalFileTime(&utc, &local);
  FileTimeToSystemTime(&local, now);
}

// The shift that makes the local time `day` (Monday 0) at `minute`.
std::int64_t ShiftTo(int day, int minute) {
  g_clock_shift_seconds = 0;
  SYSTEMTIME now{};
  ShiftedLocal(&now);
  const int today = (now.wDayOfWeek + 6) % 7;
  const std::int64_t seconds_now = (today * 1440 + now.wHour * 60 + now.wMinute) * 60 + now.wSecond;
  return (day * 1440 + minute) * std::int64_t{60} - seconds_now;
}

// The clock moves under a reminder held back by the working hours or a pause: the
// system's news of it brings the reminder back at once, where the watch would have
// slept on its old wait; and the schedule, which runs on its own clock, fires nothing.
TEST_F(TimingTest, AClockChangeIsFollowedAtOnceAndFiresNoShowing) {
  test::ImportOverride<decltype(&GetLocalTime)> local(__imp_GetLocalTime, &ShiftedLocal);
  test::ImportOverride<decltype(&GetSystemTimeAsFileTime)> utc(__imp_GetSystemTimeAsFileTime,
                                                               &ShiftedUtc);
  g_real_utc = utc.Real();
  g_clock_shift_seconds = ShiftTo(0, 20 * 60);  // Monday 20:00
  test::StoreText(kWorkingHoursValue, L"on;1111100;540;1020");
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  EXPECT_FALSE(app.OverlayShown()) << "after working hours";
  EXPECT_GT(app.WatchPeriodMs(), 12u * 3600 * 1000) << "asleep until Tuesday 09:00";
  g_clock_shift_seconds = ShiftTo(1, 9 * 60 + 30);  // Tuesday 09:30
  SendMessageW(win::Application::Current()->Handle(), WM_TIMECHANGE, 0, 0);
  test::PumpMessages(300);
  EXPECT_TRUE(app.OverlayShown()) << "within working hours now";

  Command(kMenuPause + static_cast<UINT>(PauseChoice::k2Hours));
  EXPECT_FALSE(app.OverlayShown());
  g_clock_shift_seconds += 3 * 3600;  // the clock passes the pause's end
  SendMessageW(win::Application::Current()->Handle(), WM_TIMECHANGE, 0, 0);
  test::PumpMessages(300);
  EXPECT_TRUE(app.OverlayShown()) << "the pause is over";
  EXPECT_FALSE(app.TrayLooksPaused());

  // A reminder every 20 minutes for 5 seconds, off the screen between its showings,
  // stays off when the clock jumps a day ahead.
  SetWindowTextW(app.Window().Control(kForSeconds), L"5");
  SendMessageW(app.Window().Control(kScheduleEvery), BM_CLICK, 0, 0);
  ASSERT_TRUE(test::PumpMessagesUntil(
      [&] { return app.OverlayShown() && app.OverlayAlpha() == 255; }, 3000))
      << "its first showing, faded in";
  ASSERT_TRUE(test::PumpMessagesUntil([&] { return !app.OverlayShown(); }, 8000)) << "and its end";
  g_clock_shift_seconds += 24 * 3600;
  SendMessageW(win::Application::Current()->Handle(), WM_TIMECHANGE, 0, 0);
  test::PumpMessages(500);
  EXPECT_FALSE(app.OverlayShown()) << "no showing for the hours the clock skipped";
  g_clock_shift_seconds = 0;
}

// A reminder at a time of day reads the local clock: a new time brings its moment within
// the watch's wait at once; when the clock goes back over it, it does not show again, and
// a moment the clock jumps over is not shown late.
TEST_F(TimingTest, ATimeOfDayFollowsTheLocalClockAndItsChanges) {
  test::ImportOverride<decltype(&GetLocalTime)> local(__imp_GetLocalTime, &ShiftedLocal);
  test::ImportOverride<decltype(&GetSystemTimeAsFileTime)> utc(__imp_GetSystemTimeAsFileTime,
                                                               &ShiftedUtc);
  g_real_utc = utc.Real();
  g_clock_shift_seconds = ShiftTo(0, 8 * 60);  // Monday 08:00
  test::StoreText(kScheduleValue, L"every;20;5");
  test::StoreText(kTimesOfDayValue, L"on;1111111;540");  // 09:00 every day
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  EXPECT_FALSE(app.OverlayShown()) << "not before 09:00";
  EXPECT_GT(app.WatchPeriodMs(), 50u * 60 * 1000) << "asleep until 09:00";

  const auto set_clock = [](std::int64_t shift) {
    g_clock_shift_seconds = shift;
    SendMessageW(win::Application::Current()->Handle(), WM_TIMECHANGE, 0, 0);
  };
  set_clock(ShiftTo(0, 9 * 60 - 1) + 58);  // 08:59:58
  EXPECT_LE(app.WatchPeriodMs(), 2000u) << "woken for 09:00";
  ASSERT_TRUE(test::PumpMessagesUntil([&] { return app.OverlayShown(); }, 4000)) << "at 09:00";
  ASSERT_TRUE(test::PumpMessagesUntil([&] { return !app.OverlayShown(); }, 8000)) << "for 5 s";

  set_clock(ShiftTo(0, 9 * 60 - 1) + 58);  // back to 08:59:58
  test::PumpMessages(4000);
  EXPECT_FALSE(app.OverlayShown()) << "09:00 was shown already";

  set_clock(ShiftTo(1, 9 * 60 + 5));  // Tuesday 09:05
  test::PumpMessages(500);
  EXPECT_FALSE(app.OverlayShown()) << "not late for a time the clock jumped over";
  EXPECT_GT(app.WatchPeriodMs(), 20u * 3600 * 1000) << "asleep until Wednesday 09:00";
  g_clock_shift_seconds = 0;
}

// 09:00 comes while the shell asks for quiet: the showing waits, the tooltip says so, and
// it shows once the quiet ends (catching up is on at first).
TEST_F(TimingTest, AShowingHeldBackByQuietWaitsAndIsShownWhenItEnds) {
  static QUERY_USER_NOTIFICATION_STATE state = QUNS_QUIET_TIME;
  test::ImportOverride<decltype(&SHQueryUserNotificationState)> shell(
      __imp_SHQueryUserNotificationState, [](QUERY_USER_NOTIFICATION_STATE* answer) -> HRESULT {
        *answer = state;
        return S_OK;
      });
  test::ImportOverride<decltype(&GetLocalTime)> local(__imp_GetLocalTime, &ShiftedLocal);
  test::ImportOverride<decltype(&GetSystemTimeAsFileTime)> utc(__imp_GetSystemTimeAsFileTime,
                                                               &ShiftedUtc);
  g_real_utc = utc.Real();
  g_clock_shift_seconds = ShiftTo(0, 9 * 60 - 1) + 58;  // Monday 08:59:58
  test::StoreText(kScheduleValue, L"every;20;30");
  test::StoreText(kTimesOfDayValue, L"on;1111111;540");
  test::FastClock clock(8);  // the watch looks every 10 s while quiet
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  const auto tooltip = [&] {
    SendMessageW(win::Application::Current()->Handle(), kTrayCallback, kTrayIconId, WM_MOUSEMOVE);
    return app.TrayTooltip();
  };
  EXPECT_TRUE(test::PumpMessagesUntil(
      [&] { return tooltip().ends_with(L" - 1 reminder waiting until the quiet time ends"); },
      6000))
      << app.TrayTooltip();
  EXPECT_FALSE(app.OverlayShown());
  state = QUNS_ACCEPTS_NOTIFICATIONS;
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return app.OverlayShown(); }, 3000)) << "caught up";
  EXPECT_EQ(tooltip().find(L"waiting"), std::wstring::npos) << app.TrayTooltip();
  state = QUNS_ACCEPTS_NOTIFICATIONS;
  g_clock_shift_seconds = 0;
}

}  // namespace
}  // namespace luvek

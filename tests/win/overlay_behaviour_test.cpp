// The overlay keeps out of the user's way: it fades under the cursor, steps aside for
// full-screen programs, asks to be hidden from capture, and follows its schedule.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/luvek_app.h"
#include "settings/settings_store_win.h"
#include "support/fast_clock.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/in_process_program.h"
#include "support/process_helpers.h"
#include "ui/behaviour_page.h"
#include "win/application.h"
#include "win/controls.h"
#include "win/handles.h"
#include "win/window.h"
#include "win/window_event_watch.h"

extern "C" decltype(&CreateDIBSection) __imp_CreateDIBSection;
extern "C" decltype(&SetWindowPos) __imp_SetWindowPos;
extern "C" decltype(&GetForegroundWindow) __imp_GetForegroundWindow;
extern "C" decltype(&GetWindowThreadProcessId) __imp_GetWindowThreadProcessId;
extern "C" decltype(&GetLastInputInfo) __imp_GetLastInputInfo;
extern "C" decltype(&GetProcAddress) __imp_GetProcAddress;
extern "C" decltype(&SHQueryUserNotificationState) __imp_SHQueryUserNotificationState;
extern "C" decltype(&MonitorFromWindow) __imp_MonitorFromWindow;

namespace luvek {
namespace {

using test::CaptureScreen;
using test::PumpMessages;
using test::PumpMessagesUntil;

class ConsiderateOverlayTest : public testing::Test {
 protected:
  void SetUp() override {
    test::ClearStoredSettings();
    test::StoreNumber(kShowSplashValue, 0);
    ASSERT_TRUE(test::MovePointerWithXTest(20, 20)) << "xdotool is needed";
  }
  void TearDown() override { test::ClearStoredSettings(); }
};

RECT BoundsOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

std::vector<std::uint8_t> Shown(const RECT& rect) {
  return CaptureScreen(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

TEST_F(ConsiderateOverlayTest, FadesToAFifthUnderTheCursorAndComesBackExactly) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay());
  ASSERT_TRUE(app.Window().ClickThrough());
  HWND overlay = app.GetOverlay()->Window().Handle();
  PumpMessages(300);
  const RECT rect = BoundsOf(overlay);
  const std::vector<std::uint8_t> full = Shown(rect);
  ASSERT_FALSE(full.empty());
  const std::uint64_t conversions = app.GetOverlay()->Conversions();

  ASSERT_TRUE(
      test::MovePointerWithXTest((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  ASSERT_TRUE(PumpMessagesUntil([&] { return app.OverlayAlpha() == 51; }, 3000))
      << app.OverlayAlpha();
  PumpMessages(200);
  const std::vector<std::uint8_t> faded = Shown(rect);
  ASSERT_EQ(faded.size(), full.size());
  int brightest = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (i % 4 == 3) continue;
    brightest = std::max<int>(brightest, full[i]);
    ASSERT_NEAR(faded[i], full[i] / 5.0, 1.0) << "byte " << i;
  }
  EXPECT_GT(brightest, 200) << "the picture shows something to fade";

  ASSERT_TRUE(test::MovePointerWithXTest(20, 20));
  ASSERT_TRUE(PumpMessagesUntil([&] { return app.OverlayAlpha() == 255; }, 3000))
      << app.OverlayAlpha();
  PumpMessages(200);
  EXPECT_EQ(Shown(rect), full) << "back exactly as before";
  EXPECT_EQ(app.GetOverlay()->Conversions(), conversions) << "no fade step converted the picture";

  // A draggable overlay stays as it is under the cursor: the user is about to grab it.
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuClickThrough, 0);
  ASSERT_TRUE(
      test::MovePointerWithXTest((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  PumpMessages(600);
  EXPECT_EQ(app.OverlayAlpha(), 255);
  ASSERT_TRUE(test::MovePointerWithXTest(20, 20));
}

// Another program's ordinary topmost window shown later covers the overlay at first;
// the overlay is back on top as soon as the system tells of the window shown (the event
// goes to the handler the system's callback calls: Wine does not pass it between
// processes). Its menus, tooltips and flyouts are another matter (z_order_test).
TEST_F(ConsiderateOverlayTest, OverlayComesBackOverALaterTopmostWindow) {
  // The desktop in front: no window of this process has the keyboard, which would keep
  // the z-order as it is.
  test::ImportOverride<decltype(&GetForegroundWindow)> desktop_in_front(
      __imp_GetForegroundWindow, []() -> HWND { return nullptr; });
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay());
  HWND overlay = app.GetOverlay()->Window().Handle();
  const RECT rect = BoundsOf(overlay);
  static const win::WindowClass window_class(L"LuvekTestTopmost", &DefWindowProcW);
  HWND later = CreateWindowExW(WS_EX_TOPMOST, window_class.Name(), L"Later", WS_POPUP | WS_VISIBLE,
                               rect.left - 10, rect.top - 10, rect.right - rect.left + 20,
                               rect.bottom - rect.top + 20, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(later);
  const auto overlay_above = [&] {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (w == overlay) return true;
      if (w == later) return false;
    }
    return false;
  };
  ASSERT_FALSE(overlay_above()) << "the later window starts in front";
  app.WindowEvents().OnWindowEvent(EVENT_OBJECT_SHOW, later, OBJID_WINDOW, CHILDID_SELF);
  EXPECT_TRUE(overlay_above());
  DestroyWindow(later);
}

// A topmost window beside the overlay covers nothing: the watch leaves the z-order
// alone, tick after tick, and brings the overlay back only once the window covers it.
// The window is the test's own, which the program takes for one of its own in front
// and never covers; the desktop in front (no foreground window) stands in for a window
// of another program.
TEST_F(ConsiderateOverlayTest, OverlayIsRaisedOnlyWhenAnotherWindowCoversIt) {
  test::ImportOverride<decltype(&GetForegroundWindow)> desktop_in_front(
      __imp_GetForegroundWindow, []() -> HWND { return nullptr; });
  test::FastClock clock(8);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay());
  HWND overlay = app.GetOverlay()->Window().Handle();
  const RECT rect = BoundsOf(overlay);
  static const win::WindowClass window_class(L"LuvekTestBeside", &DefWindowProcW);
  HWND beside =
      CreateWindowExW(WS_EX_TOPMOST, window_class.Name(), L"Beside", WS_POPUP | WS_VISIBLE, 100,
                      100, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(beside);
  PumpMessages(500);  // the start's fade-in, which raises the overlay as it draws
  static HWND watched = nullptr;
  static int raised = 0;
  static decltype(&SetWindowPos) real = nullptr;
  watched = overlay;
  raised = 0;
  test::ImportOverride<decltype(&SetWindowPos)> counting(
      __imp_SetWindowPos,
      [](HWND window, HWND after, int x, int y, int cx, int cy, UINT flags) -> BOOL {
        if (window == watched && after == HWND_TOPMOST) ++raised;
        return real(window, after, x, y, cx, cy, flags);
      });
  real = counting.Real();
  PumpMessages(2500);  // twenty seconds of the program's clock: ten ticks of the watch
  EXPECT_EQ(raised, 0) << "nothing covers it";
  SetWindowPos(beside, HWND_TOPMOST, rect.left, rect.top, 200, 100, SWP_NOACTIVATE);
  EXPECT_TRUE(PumpMessagesUntil([] { return raised > 0; }, 2000)) << "covered, it comes back";
  DestroyWindow(beside);
}

// A minute runs in seven and a half seconds: the reminder fades in at once, stays
// five seconds, goes, and comes back a minute after it first came; "Show reminder
// now" shows it once in between.
TEST_F(ConsiderateOverlayTest, ScheduleShowsAndHidesOnTime) {
  test::StoreText(kScheduleValue, L"every;1;5");
  constexpr double kSpeed = 8;
  test::FastClock clock(kSpeed);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  const double start = clock.ElapsedMs();  // the first showing begins with the program
  const auto clock_ms = [&] { return clock.ElapsedMs() - start; };
  // Built now rather than by their timer in the middle of a showing, which the time the
  // machine takes for them would delay; the first showing comes on the screen after them.
  app.Window().BuildPages();
  const double built_ms = clock_ms();
  ASSERT_TRUE(app.GetOverlay());
  const ReminderSchedule shown = app.Window().Schedule();
  EXPECT_FALSE(shown.always);
  EXPECT_EQ(shown.every_minutes, 1);
  EXPECT_EQ(shown.for_seconds, 5);
  HWND overlay = app.GetOverlay()->Window().Handle();

  struct Change {
    double at_ms;
    bool shown;
  };
  std::vector<Change> changes;
  std::vector<int> alphas_between;
  bool was_shown = false;
  bool asked = false;
  while (clock_ms() < 122000) {
    if (!asked && clock_ms() >= 80000) {
      SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuShowReminderNow, 0);
      asked = true;
    }
    PumpMessages(5);
    const bool now_shown = IsWindowVisible(overlay) != FALSE;
    ASSERT_EQ(now_shown, app.OverlayShown());
    if (now_shown != was_shown) changes.push_back({clock_ms(), now_shown});
    was_shown = now_shown;
    if (now_shown && app.OverlayAlpha() > 0 && app.OverlayAlpha() < 255) {
      alphas_between.push_back(app.OverlayAlpha());
    }
  }
  const Change expected[] = {{0, true},     {5800, false},  {60000, true}, {65800, false},
                             {80000, true}, {85800, false}, {120000, true}};
  ASSERT_EQ(changes.size(), std::size(expected));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].shown, expected[i].shown) << i;
    // 200 ms of real time: a timer late by a busy machine, not a wrong schedule.
    EXPECT_NEAR(changes[i].at_ms, std::max(expected[i].at_ms, i == 0 ? built_ms : 0), 200 * kSpeed)
        << "change " << i;
  }
  EXPECT_GE(alphas_between.size(), 4u) << "it fades in and out, it does not pop";

  // "Always" on the page shows it at once and for good.
  SendMessageW(app.Window().Control(kScheduleAlways), BM_CLICK, 0, 0);
  EXPECT_TRUE(app.Window().Schedule().always);
  PumpMessages(100);
  EXPECT_TRUE(IsWindowVisible(overlay));
  EXPECT_EQ(app.OverlayAlpha(), 255);
}

// What the Behaviour and Schedule pages show is what the next save stores; numbers
// outside their limits are brought within them, and a field without a number keeps the
// default.
TEST_F(ConsiderateOverlayTest, BehaviourPageIsSavedWithinItsLimits) {
  const struct {
    const wchar_t* minutes;
    const wchar_t* seconds;
    const wchar_t* stored;
  } cases[] = {
      {L"30", L"45", L"every;30;45"},
      {L"0", L"3", L"every;1;5"},
      {L"999", L"9999", L"every;240;600"},
      {L"", L"x", L"every;20;30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored);
    test::ClearStoredSettings();
    LuvekApp app(LuvekApp::StartScreens::kSkipped);
    SettingsWindow& window = app.Window();
    SendMessageW(window.Control(kFadeUnderCursor), BM_CLICK, 0, 0);
    SendMessageW(window.Control(kOutOfTheWay), BM_CLICK, 0, 0);
    SendMessageW(window.Control(kScheduleEvery), BM_CLICK, 0, 0);
    SetWindowTextW(window.Control(kEveryMinutes), c.minutes);
    SetWindowTextW(window.Control(kForSeconds), c.seconds);
    SendMessageW(window.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);  // back to the tray, saving
    EXPECT_EQ(test::Stored(kScheduleValue), c.stored);
    EXPECT_EQ(test::Stored(kFadeUnderCursorValue), L"REG_DWORD 0");
    EXPECT_EQ(test::Stored(kOutOfTheWayValue), L"REG_DWORD 0");
    EXPECT_EQ(test::Stored(kPrivateValue), L"REG_DWORD 0");
  }
}

// Windows tells of another program's window coming to the foreground through the
// window events, which Wine does not pass between processes: the test's own window
// stands in for one of another process (GetWindowThreadProcessId answers so), and the
// event goes to the handler that the system's callback calls.
DWORD g_other_program_pid = 0;
HWND g_other_program = nullptr;
decltype(&GetWindowThreadProcessId) g_real_thread_process_id = nullptr;

DWORD WINAPI ThreadProcessIdOfOtherProgram(HWND window, DWORD* process) {
  const DWORD thread = g_real_thread_process_id(window, process);
  if (window == g_other_program && process) *process = g_other_program_pid;
  return thread;
}

class OtherProgramWindow {
 public:
  OtherProgramWindow(const wchar_t* caption, DWORD style, const RECT& bounds)
      : pid_override_(__imp_GetWindowThreadProcessId, &ThreadProcessIdOfOtherProgram) {
    static const win::WindowClass window_class(L"LuvekTestOtherProgram", &DefWindowProcW);
    g_real_thread_process_id = pid_override_.Real();
    g_other_program_pid = GetCurrentProcessId() + 4;
    window_ = CreateWindowExW(0, window_class.Name(), caption, style, bounds.left, bounds.top,
                              bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    g_other_program = window_;
  }
  ~OtherProgramWindow() {
    if (window_) DestroyWindow(window_);
    g_other_program = nullptr;
  }
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

  HWND Handle() const { return window_; }
  // Brings it to the foreground and tells the program, as the system's event does.
  void ToForeground(LuvekApp& app) const {
    SetForegroundWindow(window_);
    app.WindowEvents().OnWindowEvent(EVENT_SYSTEM_FOREGROUND, window_, OBJID_WINDOW, CHILDID_SELF);
  }
  void Destroy() {
    DestroyWindow(window_);
    window_ = nullptr;
  }

 private:
  test::ImportOverride<decltype(&GetWindowThreadProcessId)> pid_override_;
  HWND window_ = nullptr;
};

// A program of another process that fills the overlay's monitor in the foreground
// sends the overlay away at once; a window that leaves the taskbar showing does not.
TEST_F(ConsiderateOverlayTest, StepsAsideForAFullScreenProgramAndComesBack) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay());
  HWND overlay = app.GetOverlay()->Window().Handle();
  ASSERT_TRUE(PumpMessagesUntil([&] { return IsWindowVisible(overlay) != FALSE; }, 5000));

  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  OtherProgramWindow program(L"A game", WS_POPUP | WS_VISIBLE, work);
  ASSERT_TRUE(program.Handle());
  program.ToForeground(app);
  PumpMessages(300);
  EXPECT_TRUE(IsWindowVisible(overlay)) << "the taskbar still shows";

  SetWindowPos(program.Handle(), nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN),
               GetSystemMetrics(SM_CYSCREEN), SWP_NOZORDER);
  program.ToForeground(app);
  EXPECT_TRUE(PumpMessagesUntil([&] { return !IsWindowVisible(overlay); }, 300))
      << "the overlay stayed over a full-screen program";

  // While it steps aside the program looks whether the full-screen program is still
  // there, with no news needed.
  program.Destroy();
  EXPECT_TRUE(PumpMessagesUntil([&] { return IsWindowVisible(overlay) != FALSE; }, 3000))
      << "the overlay did not come back";
}

// The shell reports busy and a full-screen Direct3D program for a full-screen window on
// any monitor: only the overlay on the foreground window's monitor steps aside. Wine has
// one monitor and answers that it accepts notifications: the shell's answer is replaced,
// and the other program's window is put on a second monitor by MonitorFromWindow's.
QUERY_USER_NOTIFICATION_STATE g_shell_state = QUNS_ACCEPTS_NOTIFICATIONS;
decltype(&MonitorFromWindow) g_real_monitor_from_window = nullptr;

HRESULT WINAPI ShellStateAnswered(QUERY_USER_NOTIFICATION_STATE* state) {
  *state = g_shell_state;
  return S_OK;
}

HMONITOR WINAPI OtherProgramOnASecondMonitor(HWND window, DWORD flags) {
  if (window == g_other_program) return reinterpret_cast<HMONITOR>(std::uintptr_t{0x5EC0});
  return g_real_monitor_from_window(window, flags);
}

TEST_F(ConsiderateOverlayTest, BusyOrDirect3dStepsAsideOnlyOnTheForegroundsMonitor) {
  test::ImportOverride<decltype(&SHQueryUserNotificationState)> shell(
      __imp_SHQueryUserNotificationState, &ShellStateAnswered);
  test::FastClock clock(8);  // the watch looks every 10 s while something holds the reminder back
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(PumpMessagesUntil([&] { return app.OverlayShown(); }, 5000));
  OtherProgramWindow program(L"A game", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400});
  ASSERT_TRUE(program.Handle());
  for (QUERY_USER_NOTIFICATION_STATE state : {QUNS_BUSY, QUNS_RUNNING_D3D_FULL_SCREEN}) {
    SCOPED_TRACE(static_cast<int>(state));
    g_shell_state = state;
    {
      test::ImportOverride<decltype(&MonitorFromWindow)> elsewhere(__imp_MonitorFromWindow,
                                                                   &OtherProgramOnASecondMonitor);
      g_real_monitor_from_window = elsewhere.Real();
      program.ToForeground(app);
      EXPECT_FALSE(PumpMessagesUntil([&] { return !app.OverlayShown(); }, 3000))
          << "held back for a program on another monitor";
    }
    program.ToForeground(app);
    EXPECT_TRUE(PumpMessagesUntil([&] { return !app.OverlayShown(); }, 300))
        << "on the overlay's monitor";
    g_shell_state = QUNS_ACCEPTS_NOTIFICATIONS;
    EXPECT_TRUE(PumpMessagesUntil([&] { return app.OverlayShown(); }, 3000)) << "back once it ends";
  }
}

// Where no taskbar shows (one that hides itself, a second monitor) the work area is the
// whole monitor, and an ordinary maximised window's frame hangs past every edge of it:
// that is everyday work, not a full-screen program. scripts/test runs this on a display
// whose work area is the whole screen; elsewhere there is nothing to show.
TEST_F(ConsiderateOverlayTest, StaysOverAMaximisedWindowWhereNoTaskbarShows) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  if (work.right - work.left != GetSystemMetrics(SM_CXSCREEN) ||
      work.bottom - work.top != GetSystemMetrics(SM_CYSCREEN)) {
    GTEST_SKIP() << "needs a work area that is the whole screen";
  }
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay());
  HWND overlay = app.GetOverlay()->Window().Handle();
  ASSERT_TRUE(PumpMessagesUntil([&] { return IsWindowVisible(overlay) != FALSE; }, 5000));

  OtherProgramWindow program(L"A document", WS_OVERLAPPEDWINDOW, RECT{100, 100, 900, 700});
  ASSERT_TRUE(program.Handle());
  ShowWindow(program.Handle(), SW_MAXIMIZE);
  program.ToForeground(app);
  const RECT bounds = BoundsOf(program.Handle());
  ASSERT_TRUE(bounds.left <= 0 && bounds.top <= 0 &&
              bounds.right >= GetSystemMetrics(SM_CXSCREEN) &&
              bounds.bottom >= GetSystemMetrics(SM_CYSCREEN))
      << "the frame covers the screen, as on Windows";
  PumpMessages(300);
  EXPECT_TRUE(IsWindowVisible(overlay)) << "the overlay stepped aside for an ordinary window";

  // The same bounds without a frame are a full-screen program.
  SetWindowLongW(program.Handle(), GWL_STYLE, WS_POPUP | WS_VISIBLE);
  SetWindowPos(program.Handle(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, SWP_NOZORDER | SWP_FRAMECHANGED);
  program.ToForeground(app);
  EXPECT_TRUE(PumpMessagesUntil([&] { return !IsWindowVisible(overlay); }, 300))
      << "a borderless window over the whole monitor still counts";
}

// A theme too large for the system's memory at a high DPI: Wine has one monitor of one
// DPI and memory to spare, so the bitmap function refuses large bitmaps on cue and the
// overlay's window hears of a 250 % monitor as Windows would tell it.
LONG g_largest_bitmap = 0;
int g_bitmaps_asked = 0;
decltype(&CreateDIBSection) g_real_create_dib_section = nullptr;

HBITMAP WINAPI CreateDibSectionUpTo(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                    HANDLE section, DWORD offset) {
  ++g_bitmaps_asked;
  if (info->bmiHeader.biWidth * std::abs(info->bmiHeader.biHeight) > g_largest_bitmap) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return g_real_create_dib_section(dc, info, usage, bits, section, offset);
}

TEST_F(ConsiderateOverlayTest, PictureTooLargeForTheDpiFallsBackOnceAndIsNotRetried) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay());
  HWND overlay = app.GetOverlay()->Window().Handle();
  const int stored_width = app.GetOverlay()->Picture().Width();
  const int stored_height = app.GetOverlay()->Picture().Height();
  test::ErrorBoxWatch boxes;
  {
    test::ImportOverride<decltype(&CreateDIBSection)> refuse(__imp_CreateDIBSection,
                                                             &CreateDibSectionUpTo);
    g_real_create_dib_section = refuse.Real();
    g_largest_bitmap = 2 * stored_width * stored_height;  // 250 % and 175 % are refused
    RECT suggested{100, 100, 100 + 5 * stored_width / 2, 100 + 5 * stored_height / 2};
    SendMessageW(overlay, WM_DPICHANGED, MAKEWPARAM(240, 240),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_TRUE(PumpMessagesUntil([&] { return boxes.Count() > 0; }, 3000)) << "the user is told";
    RECT bounds = BoundsOf(overlay);
    EXPECT_EQ(bounds.right - bounds.left, stored_width) << "shown at its stored size";
    EXPECT_EQ(bounds.bottom - bounds.top, stored_height);
    EXPECT_TRUE(IsWindowVisible(overlay));

    // Ticks and redraws draw the kept bitmap; none asks for the large one again.
    const int asked = g_bitmaps_asked;
    HWND application = win::Application::Current()->Handle();
    for (int i = 0; i < 4; ++i) {
      SendMessageW(application, WM_COMMAND, kMenuClickThrough, 0);
      SendMessageW(application, WM_TIMER, kWatchTimer, 0);
    }
    PumpMessages(500);
    EXPECT_EQ(g_bitmaps_asked, asked);
  }
  PumpMessages(300);
  const std::wstring said = boxes.LastText();
  EXPECT_EQ(boxes.Count(), 1) << "said once: " << std::string(said.begin(), said.end());
  EXPECT_NE(said.find(L"shown smaller"), std::wstring::npos);
}

// Once the user has left the input alone the cursor is not watched by a timer: the
// program asks for raw mouse input instead, and the first input (the WM_INPUT Windows
// sends) wakes the watch and ends the asking.
UINT RegisteredMouseInputs(HWND target) {
  UINT count = 0;
  GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
  std::vector<RAWINPUTDEVICE> devices(count);
  if (count && GetRegisteredRawInputDevices(devices.data(), &count, sizeof(RAWINPUTDEVICE)) ==
                   static_cast<UINT>(-1)) {
    return 0;
  }
  UINT mice = 0;
  for (const RAWINPUTDEVICE& device : devices) {
    if (device.usUsagePage == 1 && device.usUsage == 2 && device.hwndTarget == target) ++mice;
  }
  return mice;
}

TEST_F(ConsiderateOverlayTest, TheNextMouseInputWakesTheCursorWatch) {
  static DWORD idle_ms = 0;
  test::ImportOverride<decltype(&GetLastInputInfo)> idle(__imp_GetLastInputInfo,
                                                         [](LASTINPUTINFO* info) -> BOOL {
                                                           info->dwTime = GetTickCount() - idle_ms;
                                                           return TRUE;
                                                         });
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay());
  ASSERT_TRUE(app.Window().ClickThrough());
  HWND host = win::Application::Current()->Handle();
  PumpMessages(300);
  EXPECT_EQ(app.WatchPeriodMs(), 400u) << "the cursor watched while the user works";
  EXPECT_EQ(RegisteredMouseInputs(host), 0u);

  idle_ms = 20000;  // left alone, not yet away
  SendMessageW(host, WM_TIMER, kWatchTimer, 0);
  EXPECT_EQ(app.WatchPeriodMs(), static_cast<UINT>(kOverlayTopperMs)) << "only the safety check";
  EXPECT_EQ(RegisteredMouseInputs(host), 1u) << "asks for the next mouse input";

  idle_ms = 0;
  SendMessageW(host, WM_INPUT, RIM_INPUT, 0);
  EXPECT_EQ(app.WatchPeriodMs(), 400u) << "the cursor watched again";
  EXPECT_EQ(RegisteredMouseInputs(host), 0u) << "no more raw input asked for";
}

// Windows may run a program that only keeps a picture up slowly and frugally (power
// throttling), but not while one of its windows is open. Wine has no such choice; the
// lookup by name is answered with a stand-in that records what was asked.
std::vector<bool> g_throttling_asked;
decltype(&GetProcAddress) g_real_lookup = nullptr;

BOOL WINAPI RecordThrottling(HANDLE, PROCESS_INFORMATION_CLASS kind, LPVOID information,
                             DWORD size) {
  if (kind == ProcessPowerThrottling && size == sizeof(PROCESS_POWER_THROTTLING_STATE)) {
    const auto* state = static_cast<const PROCESS_POWER_THROTTLING_STATE*>(information);
    if (state->ControlMask & PROCESS_POWER_THROTTLING_EXECUTION_SPEED) {
      g_throttling_asked.push_back((state->StateMask & PROCESS_POWER_THROTTLING_EXECUTION_SPEED) !=
                                   0);
    }
  }
  return TRUE;
}

FARPROC WINAPI LookUpRecordingThrottling(HMODULE module, LPCSTR name) {
  if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF && lstrcmpA(name, "SetProcessInformation") == 0) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&RecordThrottling));
  }
  return g_real_lookup(module, name);
}

TEST_F(ConsiderateOverlayTest, PowerThrottlingOnlyWhileNoWindowIsOpen) {
  test::ImportOverride<decltype(&GetProcAddress)> lookup(__imp_GetProcAddress,
                                                         &LookUpRecordingThrottling);
  g_real_lookup = lookup.Real();
  g_throttling_asked.clear();
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND host = win::Application::Current()->Handle();
  EXPECT_EQ(g_throttling_asked, std::vector<bool>({true})) << "throttled from the start";

  SendMessageW(host, WM_COMMAND, kMenuAppSettings, 0);
  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);  // to the tray
  SendMessageW(host, WM_COMMAND, kMenuMakeTheme, 0);
  ASSERT_TRUE(app.Maker());
  SendMessageW(app.Maker()->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(g_throttling_asked, std::vector<bool>({true, false, true, false, true}))
      << "full speed while the settings window or the maker is open";
}

// Only what may cover an overlay wakes the program: an ordinary top-level window shown
// or any window brought to the foreground, not the many shows of controls, carets,
// menus, tooltips and flyouts.
TEST(WindowEventWatchTest, TellsOfTopLevelWindowsShownOrInFront) {
  static const win::WindowClass window_class(L"LuvekTestEventWindow", &DefWindowProcW);
  HWND top = CreateWindowExW(0, window_class.Name(), L"Top", WS_POPUP, 0, 0, 50, 50, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND child = CreateWindowExW(0, window_class.Name(), L"Child", WS_CHILD, 0, 0, 10, 10, top,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND flyout =
      CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, window_class.Name(), L"Flyout", WS_POPUP,
                      0, 0, 50, 50, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND tooltip =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 50,
                      20, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(top && child && flyout && tooltip);
  struct Case {
    const char* what;
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
    bool told;
  };
  const Case cases[] = {
      {"a top-level window shown", EVENT_OBJECT_SHOW, top, OBJID_WINDOW, CHILDID_SELF, true},
      {"a window in the foreground", EVENT_SYSTEM_FOREGROUND, top, OBJID_WINDOW, CHILDID_SELF,
       true},
      {"a control shown", EVENT_OBJECT_SHOW, child, OBJID_WINDOW, CHILDID_SELF, false},
      {"a caret shown", EVENT_OBJECT_SHOW, top, OBJID_CARET, CHILDID_SELF, false},
      {"an item of a window shown", EVENT_OBJECT_SHOW, top, OBJID_WINDOW, 3, false},
      {"a window gone", EVENT_OBJECT_SHOW, reinterpret_cast<HWND>(0x7ff0), OBJID_WINDOW,
       CHILDID_SELF, false},
      {"another event", EVENT_OBJECT_NAMECHANGE, top, OBJID_WINDOW, CHILDID_SELF, false},
      // Another program's popups stay above ours; one in the foreground may still fill
      // the screen.
      {"a flyout shown", EVENT_OBJECT_SHOW, flyout, OBJID_WINDOW, CHILDID_SELF, false},
      {"a tooltip shown", EVENT_OBJECT_SHOW, tooltip, OBJID_WINDOW, CHILDID_SELF, false},
      {"a flyout in the foreground", EVENT_SYSTEM_FOREGROUND, flyout, OBJID_WINDOW, CHILDID_SELF,
       true},
  };
  for (const Case& c : cases) {
    int calls = 0;
    win::WindowEventWatch watch([&] { ++calls; });
    watch.OnWindowEvent(c.event, c.window, c.object, c.child);
    EXPECT_EQ(calls, c.told ? 1 : 0) << c.what;
  }
  DestroyWindow(tooltip);
  DestroyWindow(flyout);
  DestroyWindow(top);
}

// The window events call the watch through a system callback: whatever the watch
// throws stays on this side of it.
TEST(WindowEventWatchTest, NothingThrownByTheHandlerLeavesTheCallback) {
  int calls = 0;
  win::WindowEventWatch watch([&] {
    ++calls;
    throw std::runtime_error("a bitmap could not be made");
  });
  EXPECT_NO_THROW(
      watch.OnWindowEvent(EVENT_SYSTEM_FOREGROUND, GetDesktopWindow(), OBJID_WINDOW, CHILDID_SELF));
  EXPECT_EQ(calls, 1);
}

// Wine tells a program the version that the machine's CurrentVersion key holds, as
// Windows keeps it there, when no version is configured for Wine itself (none is in the
// test prefix). Programs started while this lives are told the given one.
class ReportedSystemVersion {
 public:
  ReportedSystemVersion(DWORD major, DWORD minor, DWORD build) {
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion", 0,
                  KEY_QUERY_VALUE | KEY_SET_VALUE, key_.Put());
    // Wine 8 reads the version from the text; later Wines, as Windows 10 keeps it, from
    // the numbers.
    const std::wstring version_text = std::to_wstring(major) + L"." + std::to_wstring(minor);
    const std::wstring build_text = std::to_wstring(build);
    Set(L"CurrentVersion", REG_SZ, version_text.c_str(),
        (version_text.size() + 1) * sizeof(wchar_t));
    Set(L"CurrentMajorVersionNumber", REG_DWORD, &major, sizeof(major));
    Set(L"CurrentMinorVersionNumber", REG_DWORD, &minor, sizeof(minor));
    Set(L"CurrentBuildNumber", REG_SZ, build_text.c_str(),
        (build_text.size() + 1) * sizeof(wchar_t));
  }
  ReportedSystemVersion(const ReportedSystemVersion&) = delete;
  ReportedSystemVersion& operator=(const ReportedSystemVersion&) = delete;
  ~ReportedSystemVersion() {
    for (const Kept& kept : kept_) {
      if (kept.existed) {
        RegSetValueExW(key_.Get(), kept.name, 0, kept.type, kept.data.data(),
                       static_cast<DWORD>(kept.data.size()));
      } else {
        RegDeleteValueW(key_.Get(), kept.name);
      }
    }
  }

 private:
  struct Kept {
    const wchar_t* name;
    bool existed;
    DWORD type;
    std::vector<BYTE> data;
  };

  void Set(const wchar_t* name, DWORD type, const void* data, std::size_t size) {
    Kept kept{name, false, 0, std::vector<BYTE>(256)};
    DWORD kept_size = static_cast<DWORD>(kept.data.size());
    kept.existed = RegQueryValueExW(key_.Get(), name, nullptr, &kept.type, kept.data.data(),
                                    &kept_size) == ERROR_SUCCESS;
    kept.data.resize(kept.existed ? kept_size : 0);
    kept_.push_back(std::move(kept));
    ASSERT_EQ(RegSetValueExW(key_.Get(), name, 0, type, static_cast<const BYTE*>(data),
                             static_cast<DWORD>(size)),
              ERROR_SUCCESS);
  }

  win::RegKey key_;
  std::vector<Kept> kept_;
};

std::string HandleInTrace(HWND window) {
  char text[16];
  snprintf(text, sizeof(text), "%08x",
           static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(window)));
  return text;
}

// On Windows 10 version 2004 or later, as Wine is told here: Wine cannot hide a window
// from capture, so the program asks for exclusion from capture, then for the older
// monitor-only form, and then shows the option as unavailable; the overlay stays
// visible and the user's stored choice is kept.
TEST_F(ConsiderateOverlayTest, HidingFromCaptureAsksTheSystemAndSaysWhenItCannot) {
  test::StoreNumber(kPrivateValue, 1);
  ReportedSystemVersion version(10, 0, 19041);
  const std::size_t trace_start = test::StderrLogSize();
  test::TraceCalls relay(L"user32.SetWindowDisplayAffinity");
  test::RunningLuvek luvek;
  test::Start(luvek);
  relay.Stop();
  ASSERT_TRUE(luvek.overlay);
  ASSERT_TRUE(luvek.settings);
  const std::string overlay_handle = HandleInTrace(luvek.overlay);
  const std::string calls = test::StderrLogSince(trace_start);
  const std::size_t exclude =
      calls.find("SetWindowDisplayAffinity(" + overlay_handle + ",00000011)");
  const std::size_t monitor =
      calls.find("SetWindowDisplayAffinity(" + overlay_handle + ",00000001)");
  EXPECT_NE(exclude, std::string::npos) << calls;
  EXPECT_NE(monitor, std::string::npos) << calls;
  EXPECT_LT(exclude, monitor) << "the newer form first";

  HWND box = test::FindControl(luvek.settings, kHideFromCapture);
  EXPECT_FALSE(IsWindowEnabled(box));
  EXPECT_FALSE(test::Ticked(luvek.settings, kHideFromCapture));
  EXPECT_TRUE(
      GetWindowLongW(test::FindControl(luvek.settings, kHideFromCaptureUnavailable), GWL_STYLE) &
      WS_VISIBLE)
      << "the note says why";
  EXPECT_TRUE(IsWindowVisible(luvek.overlay));

  SendMessageW(luvek.settings, WM_CLOSE, 0, 0);  // Exit saves
  EXPECT_EQ(luvek.process.WaitForExit(10000), 0u);
  EXPECT_EQ(test::Stored(kPrivateValue), L"REG_DWORD 1") << "kept for a system that can";
}

// Before Windows 10 version 2004 the system accepts the request to exclude a window
// from capture and shows it as a black box instead. The program asks the system's
// version and nothing of the overlay's capture, and says the option is unavailable: at
// the start when it was on, and when the user ticks it. The user's choice is kept.
TEST_F(ConsiderateOverlayTest, HidingFromCaptureIsUnavailableBeforeWindows10Version2004) {
  const struct {
    const char* what;
    DWORD major, minor, build;
    bool stored_on;  // else the user ticks it
  } cases[] = {
      {"Windows 7, stored on", 6, 1, 7601, true},
      {"Windows 10 1909, stored on", 10, 0, 18363, true},
      {"Windows 10 1909, ticked", 10, 0, 18363, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ClearStoredSettings();
    test::StoreNumber(kShowSplashValue, 0);
    test::StoreNumber(kPrivateValue, c.stored_on ? 1 : 0);
    ReportedSystemVersion version(c.major, c.minor, c.build);
    const std::size_t trace_start = test::StderrLogSize();
    test::TraceCalls relay(L"user32.SetWindowDisplayAffinity;ntdll.RtlGetVersion");
    test::RunningLuvek luvek;
    test::Start(luvek);
    relay.Stop();
    ASSERT_TRUE(luvek.overlay);
    ASSERT_TRUE(luvek.settings);
    if (!c.stored_on) test::Click(luvek.settings, kHideFromCapture);
    const std::string overlay_handle = HandleInTrace(luvek.overlay);
    const std::string calls = test::StderrLogSince(trace_start);
    EXPECT_NE(calls.find("RtlGetVersion("), std::string::npos) << "the system's version is asked";
    EXPECT_EQ(calls.find("SetWindowDisplayAffinity(" + overlay_handle + ",00000011)"),
              std::string::npos)
        << calls;
    EXPECT_EQ(calls.find("SetWindowDisplayAffinity(" + overlay_handle + ",00000001)"),
              std::string::npos)
        << "no black box either";

    EXPECT_FALSE(IsWindowEnabled(test::FindControl(luvek.settings, kHideFromCapture)));
    EXPECT_FALSE(test::Ticked(luvek.settings, kHideFromCapture));
    EXPECT_TRUE(
        GetWindowLongW(test::FindControl(luvek.settings, kHideFromCaptureUnavailable), GWL_STYLE) &
        WS_VISIBLE)
        << "the note says why";
    EXPECT_TRUE(IsWindowVisible(luvek.overlay));

    SendMessageW(luvek.settings, WM_CLOSE, 0, 0);  // Exit saves
    EXPECT_EQ(luvek.process.WaitForExit(10000), 0u);
    EXPECT_EQ(test::Stored(kPrivateValue), L"REG_DWORD 1") << "kept for a system that can";
  }
}

// The program asks to hear of the session's locking and of the display on its
// application window, and lets go of both as it ends.
TEST_F(ConsiderateOverlayTest, AsksForSessionAndDisplayNewsAndLetsGoAtTheEnd) {
  const std::size_t trace_start = test::StderrLogSize();
  test::TraceCalls relay(
      L"wtsapi32.WTSRegisterSessionNotification;wtsapi32.WTSUnRegisterSessionNotification;"
      L"user32.RegisterPowerSettingNotification;user32.UnregisterPowerSettingNotification");
  test::RunningLuvek luvek;
  test::Start(luvek);
  relay.Stop();
  ASSERT_TRUE(luvek.settings);
  HWND application = test::WaitForWindow(luvek.process.Id(), L"LuvekApplication", nullptr, 5000);
  ASSERT_TRUE(application);
  SendMessageW(luvek.settings, WM_CLOSE, 0, 0);  // Exit
  EXPECT_EQ(luvek.process.WaitForExit(10000), 0u);

  const std::string calls = test::StderrLogSince(trace_start);
  const std::string window = HandleInTrace(application);
  // Each let go of after it was asked for; the power notification's handle is Wine's own.
  const std::pair<std::string, std::string> asked_then_let_go[] = {
      {"wtsapi32.WTSRegisterSessionNotification(" + window + ",00000000)",
       "wtsapi32.WTSUnRegisterSessionNotification(" + window + ")"},
      {"user32.RegisterPowerSettingNotification(" + window + ",",
       "user32.UnregisterPowerSettingNotification("},
  };
  for (const auto& [asked, let_go] : asked_then_let_go) {
    const std::size_t asked_at = calls.find("Call " + asked);
    EXPECT_NE(asked_at, std::string::npos) << asked << "\n" << calls;
    EXPECT_NE(calls.find("Call " + let_go, asked_at), std::string::npos) << let_go;
  }
}

// Windows tells the application window of the session's locking and of the display
// going off, coming on or being dimmed. Wine sends neither: the test sends the
// messages Windows would send.
enum class SystemNews {
  kLock,
  kUnlock,
  kDisplayOff,
  kDisplayOn,
  kDisplayDimmed,
  kSuspend,
  kResume
};

void Tell(SystemNews news) {
  HWND application = win::Application::Current()->Handle();
  constexpr GUID kConsoleDisplayState = {
      0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
  // POWERBROADCAST_SETTING with its one DWORD of data.
  struct {
    GUID setting;
    DWORD length;
    DWORD state;
  } display{kConsoleDisplayState, sizeof(DWORD), 0};
  switch (news) {
    case SystemNews::kLock:
    case SystemNews::kUnlock:
      SendMessageW(application, WM_WTSSESSION_CHANGE,
                   news == SystemNews::kLock ? WTS_SESSION_LOCK : WTS_SESSION_UNLOCK, 1);
      return;
    case SystemNews::kSuspend:
    case SystemNews::kResume:
      SendMessageW(application, WM_POWERBROADCAST,
                   news == SystemNews::kSuspend ? PBT_APMSUSPEND : PBT_APMRESUMEAUTOMATIC, 0);
      return;
    case SystemNews::kDisplayOff:
      display.state = 0;
      break;
    case SystemNews::kDisplayOn:
      display.state = 1;
      break;
    case SystemNews::kDisplayDimmed:
      display.state = 2;
      break;
  }
  SendMessageW(application, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
               reinterpret_cast<LPARAM>(&display));
}

struct SleepAndWake {
  const char* what;
  std::vector<SystemNews> sleep;
  // The last wakes it; those before leave it asleep.
  std::vector<SystemNews> wake;
};

const SleepAndWake kSleeps[] = {
    {"locked", {SystemNews::kLock}, {SystemNews::kUnlock}},
    {"display off", {SystemNews::kDisplayOff}, {SystemNews::kDisplayOn}},
    {"display off, then dimmed", {SystemNews::kDisplayOff}, {SystemNews::kDisplayDimmed}},
    {"locked, display off; on first",
     {SystemNews::kLock, SystemNews::kDisplayOff},
     {SystemNews::kDisplayOn, SystemNews::kUnlock}},
    {"display off, locked; unlocked first",
     {SystemNews::kDisplayOff, SystemNews::kLock},
     {SystemNews::kUnlock, SystemNews::kDisplayDimmed}},
    {"asleep", {SystemNews::kSuspend}, {SystemNews::kResume}},
};

// Asleep, the watch timer is stopped: a click-through overlay does not fade under the
// cursor. It fades as soon as the last of the session and the display wakes.
TEST_F(ConsiderateOverlayTest, WatchSleepsWhileLockedOrTheDisplayIsOff) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay());
  ASSERT_TRUE(app.Window().ClickThrough());
  const RECT rect = BoundsOf(app.GetOverlay()->Window().Handle());
  for (const SleepAndWake& row : kSleeps) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(PumpMessagesUntil([&] { return app.OverlayAlpha() == 255; }, 3000));
    ASSERT_GT(app.WatchPeriodMs(), 0u);
    for (SystemNews news : row.sleep) {
      Tell(news);
      EXPECT_EQ(app.WatchPeriodMs(), 0u) << "the watch timer still runs";
    }
    ASSERT_TRUE(
        test::MovePointerWithXTest((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    PumpMessages(500);
    EXPECT_EQ(app.OverlayAlpha(), 255) << "faded while asleep";
    for (std::size_t i = 0; i + 1 < row.wake.size(); ++i) {
      Tell(row.wake[i]);
      EXPECT_EQ(app.WatchPeriodMs(), 0u) << "woke while still locked or dark";
    }
    Tell(row.wake.back());
    EXPECT_GT(app.WatchPeriodMs(), 0u) << "the watch runs again";
    EXPECT_TRUE(PumpMessagesUntil([&] { return app.OverlayAlpha() == 51; }, 2000))
        << app.OverlayAlpha();
    ASSERT_TRUE(test::MovePointerWithXTest(20, 20));
  }
}

// A minute runs in seven and a half seconds. Going away (locked, or the display off)
// takes the showing off the screen at once and the watch sleeps; waking shows nothing
// that fell in the time away: the next showing is awaited.
TEST_F(ConsiderateOverlayTest, ScheduleIsCaughtUpAtOnceOnWaking) {
  // Ten seconds, 1.35 s here: the program's start may take most of a second after its
  // showing began, on a busy machine more.
  test::StoreText(kScheduleValue, L"every;1;10");
  for (const SleepAndWake& row : {kSleeps[0], kSleeps[1], kSleeps[5]}) {
    SCOPED_TRACE(row.what);
    test::FastClock clock(8);
    LuvekApp app(LuvekApp::StartScreens::kSkipped);  // the showing starts again
    ASSERT_TRUE(app.GetOverlay());
    HWND overlay = app.GetOverlay()->Window().Handle();
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return app.OverlayShown() && app.OverlayAlpha() == 255; }, 2000));
    for (SystemNews news : row.sleep) Tell(news);
    EXPECT_FALSE(app.OverlayShown()) << "away, the reminder goes at once";
    EXPECT_EQ(app.WatchPeriodMs(), 0u) << "and the watch sleeps";
    PumpMessages(1600);  // the showing would have ended at 10.8 s, 1350 ms from its start
    for (SystemNews news : row.wake) Tell(news);
    EXPECT_FALSE(app.OverlayShown()) << "not caught up at once";
    EXPECT_FALSE(IsWindowVisible(overlay));
    EXPECT_GT(app.WatchPeriodMs(), 0u) << "the next showing is awaited";
  }
}

}  // namespace
}  // namespace luvek

// The overlay and the open settings window go back above the windows of other programs
// that come later, but never above their menus, tooltips and flyouts: those open at the
// tray's corner, where the overlay stands by default, and must stay readable.
//
// Windows tells of the windows shown and brought to the foreground through the window
// events, which Wine does not pass between processes: the events go to the handler the
// system's callback calls, and the watch's own timer ticks as on Windows. The popups are
// real windows of the test process (a menu tracked by a thread of its own, a tooltip
// control, a tool popup); the program asks the z-order the same for any process's.
#include <windows.h>
#include <commctrl.h>
#include <dwmapi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/luvek_app.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "win/application.h"
#include "win/window.h"
#include "win/window_event_watch.h"

extern "C" decltype(&GetForegroundWindow) __imp_GetForegroundWindow;
extern "C" decltype(&DwmGetWindowAttribute) __imp_DwmGetWindowAttribute;
extern "C" decltype(&SetWindowPos) __imp_SetWindowPos;

namespace luvek {
namespace {

using test::PumpMessages;
using test::PumpMessagesUntil;

bool Above(HWND upper, HWND lower) {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == upper) return true;
    if (w == lower) return false;
  }
  return false;
}

RECT BoundsOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// A window that lies over another program's others.
class TestWindow {
 public:
  TestWindow(const wchar_t* class_name, DWORD ex_style, DWORD style, const RECT& bounds) {
    window_ = CreateWindowExW(ex_style, class_name, L"", style, bounds.left, bounds.top,
                              bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  virtual ~TestWindow() {
    if (window_) DestroyWindow(window_);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND Handle() const { return window_; }

 protected:
  TestWindow() = default;
  HWND window_ = nullptr;
};

const wchar_t* PlainClass() {
  static const win::WindowClass window_class(L"LuvekTestOtherWindow", &DefWindowProcW);
  return window_class.Name();
}

// An always-on-top window of another program: a sticky note, a video in a corner.
std::unique_ptr<TestWindow> OrdinaryTopmostWindow(const RECT& bounds) {
  return std::make_unique<TestWindow>(PlainClass(), WS_EX_TOPMOST, WS_POPUP, bounds);
}

// A tray flyout or a drop-down list: a popup that never takes the keyboard.
std::unique_ptr<TestWindow> ToolPopup(const RECT& bounds) {
  return std::make_unique<TestWindow>(
      PlainClass(), WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, WS_POPUP, bounds);
}

// A tooltip of the common controls, shown where its program asks (a tracking tooltip),
// sized by the control for its text.
class Tooltip : public TestWindow {
 public:
  explicit Tooltip(const RECT& bounds) {
    window_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    static wchar_t text[] = L"Another program's tooltip, long enough to be seen";
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.lpszText = text;
    SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(window_, TTM_TRACKPOSITION, 0, MAKELPARAM(bounds.left, bounds.top));
    SendMessageW(window_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  }
};

// A context menu of twelve items, opened by another thread with TrackPopupMenu as a
// program opens one at a right click. The thread stays in the menu's modal loop until
// the menu is closed. Either the menu's bottom right corner is at `bounds`' bottom
// right, or the menu opens at the screen's top left and the window that opened it, an
// ordinary window of a thread in menu mode, stands at `bounds` (a program that draws
// its own menus).
class PopupMenu : public TestWindow {
 public:
  enum class Over { kMenu, kOwnerInMenuMode };

  PopupMenu(const RECT& bounds, Over over)
      : thread_([this, bounds, over] { Track(bounds, over); }) {
    PumpMessagesUntil([&] { return MenuOfThread() != nullptr || done_.load(); }, 5000);
    window_ = over == Over::kMenu ? MenuOfThread() : owner_.load();
  }
  ~PopupMenu() override {
    if (HWND owner = owner_.load()) PostMessageW(owner, kCloseMenu, 0, 0);
    thread_.join();
    window_ = nullptr;  // gone with its menu
  }

 private:
  static constexpr UINT kCloseMenu = WM_APP + 1;

  // The menu's own loop hands the message over as it waits.
  static LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kCloseMenu) {
      EndMenu();
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  HWND MenuOfThread() const {
    HWND found = nullptr;
    EnumThreadWindows(
        thread_id_.load(),
        [](HWND window, LPARAM found) -> BOOL {
          wchar_t name[16] = {};
          GetClassNameW(window, name, 16);
          if (lstrcmpW(name, L"#32768") != 0 || !IsWindowVisible(window)) return TRUE;
          *reinterpret_cast<HWND*>(found) = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }

  void Track(const RECT& bounds, Over over) {
    static const win::WindowClass owner_class(L"LuvekTestMenuOwner", &OwnerProcedure);
    const bool owner_over = over == Over::kOwnerInMenuMode;
    const RECT place = owner_over ? bounds : RECT{0, 0, 1, 1};
    HWND owner =
        CreateWindowExW(owner_over ? WS_EX_TOPMOST : 0, owner_class.Name(), L"Menu owner", WS_POPUP,
                        place.left, place.top, place.right - place.left, place.bottom - place.top,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (owner_over) ShowWindow(owner, SW_SHOWNOACTIVATE);
    HMENU menu = CreatePopupMenu();
    for (int i = 1; i <= 12; ++i) {
      AppendMenuW(menu, MF_STRING, i, (L"Item " + std::to_wstring(i)).c_str());
    }
    thread_id_.store(GetCurrentThreadId());
    owner_.store(owner);
    if (owner_over) {
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 0, 0, 0, owner, nullptr);
    } else {
      TrackPopupMenu(menu, TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, bounds.right,
                     bounds.bottom, 0, owner, nullptr);
    }
    owner_.store(nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
    done_.store(true);
  }

  std::atomic<DWORD> thread_id_{0};
  std::atomic<HWND> owner_{nullptr};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

class ZOrderTest : public testing::Test {
 protected:
  void SetUp() override {
    test::ClearStoredSettings();
    test::StoreNumber(kShowSplashValue, 0);
    ASSERT_TRUE(test::MovePointerWithXTest(20, 20)) << "xdotool is needed";
  }
  void TearDown() override { test::ClearStoredSettings(); }

  // The desktop in front: no window of this process has the keyboard, which would keep
  // the z-order as it is.
  test::ImportOverride<decltype(&GetForegroundWindow)> desktop_in_front_{
      __imp_GetForegroundWindow, []() -> HWND { return nullptr; }};
};

// The overlay of the app's first reminder once it is on the screen and its start's
// fade-in, which raises it as it draws, is over; null when it did not come.
HWND ShownOverlay(LuvekApp& app) {
  if (!app.GetOverlay()) return nullptr;
  HWND overlay = app.GetOverlay()->Window().Handle();
  if (!PumpMessagesUntil([&] { return IsWindowVisible(overlay) != FALSE; }, 5000)) return nullptr;
  PumpMessages(500);
  return overlay;
}

// Where a popup opened at the overlay's bottom right corner lies over it.
RECT CornerOf(const RECT& rect) {
  return {rect.right - 120, rect.bottom - 60, rect.right - 10, rect.bottom - 10};
}

// Tells the program as Windows would that `window` was shown, and that `front` came to
// the foreground; then lets the watch's timer tick, as the minute's check does.
void TellShownThenInFront(LuvekApp& app, HWND shown, HWND front) {
  app.WindowEvents().OnWindowEvent(EVENT_OBJECT_SHOW, shown, OBJID_WINDOW, CHILDID_SELF);
  app.WindowEvents().OnWindowEvent(EVENT_SYSTEM_FOREGROUND, front, OBJID_WINDOW, CHILDID_SELF);
  PumpMessages(1000);
}

// A popup opened over the overlay's corner while an ordinary window of another program
// covers the overlay: the overlay stays under the popup through its showing, the
// ordinary window coming to the front, and the watch's ticks; once the popup has gone,
// the next foreground change brings the overlay back above the ordinary window.
TEST_F(ZOrderTest, OverlayStaysUnderAnotherProgramsPopupAndComesBackAfterIt) {
  const struct {
    const char* what;
    std::function<std::unique_ptr<TestWindow>(const RECT&)> open;
  } popups[] = {
      {"a context menu",
       [](const RECT& at) { return std::make_unique<PopupMenu>(at, PopupMenu::Over::kMenu); }},
      {"a window of a thread in menu mode",
       [](const RECT& at) {
         return std::make_unique<PopupMenu>(at, PopupMenu::Over::kOwnerInMenuMode);
       }},
      {"a tooltip", [](const RECT& at) { return std::make_unique<Tooltip>(at); }},
      {"a tool popup", &ToolPopup},
  };
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND overlay = ShownOverlay(app);
  ASSERT_TRUE(overlay);
  const RECT rect = BoundsOf(overlay);
  const RECT corner = CornerOf(rect);
  for (const auto& popup : popups) {
    SCOPED_TRACE(popup.what);
    std::unique_ptr<TestWindow> ordinary = OrdinaryTopmostWindow(rect);
    ASSERT_TRUE(Above(ordinary->Handle(), overlay));
    {
      std::unique_ptr<TestWindow> shown = popup.open(corner);
      HWND popup_window = shown->Handle();
      ASSERT_TRUE(popup_window && IsWindowVisible(popup_window));
      // Wine's X11 driver may restack a window it has just mapped by the X server's
      // order; on Windows a popup opens at the top, where it is put back here.
      if (!Above(popup_window, overlay)) {
        SetWindowPos(popup_window, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      ASSERT_TRUE(PumpMessagesUntil([&] { return Above(popup_window, overlay); }, 2000))
          << "the popup opens over the overlay";
      RECT overlap{};
      const RECT popup_rect = BoundsOf(popup_window);
      ASSERT_TRUE(IntersectRect(&overlap, &popup_rect, &rect));
      TellShownThenInFront(app, popup_window, ordinary->Handle());
      EXPECT_TRUE(Above(popup_window, overlay)) << "the overlay climbed over the popup";
    }
    TellShownThenInFront(app, ordinary->Handle(), ordinary->Handle());
    EXPECT_TRUE(Above(overlay, ordinary->Handle()))
        << "the overlay stayed under an ordinary window";
  }
}

// Where each window was put in the z-order, as the overlay asked Windows.
std::vector<std::pair<HWND, HWND>> g_insertions;
decltype(&SetWindowPos) g_real_set_window_pos = nullptr;

BOOL WINAPI RecordedSetWindowPos(HWND window, HWND after, int x, int y, int cx, int cy,
                                 UINT flags) {
  if (!(flags & SWP_NOZORDER)) g_insertions.emplace_back(window, after);
  return g_real_set_window_pos(window, after, x, y, cx, cy, flags);
}

// A showing that comes on the screen while another program's menu is open over the
// overlay's place is put just below the menu, not over it; with no popup there it comes
// on top. What the overlay asks of the z-order is read from its calls: Wine's X11 driver
// restacks a newly mapped window by the X server's order afterwards, which Windows does not.
TEST_F(ZOrderTest, AShowingThatBeginsUnderAnotherProgramsMenuStaysUnderIt) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND overlay = ShownOverlay(app);
  ASSERT_TRUE(overlay);
  const RECT corner = CornerOf(BoundsOf(overlay));
  HWND application = win::Application::Current()->Handle();
  g_real_set_window_pos = __imp_SetWindowPos;
  for (const bool menu_open : {true, false}) {
    SCOPED_TRACE(menu_open ? "a menu open over its place" : "nothing over its place");
    SendMessageW(application, WM_COMMAND, kMenuHideOrShowReminder, 0);  // "Hide reminders"
    ASSERT_TRUE(PumpMessagesUntil([&] { return !IsWindowVisible(overlay); }, 5000));
    std::unique_ptr<TestWindow> menu;
    if (menu_open) {
      menu = std::make_unique<PopupMenu>(corner, PopupMenu::Over::kMenu);
      ASSERT_TRUE(menu->Handle() && IsWindowVisible(menu->Handle()));
    }
    g_insertions.clear();
    {
      test::ImportOverride<decltype(&SetWindowPos)> recorded{__imp_SetWindowPos,
                                                             &RecordedSetWindowPos};
      SendMessageW(application, WM_COMMAND, kMenuHideOrShowReminder, 0);  // "Show reminders"
      ASSERT_TRUE(PumpMessagesUntil([&] { return IsWindowVisible(overlay) != FALSE; }, 5000));
    }
    std::vector<HWND> overlay_put_after;
    for (const auto& [window, after] : g_insertions) {
      if (window == overlay) overlay_put_after.push_back(after);
    }
    ASSERT_FALSE(overlay_put_after.empty()) << "the showing asked for no place in the z-order";
    if (menu_open) {
      for (HWND after : overlay_put_after) {
        EXPECT_EQ(after, menu->Handle()) << "the showing was put over the menu";
      }
    } else {
      EXPECT_EQ(overlay_put_after.back(), HWND_TOP);
    }
  }
}

// Where a window is cloaked (on another virtual desktop, or a suspended app's frame),
// DWM keeps it off the screen: it neither covers the overlay nor holds it back. Wine has
// no cloaking: DWM's answer for the chosen window is given by the test.
HWND g_cloaked = nullptr;
decltype(&DwmGetWindowAttribute) g_real_window_attribute = nullptr;

HRESULT WINAPI AttributeWithCloaked(HWND window, DWORD attribute, void* value, DWORD size) {
  if (attribute == DWMWA_CLOAKED && size == sizeof(DWORD)) {
    *static_cast<DWORD*>(value) = window == g_cloaked ? DWM_CLOAKED_SHELL : 0;
    return S_OK;
  }
  return g_real_window_attribute(window, attribute, value, size);
}

TEST_F(ZOrderTest, CloakedWindowsNeitherCoverTheOverlayNorHoldItBack) {
  test::ImportOverride<decltype(&DwmGetWindowAttribute)> dwm(__imp_DwmGetWindowAttribute,
                                                             &AttributeWithCloaked);
  g_real_window_attribute = dwm.Real();
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND overlay = ShownOverlay(app);
  ASSERT_TRUE(overlay);
  const RECT rect = BoundsOf(overlay);

  {
    SCOPED_TRACE("a cloaked window over the overlay");
    std::unique_ptr<TestWindow> cloaked = OrdinaryTopmostWindow(rect);
    g_cloaked = cloaked->Handle();
    ASSERT_TRUE(Above(g_cloaked, overlay));
    TellShownThenInFront(app, g_cloaked, g_cloaked);
    EXPECT_TRUE(Above(g_cloaked, overlay)) << "raised over a window nobody sees";
  }
  {
    SCOPED_TRACE("a cloaked flyout over an ordinary window over the overlay");
    std::unique_ptr<TestWindow> ordinary = OrdinaryTopmostWindow(rect);
    std::unique_ptr<TestWindow> cloaked = ToolPopup(rect);
    g_cloaked = cloaked->Handle();
    ASSERT_TRUE(Above(g_cloaked, overlay));
    TellShownThenInFront(app, ordinary->Handle(), ordinary->Handle());
    EXPECT_TRUE(Above(overlay, ordinary->Handle())) << "held back by a flyout nobody sees";
  }
  g_cloaked = nullptr;
}

// The open settings window is kept in front by the watch's ticks; a popup over it stays
// above it, and an ordinary window over it does not.
TEST_F(ZOrderTest, SettingsWindowStaysUnderAnotherProgramsPopup) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuAppSettings, 0);
  HWND settings = app.Window().Handle();
  ASSERT_TRUE(app.Window().IsOpen());
  PumpMessages(300);
  const RECT rect = BoundsOf(settings);
  const RECT inside{rect.left + 40, rect.top + 40, rect.left + 240, rect.top + 200};
  {
    std::unique_ptr<TestWindow> popup = ToolPopup(inside);
    ASSERT_TRUE(Above(popup->Handle(), settings));
    PumpMessages(2000);  // a few of the settings window's ticks
    EXPECT_TRUE(Above(popup->Handle(), settings)) << "the settings window climbed over the popup";
  }
  std::unique_ptr<TestWindow> ordinary = OrdinaryTopmostWindow(inside);
  ASSERT_TRUE(Above(ordinary->Handle(), settings));
  EXPECT_TRUE(PumpMessagesUntil([&] { return Above(settings, ordinary->Handle()); }, 2000))
      << "the settings window stayed under an ordinary window";
}

}  // namespace
}  // namespace luvek

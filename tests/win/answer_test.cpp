// Answering a reminder on the screen, in the running program: the Done and Snooze keys
// (WM_HOTKEY, as the system sends it for a key pressed in any program), the overlay's
// menu (opened by a right click sent through SendInput, its items read and picked from
// within the menu's own loop, as keys the menu window receives) and the tray's entries
// (the menu as the tray callback opens it, its commands as WM_COMMAND).
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/luvek_app.h"
#include "settings/settings_store_win.h"
#include "support/fast_clock.h"
#include "support/gui_helpers.h"
#include "support/process_helpers.h"
#include "ui/keys_page.h"
#include "ui/reminders_page.h"
#include "ui/settings_page.h"
#include "win/application.h"
#include "win/controls.h"

namespace luvek {
namespace {

HWND ApplicationWindow() { return win::Application::Current()->Handle(); }

void PressHotkey(HotkeyCommand command) {
  SendMessageW(ApplicationWindow(), WM_HOTKEY, kFirstHotkeyId + static_cast<int>(command), 0);
}

void Command(UINT command) { SendMessageW(ApplicationWindow(), WM_COMMAND, command, 0); }

// The user's program in front: a window of the test's own, which the system lets it
// bring to the foreground.
class OtherProgram {
 public:
  OtherProgram() {
    window_ = CreateWindowExW(0, WC_STATICW, L"Other program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                              0, 200, 150, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(window_);
    test::PumpMessages(100);
  }
  ~OtherProgram() { DestroyWindow(window_); }
  HWND Handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// The texts of a menu's items, a submenu's after its own, indented.
std::vector<std::wstring> MenuTexts(HMENU menu, const std::wstring& indent = L"") {
  std::vector<std::wstring> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
    const bool grayed = (state & MF_GRAYED) && !(state & MF_SEPARATOR);
    texts.push_back(indent + (text[0] ? text : L"-") + (grayed ? L" (grayed)" : L""));
    if (HMENU sub = GetSubMenu(menu, i)) {
      for (const std::wstring& item : MenuTexts(sub, indent + L"  ")) texts.push_back(item);
    }
  }
  return texts;
}

// What the open menu showed, and the keys that pick from it (none: it closes).
struct OpenMenu {
  std::vector<std::wstring> texts;
  HWND foreground = nullptr;  // while it was open
  std::vector<WORD> keys;
};
OpenMenu g_menu;

// Runs within the menu's own loop, where a timer still runs.
void CALLBACK ReadAndPick(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND menu_window = FindWindowW(L"#32768", nullptr);
  if (!menu_window) return;
  g_menu.texts = MenuTexts(reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0)));
  g_menu.foreground = GetForegroundWindow();
  if (g_menu.keys.empty()) EndMenu();
  for (WORD key : g_menu.keys) {
    PostMessageW(menu_window, WM_KEYDOWN, key, 0);
    PostMessageW(menu_window, WM_KEYUP, key, 0xC0000001);
  }
}

// Right-clicks the middle of `window` as a mouse does, and reads the menu that opens.
OpenMenu RightClick(HWND window, std::vector<WORD> keys = {}) {
  g_menu = OpenMenu{};
  g_menu.keys = std::move(keys);
  RECT bounds{};
  GetWindowRect(window, &bounds);
  SetCursorPos((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  test::PumpMessages(50);
  SetTimer(nullptr, 0, 300, &ReadAndPick);
  INPUT down{};
  down.type = INPUT_MOUSE;
  down.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  INPUT up = down;
  up.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  test::Send({down, up});
  test::PumpMessages(800);
  return g_menu;
}

// Shift+F10 or the menu key on a window that has the keyboard: the system sends the
// message without a place.
OpenMenu MenuKey(HWND window) {
  g_menu = OpenMenu{};
  SetTimer(nullptr, 0, 300, &ReadAndPick);
  SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
  return g_menu;
}

std::vector<std::wstring> TrayMenuTexts() {
  g_menu = OpenMenu{};
  SetTimer(nullptr, 0, 300, &ReadAndPick);
  SendMessageW(ApplicationWindow(), kTrayCallback, MAKEWPARAM(200, 200),
               MAKELPARAM(WM_CONTEXTMENU, kTrayIconId));
  return g_menu.texts;
}

const std::vector<std::wstring> kOverlayMenu{L"Done",
                                             L"Snooze for 10 minutes",
                                             L"Snooze for 5 minutes",
                                             L"Snooze for 15 minutes",
                                             L"Snooze for 30 minutes",
                                             L"-",
                                             L"Pause this reminder",
                                             L"-",
                                             L"App Settings"};

class AnswerTest : public testing::Test {
 protected:
  void SetUp() override {
    test::ClearStoredSettings();
    test::StoreNumber(kShowSplashValue, 0);
  }
  void TearDown() override { test::ClearStoredSettings(); }
};

// The two keys are on the Keys page with the others, work at once and are kept.
TEST_F(AnswerTest, DoneAndSnoozeKeysAreSetOnTheKeysPageAndKept) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  const auto type = [&](HotkeyCommand command, BYTE key) {
    HWND field = app.Window().Control(HotkeyFieldId(command));
    ASSERT_TRUE(field);
    SendMessageW(field, HKM_SETHOTKEY, MAKEWORD(key, HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
    SendMessageW(GetParent(field), WM_COMMAND, MAKEWPARAM(HotkeyFieldId(command), EN_CHANGE),
                 reinterpret_cast<LPARAM>(field));
  };
  type(HotkeyCommand::kDone, 'D');
  type(HotkeyCommand::kSnooze, 'Z');
  EXPECT_FALSE(RegisterHotKey(nullptr, 0x7000, MOD_CONTROL | MOD_ALT, 'D')) << "held by Luvek";
  EXPECT_FALSE(RegisterHotKey(nullptr, 0x7001, MOD_CONTROL | MOD_ALT, 'Z')) << "held by Luvek";
  EXPECT_EQ(win::ControlText(app.Window().Control(kHotkeyLabelFirst + 3)), L"&Done:");
  EXPECT_EQ(win::ControlText(app.Window().Control(kHotkeyLabelFirst + 4)), L"Snoo&ze:");
  type(HotkeyCommand::kSnooze, 'D');
  EXPECT_EQ(win::ControlText(app.Window().Control(HotkeyNoteId(HotkeyCommand::kSnooze))),
            L"Ctrl+Alt+D is already the key for Done");
  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(test::Stored(kHotkeyDoneValue), L"ctrl+alt+68");
  EXPECT_EQ(test::Stored(kHotkeySnoozeValue), L"ctrl+alt+90");
}

// The overlay's menu, on an overlay that takes clicks: the answers with the reminder's
// own length first, the pause and the settings. The right click leaves the user's
// program in front; the menu takes the foreground while it is open and gives it back.
TEST_F(AnswerTest, TheOverlayMenuOffersTheAnswersAndGivesTheForegroundBack) {
  test::StoreNumber(kClickThroughValue, 0);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown());
  HWND overlay = app.GetOverlay()->Window().Handle();
  OtherProgram other;
  ASSERT_EQ(GetForegroundWindow(), other.Handle());
  const OpenMenu menu = RightClick(overlay);
  EXPECT_EQ(menu.texts, kOverlayMenu);
  EXPECT_EQ(menu.foreground, overlay) << "the menu's owner is in front while it is open";
  EXPECT_EQ(GetForegroundWindow(), other.Handle()) << "and gives the foreground back";
  EXPECT_TRUE(app.OverlayShown()) << "a menu closed without a choice changes nothing";
  EXPECT_EQ(MenuKey(overlay).texts, kOverlayMenu) << "from the keyboard";
}

// "Pause this reminder" switches the reminder off as its box on the Reminders page does,
// and keeps it so at once; "App Settings" opens the window on that reminder.
TEST_F(AnswerTest, TheOverlayMenuPausesTheReminderAndOpensItsSettings) {
  test::StoreNumber(kClickThroughValue, 0);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.AddReminder());
  // The new reminder, selected, takes clicks too.
  SendMessageW(app.Window().Control(kClickThrough), BM_CLICK, 0, 0);
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown(1));
  ASSERT_FALSE(app.CurrentSettings().reminders[1].click_through);
  // Nothing selected, Up takes the last item: App Settings, then the pause above it.
  RightClick(app.GetOverlay(1)->Window().Handle(), {VK_UP, VK_UP, VK_RETURN});
  EXPECT_EQ(g_menu.texts, kOverlayMenu);
  EXPECT_FALSE(app.CurrentSettings().reminders[1].enabled);
  EXPECT_EQ(app.GetOverlay(1), nullptr) << "its overlay is gone";
  EXPECT_TRUE(app.OverlayShown(0)) << "the other reminder stays";
  const std::wstring second_key = ReminderKeyPath(app.CurrentSettings().reminders[1].number);
  EXPECT_EQ(test::Stored(second_key.c_str(), kEnabledValue), L"REG_DWORD 0") << "kept at once";

  RightClick(app.GetOverlay(0)->Window().Handle(), {VK_UP, VK_RETURN});
  EXPECT_TRUE(IsWindowVisible(app.Window().Handle())) << "App Settings";
  EXPECT_EQ(app.CurrentSettings().reminders[0].enabled, true);
}

// An overlay that lets clicks through has no menu: the click reaches the window below.
TEST_F(AnswerTest, AClickThroughOverlayOpensNoMenu) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  ASSERT_TRUE(app.CurrentSettings().reminders[0].click_through);
  ASSERT_TRUE(app.OverlayShown());
  EXPECT_TRUE(RightClick(app.GetOverlay()->Window().Handle()).texts.empty());
}

// With one reminder on the screen the tray's menu answers it itself; with several,
// each one on the screen has its answers beside it in the Reminders menu, and one that
// is not on the screen keeps its plain entry.
TEST_F(AnswerTest, TheTrayOffersTheAnswersOfTheRemindersOnTheScreen) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown());
  std::vector<std::wstring> one = TrayMenuTexts();
  ASSERT_GE(one.size(), 8u);
  EXPECT_EQ(std::vector<std::wstring>(one.begin() + 5, one.begin() + 8),
            (std::vector<std::wstring>{L"Show reminder now (grayed)", L"Done",
                                       L"Snooze for 10 minutes"}));

  ASSERT_TRUE(app.AddReminder());
  ASSERT_TRUE(app.AddReminder());
  test::PumpMessages(300);
  SendMessageW(app.Window().Control(kReminderEnabled), BM_CLICK, 0, 0);  // the third, selected
  test::PumpMessages(300);
  ASSERT_FALSE(app.OverlayShown(2));
  const std::vector<std::wstring> several = TrayMenuTexts();
  const std::wstring first = app.CurrentSettings().reminders[0].name;
  const std::wstring second = app.CurrentSettings().reminders[1].name;
  const std::wstring third = app.CurrentSettings().reminders[2].name;
  std::vector<std::wstring> reminders{L"Reminders"};
  for (const std::wstring& name : {first, second}) {
    for (const std::wstring& item : std::initializer_list<std::wstring>{
             name, L"  Done", L"  Snooze for 10 minutes", L"  -", L"  App Settings"}) {
      reminders.push_back(L"  " + item);
    }
  }
  reminders.push_back(L"  " + third);
  const auto at = std::find(several.begin(), several.end(), L"Reminders");
  ASSERT_NE(at, several.end());
  EXPECT_EQ(std::vector<std::wstring>(at, at + static_cast<std::ptrdiff_t>(reminders.size())),
            reminders);
  EXPECT_EQ(std::find(several.begin(), at, L"Done"), at) << "not in the menu itself";
}

// Ten minutes of the program's clock in five seconds.
constexpr double kSpeed = 120;
constexpr double kMinuteMs = 60000;

// The keys answer every reminder on the screen, each by its own presence, and leave the
// user's program in front. A reminder shown always: Snooze hides it for ten minutes;
// Done for the rest of the day.
TEST_F(AnswerTest, TheKeysAnswerEveryReminderOnTheScreenAndTakeNoFocus) {
  test::FastClock clock(kSpeed);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.AddReminder());
  app.Window().Hide();
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown(0) && app.OverlayShown(1));
  OtherProgram other;
  const auto both = [&](bool shown) {
    return app.OverlayShown(0) == shown && app.OverlayShown(1) == shown;
  };

  PressHotkey(HotkeyCommand::kSnooze);
  const double snoozed_at = clock.ElapsedMs();
  EXPECT_EQ(app.ReminderCounts(0)->snoozed, 1u);
  EXPECT_EQ(app.ReminderCounts(1)->snoozed, 1u);
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return both(false); }, 3000)) << "both hide";
  EXPECT_EQ(GetForegroundWindow(), other.Handle());
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return both(true); }, 15000)) << "and come back";
  EXPECT_GE(clock.ElapsedMs() - snoozed_at, 10 * kMinuteMs - 1000) << "after ten minutes";
  EXPECT_LT(clock.ElapsedMs() - snoozed_at, 12 * kMinuteMs);

  PressHotkey(HotkeyCommand::kDone);
  EXPECT_EQ(app.ReminderCounts(0)->done, 1u);
  EXPECT_EQ(app.ReminderCounts(1)->done, 1u);
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return both(false); }, 3000)) << "both fade out";
  EXPECT_EQ(GetForegroundWindow(), other.Handle());
  test::PumpMessages(8000);  // sixteen minutes
  EXPECT_TRUE(both(false)) << "done for the day";
  PressHotkey(HotkeyCommand::kSnooze);
  EXPECT_EQ(app.ReminderCounts(0)->snoozed, 1u) << "nothing on the screen to answer";
}

// The overlay's menu and the tray answer one reminder and leave the others as they are;
// a length chosen in the menu is used instead of the reminder's own.
TEST_F(AnswerTest, TheMenusAnswerTheirOwnReminderOnly) {
  test::StoreNumber(kClickThroughValue, 0);
  test::FastClock clock(kSpeed);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.AddReminder());
  app.Window().Hide();
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown(0) && app.OverlayShown(1));
  OtherProgram other;

  // Done, then the reminder's own ten minutes, then five minutes.
  // Before the click: the menu's time is part of the wait measured.
  const double snoozed_at = clock.ElapsedMs();
  RightClick(app.GetOverlay(0)->Window().Handle(), {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(g_menu.texts, kOverlayMenu);
  EXPECT_EQ(app.ReminderCounts(0)->snoozed, 1u);
  EXPECT_EQ(app.ReminderCounts(1)->snoozed, 0u);
  EXPECT_EQ(GetForegroundWindow(), other.Handle());
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return !app.OverlayShown(0); }, 3000));
  EXPECT_TRUE(app.OverlayShown(1));

  Command(kMenuReminderDone + 1);  // the second reminder's "Done" in the tray
  EXPECT_EQ(app.ReminderCounts(1)->done, 1u);
  EXPECT_EQ(app.ReminderCounts(0)->done, 0u);
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return !app.OverlayShown(1); }, 3000));

  EXPECT_TRUE(test::PumpMessagesUntil([&] { return app.OverlayShown(0); }, 8000));
  EXPECT_GE(clock.ElapsedMs() - snoozed_at, 5 * kMinuteMs - 1000);
  EXPECT_LT(clock.ElapsedMs() - snoozed_at, 7 * kMinuteMs) << "after five minutes, not ten";
  EXPECT_FALSE(app.OverlayShown(1));
}

}  // namespace
}  // namespace luvek

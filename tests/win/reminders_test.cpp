// Several reminders in the running program: each its own overlay at its own place and
// opacity, dragged on its own, all answering the tray at once, and no more than twenty.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "app/luvek_app.h"
#include "overlay/placement.h"
#include "settings/reminder_rules.h"
#include "ui/reminders_page.h"
#include "ui/settings_window.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/in_process_program.h"
#include "support/process_helpers.h"
#include "win/application.h"
#include "win/registry_key.h"
#include "win/screen.h"

namespace luvek {
namespace {

class RemindersTest : public testing::Test {
 protected:
  void SetUp() override {
    test::ClearStoredSettings();
    test::StoreNumber(kShowSplashValue, 0);
    ASSERT_TRUE(test::MovePointerWithXTest(5, 5)) << "xdotool is needed";
  }
  void TearDown() override { test::ClearStoredSettings(); }
};

// A further reminder's values, in its own subkey.
void StoreReminder(int number, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts) {
  win::RegistryKey key(HKEY_CURRENT_USER);
  ASSERT_TRUE(key.OpenKey(ReminderKeyPath(number), true));
  for (const auto& [name, text] : texts) key.WriteString(name, text);
}

RECT BoundsOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

void Command(UINT command) { SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, command, 0); }

// The first reminder at the bottom right, as always; a second one where the user put it,
// at half the opacity: both on the screen at once, the second dimmer.
TEST_F(RemindersTest, TwoRemindersShowAtTheirPlacesWithTheirOpacities) {
  StoreReminder(2, {{kOpacityValue, L"128"}, {kAlignmentValue, L"user"}, {kPositionValue, L"tl;100;120;"}});
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_EQ(app.ReminderCount(), 2u);
  ASSERT_TRUE(app.GetOverlay(0) && app.GetOverlay(1));
  HWND first = app.GetOverlay(0)->Window().Handle();
  HWND second = app.GetOverlay(1)->Window().Handle();
  test::PumpMessages(300);
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_TRUE(IsWindowVisible(second));
  const RECT work = win::WorkArea();
  const RECT a = BoundsOf(first);
  const RECT b = BoundsOf(second);
  EXPECT_EQ(a.right, work.right - kOverlayRightMargin);
  EXPECT_EQ(a.bottom, work.bottom);
  EXPECT_EQ(b.left, work.left + 100);
  EXPECT_EQ(b.top, work.top + 120);
  EXPECT_EQ(app.OverlayAlpha(0), 255);
  EXPECT_EQ(app.OverlayAlpha(1), 128);
  // The same picture at two opacities over the same black desktop.
  const COLORREF bright = test::ScreenPixel((a.left + a.right) / 2, (a.top + a.bottom) / 2);
  const COLORREF dim = test::ScreenPixel((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  EXPECT_LT(GetGValue(dim), GetGValue(bright)) << "the second overlay is drawn at its own opacity";
}

// Two reminders at the same corner start stacked, not on top of each other; dragging
// one keeps its own new place and leaves the other where it was.
TEST_F(RemindersTest, SameCornerStacksAndDraggingOneKeepsTheOther) {
  StoreReminder(2, {{kAlignmentValue, L"br"}});
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay(0) && app.GetOverlay(1));
  HWND first = app.GetOverlay(0)->Window().Handle();
  HWND second = app.GetOverlay(1)->Window().Handle();
  RECT a = BoundsOf(first);
  const RECT b = BoundsOf(second);
  RECT overlap{};
  EXPECT_FALSE(IntersectRect(&overlap, &a, &b)) << "stacked";
  EXPECT_EQ(b.right, a.right) << "in the same column";

  SendMessageW(first, WM_ENTERSIZEMOVE, 0, 0);
  SetWindowPos(first, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(first, WM_EXITSIZEMOVE, 0, 0);
  test::PumpMessages(100);
  a = BoundsOf(first);
  EXPECT_EQ(a.left, 300);
  EXPECT_EQ(a.top, 200);
  const RECT after = BoundsOf(second);
  EXPECT_TRUE(EqualRect(&b, &after)) << "the other stays";
  const Reminder& moved = app.CurrentSettings().reminders[0];
  EXPECT_EQ(moved.alignment, Alignment::kWhereIPutIt);
  ASSERT_TRUE(moved.place);
  EXPECT_FALSE(app.CurrentSettings().reminders[1].place) << "the other keeps its corner";
}

// The tray answers for all reminders at once.
TEST_F(RemindersTest, TrayHidesShowsAndSetsClickThroughForAll) {
  StoreReminder(2, {{kScheduleValue, L"every;240;5"}});
  StoreReminder(3, {{kAlignmentValue, L"cr"}});
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_EQ(app.ReminderCount(), 3u);
  test::PumpMessages(200);
  Command(kMenuHideOrShowReminder);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(app.OverlayShown(i)) << i;
  Command(kMenuHideOrShowReminder);
  EXPECT_TRUE(app.OverlayShown(0));
  EXPECT_TRUE(app.OverlayShown(2));
  Command(kMenuClickThrough);  // all let clicks through: all take them now
  for (const Reminder& reminder : app.CurrentSettings().reminders) EXPECT_FALSE(reminder.click_through);
  EXPECT_FALSE(GetWindowLongW(app.GetOverlay(2)->Window().Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  EXPECT_FALSE(app.Window().ClickThrough()) << "the page shows the result";
  Command(kMenuClickThrough);
  for (const Reminder& reminder : app.CurrentSettings().reminders) EXPECT_TRUE(reminder.click_through);
}

// Twenty is the most: a twenty-first is refused with a word to the user, and a new one
// before that starts where no other one is.
TEST_F(RemindersTest, NewReminderStartsFreeAndATwentyFirstIsRefused) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.AddReminder());
  ASSERT_EQ(app.ReminderCount(), 2u);
  RECT a = BoundsOf(app.GetOverlay(0)->Window().Handle());
  RECT b = BoundsOf(app.GetOverlay(1)->Window().Handle());
  RECT overlap{};
  EXPECT_FALSE(IntersectRect(&overlap, &a, &b));
  EXPECT_EQ(app.CurrentSettings().reminders[1].name, L"Reminder 2");
  while (app.ReminderCount() < static_cast<std::size_t>(kMaxReminders)) ASSERT_TRUE(app.AddReminder());
  test::ErrorBoxWatch boxes;
  EXPECT_FALSE(app.AddReminder());
  EXPECT_EQ(app.ReminderCount(), static_cast<std::size_t>(kMaxReminders));
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return boxes.Count() == 1; }, 5000));
  EXPECT_NE(boxes.LastText().find(L"at most 20 reminders"), std::wstring::npos) << boxes.LastText();

  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);  // to the tray, saving
  ASSERT_EQ(test::Stored(ReminderKeyPath(2).c_str(), kOpacityValue), L"255");
  app.RemoveReminder(1, false);
  EXPECT_EQ(app.ReminderCount(), static_cast<std::size_t>(kMaxReminders) - 1);
  EXPECT_EQ(test::Stored(ReminderKeyPath(2).c_str(), kOpacityValue), L"missing") << "its subkey went";
}

// The Reminders page drives the program: "Add" puts a second overlay on the screen,
// the pages then change that reminder alone, and switching it off takes its overlay away.
TEST_F(RemindersTest, RemindersPageAddsChangesAndSwitchesOffAReminder) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  SettingsWindow& window = app.Window();
  SendMessageW(window.Control(kAddReminder), BM_CLICK, 0, 0);
  ASSERT_EQ(app.ReminderCount(), 2u);
  ASSERT_TRUE(app.GetOverlay(1));
  test::PumpMessages(200);
  EXPECT_TRUE(IsWindowVisible(app.GetOverlay(1)->Window().Handle()));
  EXPECT_EQ(SendMessageW(window.Control(kReminderList), LB_GETCURSEL, 0, 0), 1) << "the new one is shown";

  HWND tracker = window.Control(kOpacityTracker);
  SendMessageW(tracker, TBM_SETPOS, TRUE, 100);
  SendMessageW(GetParent(tracker), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 100), reinterpret_cast<LPARAM>(tracker));
  EXPECT_EQ(app.OverlayAlpha(1), 100);
  EXPECT_EQ(app.OverlayAlpha(0), 255) << "the first keeps its opacity";

  HWND list = window.Control(kReminderList);
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kReminderList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(SendMessageW(tracker, TBM_GETPOS, 0, 0), 255) << "the pages show the first reminder";
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kReminderList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(SendMessageW(tracker, TBM_GETPOS, 0, 0), 100);

  SendMessageW(window.Control(kReminderEnabled), BM_CLICK, 0, 0);
  EXPECT_FALSE(app.CurrentSettings().reminders[1].enabled);
  EXPECT_FALSE(app.GetOverlay(1)) << "its overlay is gone";
  EXPECT_TRUE(app.OverlayShown(0));
}

}  // namespace
}  // namespace luvek

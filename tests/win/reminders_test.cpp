// Several reminders in the running program: each its own overlay at its own place and
// opacity, dragged on its own, all answering the tray at once, and no more than twenty.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "app/luvek_app.h"
#include "overlay/placement.h"
#include "settings/reminder_rules.h"
#include "settings/settings_store_win.h"
#include "support/fake_monitors.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/in_process_program.h"
#include "support/process_helpers.h"
#include "support/refused_write.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_installer_win.h"
#include "themes/theme_renderer_win.h"
#include "ui/reminders_page.h"
#include "ui/settings_window.h"
#include "win/application.h"
#include "win/files.h"
#include "win/registry_key.h"
#include "win/screen.h"
#include "win/text.h"

// The slots through which the program lists the monitors and asks about each.
extern "C" decltype(&EnumDisplayMonitors) __imp_EnumDisplayMonitors;
extern "C" decltype(&GetMonitorInfoW) __imp_GetMonitorInfoW;

namespace luvek {
namespace {

class RemindersTest : public testing::Test {
 protected:
  void SetUp() override {
    test::ClearStoredSettings();
    test::StoreNumber(kShowSplashValue, 0);
    ASSERT_TRUE(test::MovePointerWithXTest(5, 5)) << "xdotool is needed";
  }
  void TearDown() override {
    test::ClearStoredSettings();
    test::RemoveTree(ThemesDir());
  }
};

// A further reminder's values, in its own subkey.
void StoreReminder(int number,
                   std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts) {
  win::RegistryKey key(HKEY_CURRENT_USER);
  ASSERT_TRUE(key.OpenKey(ReminderKeyPath(number), true));
  for (const auto& [name, text] : texts) key.WriteString(name, text);
}

RECT BoundsOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

void Command(UINT command) {
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, command, 0);
}

// The first reminder at the bottom right, as always; a second one where the user put it,
// at half the opacity: both on the screen at once, the second dimmer.
TEST_F(RemindersTest, TwoRemindersShowAtTheirPlacesWithTheirOpacities) {
  StoreReminder(
      2, {{kOpacityValue, L"128"}, {kAlignmentValue, L"user"}, {kPositionValue, L"tl;100;120;"}});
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
  for (const Reminder& reminder : app.CurrentSettings().reminders)
    EXPECT_FALSE(reminder.click_through);
  EXPECT_FALSE(GetWindowLongW(app.GetOverlay(2)->Window().Handle(), GWL_EXSTYLE) &
               WS_EX_TRANSPARENT);
  EXPECT_FALSE(app.Window().ClickThrough()) << "the page shows the result";
  Command(kMenuClickThrough);
  for (const Reminder& reminder : app.CurrentSettings().reminders)
    EXPECT_TRUE(reminder.click_through);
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
  while (app.ReminderCount() < static_cast<std::size_t>(kMaxReminders))
    ASSERT_TRUE(app.AddReminder());
  test::ErrorBoxWatch boxes;
  EXPECT_FALSE(app.AddReminder());
  EXPECT_EQ(app.ReminderCount(), static_cast<std::size_t>(kMaxReminders));
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return boxes.Count() == 1; }, 5000));
  EXPECT_NE(boxes.LastText().find(L"at most 20 reminders"), std::wstring::npos) << boxes.LastText();

  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);  // to the tray, saving
  ASSERT_EQ(test::Stored(ReminderKeyPath(2).c_str(), kOpacityValue), L"255");
  app.RemoveReminder(1, false);
  EXPECT_EQ(app.ReminderCount(), static_cast<std::size_t>(kMaxReminders) - 1);
  EXPECT_EQ(test::Stored(ReminderKeyPath(2).c_str(), kOpacityValue), L"missing")
      << "its subkey went";
}

// Removing the first reminder moves the next one's values to the top of the settings
// key whole: its own place with them, and none where it has none. A save the registry
// refuses removes nothing, neither the stored reminder nor the one shown, and is
// reported. The refusal stands in for a key changed under the program (see RefusedWrite).
TEST_F(RemindersTest, RemovingTheFirstReminderMovesTheNextUpWholeOrNotAtAll) {
  const std::wstring first_place = L"tl;10;20;";
  test::StoreText(kAlignmentValue, L"user");
  test::StoreText(kPositionValue, first_place.c_str());
  StoreReminder(2, {{kOpacityValue, L"128"}, {kNameValue, L"Water"}});
  const std::wstring second_key = ReminderKeyPath(2);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_EQ(app.ReminderCount(), 2u);
  {
    test::ErrorBoxWatch boxes;
    {
      test::RefusedWrite refuse(kStatusValue);
      app.RemoveReminder(0, false);
    }
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return boxes.Count() == 1; }, 5000))
        << "not reported";
    EXPECT_NE(boxes.LastText().find(L"Failed to set data for 'status'"), std::wstring::npos)
        << boxes.LastText();
  }
  EXPECT_EQ(app.ReminderCount(), 2u);
  EXPECT_EQ(app.CurrentSettings().reminders[1].name, L"Water");
  EXPECT_EQ(test::Stored(second_key.c_str(), kOpacityValue), L"128")
      << "the second reminder's subkey went";
  EXPECT_EQ(test::Stored(kPositionValue), first_place);

  app.RemoveReminder(0, false);
  ASSERT_EQ(app.ReminderCount(), 1u);
  EXPECT_EQ(test::Stored(kOpacityValue), L"128");
  EXPECT_EQ(test::Stored(kNameValue), L"Water");
  EXPECT_EQ(test::Stored(kPositionValue), L"missing") << "the removed reminder's place stayed";
  EXPECT_EQ(test::Stored(second_key.c_str(), kOpacityValue), L"missing");
  Settings loaded;
  LoadSettings(loaded);
  ASSERT_EQ(loaded.reminders.size(), 1u);
  EXPECT_EQ(loaded.reminders[0].name, L"Water");
  EXPECT_FALSE(loaded.reminders[0].place);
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
  EXPECT_EQ(SendMessageW(window.Control(kReminderList), LB_GETCURSEL, 0, 0), 1)
      << "the new one is shown";

  HWND tracker = window.Control(kOpacityTracker);
  SendMessageW(tracker, TBM_SETPOS, TRUE, 100);
  SendMessageW(GetParent(tracker), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 100),
               reinterpret_cast<LPARAM>(tracker));
  EXPECT_EQ(app.OverlayAlpha(1), 100);
  EXPECT_EQ(app.OverlayAlpha(0), 255) << "the first keeps its opacity";

  HWND list = window.Control(kReminderList);
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kReminderList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(SendMessageW(tracker, TBM_GETPOS, 0, 0), 255) << "the pages show the first reminder";
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kReminderList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(SendMessageW(tracker, TBM_GETPOS, 0, 0), 100);

  SendMessageW(window.Control(kReminderEnabled), BM_CLICK, 0, 0);
  EXPECT_FALSE(app.CurrentSettings().reminders[1].enabled);
  EXPECT_FALSE(app.GetOverlay(1)) << "its overlay is gone";
  EXPECT_TRUE(app.OverlayShown(0));
}

// Each showing takes the next text: "Show reminders now" moves on, a theme that has
// left the folder is passed over, and with none left the built-in text shows.
TEST_F(RemindersTest, ShowingsRotateTheTextsAndSkipThoseThatAreGone) {
  const wchar_t* names[] = {L"Ink", L"Tea time", L"Stand up and walk"};
  int widths[3] = {};
  ASSERT_TRUE(win::ForceDirectories(ThemesDir()));
  for (int i = 0; i < 3; ++i) {
    ThemeRecipe recipe;
    recipe.text = win::ToU16(names[i]);
    const std::vector<std::uint8_t> file = MakeThemeFile(recipe);
    ASSERT_TRUE(WriteThemeFile(file, ThemesDir() + names[i] + L".lvkt", false));
    widths[i] = RenderRecipe(recipe, 1.0).width;
  }
  ASSERT_NE(widths[0], widths[1]);
  ASSERT_NE(widths[1], widths[2]);
  win::RegistryKey key(HKEY_CURRENT_USER);
  ASSERT_TRUE(key.OpenKey(kSettingsKey, true));
  key.WriteMultiString(kTextsValue, std::wstring(L"Ink") + L'\0' + L"Tea time" + L'\0' +
                                        L"Stand up and walk" + L'\0' + L'\0');
  key.WriteString(kThemeIdValue, L"Ink");
  key.CloseKey();
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  const auto shown_width = [&] {
    const RECT bounds = BoundsOf(app.GetOverlay()->Window().Handle());
    return static_cast<int>(bounds.right - bounds.left);
  };
  const auto show_now = [&] {
    Command(kMenuShowReminderNow);
    test::PumpMessages(100);
    return app.CurrentSettings().reminders[0].theme_id;
  };
  EXPECT_EQ(shown_width(), widths[0]);
  EXPECT_EQ(show_now(), L"Tea time");
  EXPECT_EQ(shown_width(), widths[1]);
  EXPECT_EQ(show_now(), L"Stand up and walk");
  EXPECT_EQ(shown_width(), widths[2]);
  EXPECT_EQ(show_now(), L"Ink") << "after the last comes the first";

  ASSERT_TRUE(DeleteFileW((ThemesDir() + L"Tea time.lvkt").c_str()));
  EXPECT_EQ(show_now(), L"Stand up and walk") << "a theme that is gone is passed over";
  EXPECT_EQ(shown_width(), widths[2]);
  for (const wchar_t* name : {L"Ink", L"Stand up and walk"}) {
    ASSERT_TRUE(DeleteFileW((ThemesDir() + name + L".lvkt").c_str()));
  }
  show_now();
  EXPECT_EQ(app.GetOverlay()->Picture().Width(), DefaultTheme().picture.Width())
      << "none left: the built-in text";
  EXPECT_EQ(app.CurrentSettings().reminders[0].texts.size(), 3u)
      << "the texts stay for when they return";
}

// What the system says about the monitors, while it lives: the real primary monitor
// and, while `second_present`, one more to its right, 1920 x 1040 of work area. Wine has
// one monitor; the program reads monitors only through these two calls.
class TwoMonitors {
 public:
  static inline bool second_present = true;
  static inline const RECT kSecondWork{1920, 0, 3840, 1040};

  TwoMonitors() {
    real_enum_ = enum_override_.Real();
    real_info_ = info_override_.Real();
  }

 private:
  static inline const HMONITOR kSecond = reinterpret_cast<HMONITOR>(static_cast<INT_PTR>(0x5EC0D));
  static BOOL WINAPI Enumerate(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data) {
    if (!real_enum_(dc, clip, callback, data)) return FALSE;
    RECT whole{1920, 0, 3840, 1080};
    if (second_present) callback(kSecond, nullptr, &whole, data);
    return TRUE;
  }
  static BOOL WINAPI Info(HMONITOR monitor, LPMONITORINFO info) {
    if (monitor != kSecond) return real_info_(monitor, info);
    info->rcMonitor = {1920, 0, 3840, 1080};
    info->rcWork = kSecondWork;
    info->dwFlags = 0;
    if (info->cbSize >= sizeof(MONITORINFOEXW)) {
      wcscpy_s(reinterpret_cast<MONITORINFOEXW*>(info)->szDevice, L"\\\\.\\DISPLAY2");
    }
    return TRUE;
  }
  static inline decltype(&EnumDisplayMonitors) real_enum_ = nullptr;
  static inline decltype(&GetMonitorInfoW) real_info_ = nullptr;
  test::ImportOverride<decltype(&EnumDisplayMonitors)> enum_override_{__imp_EnumDisplayMonitors,
                                                                      &Enumerate};
  test::ImportOverride<decltype(&GetMonitorInfoW)> info_override_{__imp_GetMonitorInfoW, &Info};
};

// A reminder on a named monitor shows there; unplugged, the monitor's reminder comes
// to the primary one (stacked with the one already there), and goes back when the
// monitor returns. The stored choice never changes.
TEST_F(RemindersTest, NamedMonitorThatGoesAwayGivesThePrimaryUntilItReturns) {
  StoreReminder(2, {{kMonitorValue, L"device;\\\\.\\DISPLAY2"}, {kAlignmentValue, L"br"}});
  TwoMonitors monitors;
  TwoMonitors::second_present = true;
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_EQ(app.ReminderCount(), 2u);
  HWND first = app.GetOverlay(0)->Window().Handle();
  HWND second = app.GetOverlay(1)->Window().Handle();
  const RECT work = win::WorkArea();
  const auto expect_on_second = [&] {
    const RECT b = BoundsOf(second);
    EXPECT_EQ(b.right, TwoMonitors::kSecondWork.right - kOverlayRightMargin);
    EXPECT_EQ(b.bottom, TwoMonitors::kSecondWork.bottom);
    EXPECT_EQ(BoundsOf(first).right, work.right - kOverlayRightMargin)
        << "the first stays on the primary";
  };
  expect_on_second();

  TwoMonitors::second_present = false;
  SendMessageW(win::Application::Current()->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
  const RECT a = BoundsOf(first);
  const RECT b = BoundsOf(second);
  EXPECT_EQ(b.right, work.right - kOverlayRightMargin);
  EXPECT_LE(b.bottom, work.bottom);
  RECT overlap{};
  EXPECT_FALSE(IntersectRect(&overlap, &a, &b)) << "stacked with the primary's own reminder";

  TwoMonitors::second_present = true;
  SendMessageW(win::Application::Current()->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(3840, 1080));
  expect_on_second();
  EXPECT_EQ(
      app.CurrentSettings().reminders[1].monitor,
      (MonitorChoice{.kind = MonitorKind::kNamed, .monitor = {.device = u"\\\\.\\DISPLAY2"}}));
}

// Interface paths of two monitors of one model on two ports, and of another model.
const std::wstring kDellPath =
    L"\\\\?\\DISPLAY#DEL40F6#5&1a2b3c4d&0&UID4357#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
const std::wstring kOtherDellPath =
    L"\\\\?\\DISPLAY#DEL40F6#5&1a2b3c4d&0&UID4358#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
const std::wstring kBenQPath =
    L"\\\\?\\DISPLAY#BNQ7F33#5&1a2b3c4d&0&UID4360#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
constexpr RECT kNearWork{1920, 0, 3840, 1040};
constexpr RECT kFarWork{3840, 0, 5760, 1040};

// Two monitors of one model right of Wine's own, the near one DISPLAY2, the far one
// DISPLAY3, with `near_path` and `far_path`.
std::vector<test::FakeMonitor> TwoDells(const std::wstring& near_path,
                                        const std::wstring& far_path) {
  return {{L"\\\\.\\DISPLAY2", {1920, 0, 3840, 1080}, kNearWork, near_path, L"DELL U2720Q"},
          {L"\\\\.\\DISPLAY3", {3840, 0, 5760, 1080}, kFarWork, far_path, L"DELL U2720Q"}};
}

// Since the reminders were stored, Windows swapped the device names of two monitors of
// one model: a reminder on a chosen monitor and one where the user put it stay with
// their monitor, found by its path; a value of an earlier version, which knows the
// device name only, goes by it as before; one whose monitor is not connected (though
// its device name is in use) shows on the primary monitor.
TEST_F(RemindersTest, RemindersStayWithTheirMonitorsThatWindowsRenumbered) {
  const std::wstring dell = L"\\\\.\\DISPLAY2;" + kDellPath + L";DELL U2720Q";
  StoreReminder(2, {{kMonitorValue, (L"device;" + dell).c_str()}, {kAlignmentValue, L"br"}});
  StoreReminder(3, {{kAlignmentValue, L"user"}, {kPositionValue, (L"tl;10;20;" + dell).c_str()}});
  StoreReminder(4, {{kMonitorValue, L"device;\\\\.\\DISPLAY2"}, {kAlignmentValue, L"br"}});
  const std::wstring benq = L"device;\\\\.\\DISPLAY3;" + kBenQPath + L";BenQ GW2780";
  StoreReminder(5, {{kMonitorValue, benq.c_str()}, {kAlignmentValue, L"br"}});
  test::FakeMonitors monitors(TwoDells(kOtherDellPath, kDellPath));
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_EQ(app.ReminderCount(), 5u);
  const auto bounds = [&](std::size_t index) {
    return BoundsOf(app.GetOverlay(index)->Window().Handle());
  };
  EXPECT_EQ(bounds(1).right, kFarWork.right - kOverlayRightMargin)
      << "chosen: on the monitor of its path";
  EXPECT_EQ(bounds(1).bottom, kFarWork.bottom);
  EXPECT_EQ(bounds(2).left, kFarWork.left + 10) << "put there: on the monitor of its path";
  EXPECT_EQ(bounds(2).top, kFarWork.top + 20);
  EXPECT_EQ(bounds(3).right, kNearWork.right - kOverlayRightMargin)
      << "an earlier version's: by device name";
  const RECT work = win::WorkArea();
  EXPECT_EQ(bounds(4).right, work.right - kOverlayRightMargin)
      << "not connected: on the primary monitor";
  EXPECT_LE(bounds(4).bottom, work.bottom);
  EXPECT_EQ(test::Stored(ReminderKeyPath(5).c_str(), kMonitorValue), benq) << "and still chosen";
}

// A reminder dragged onto a monitor keeps that monitor's path and name with its place,
// and after Windows renumbered the monitor it is found there again. On Wine's own
// monitor too the place keeps a path, and the stored form reads back.
TEST_F(RemindersTest, ADraggedReminderKeepsItsMonitorsPath) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay(0));
  HWND overlay = app.GetOverlay(0)->Window().Handle();
  const auto drag_to = [overlay](int x, int y) {
    SendMessageW(overlay, WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(overlay, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(overlay, WM_EXITSIZEMOVE, 0, 0);
  };
  {
    test::FakeMonitors monitors(TwoDells(kOtherDellPath, kDellPath));
    monitors.PutWindowOn(overlay, 1);
    drag_to(kFarWork.left + 30, kFarWork.top + 40);
    const std::optional<RememberedPlace> place = app.CurrentSettings().reminders[0].place;
    ASSERT_TRUE(place);
    EXPECT_EQ(win::ToWide(place->monitor.device), L"\\\\.\\DISPLAY3");
    EXPECT_EQ(win::ToWide(place->monitor.path), kDellPath);
    EXPECT_EQ(win::ToWide(place->monitor.name), L"DELL U2720Q");
  }
  {
    test::FakeMonitors renumbered(TwoDells(kDellPath, kOtherDellPath));
    SendMessageW(win::Application::Current()->Handle(), WM_DISPLAYCHANGE, 32,
                 MAKELPARAM(5760, 1080));
    const RECT at = BoundsOf(overlay);
    EXPECT_EQ(at.left, kNearWork.left + 30) << "where its monitor is now";
    EXPECT_EQ(at.top, kNearWork.top + 40);
  }

  drag_to(300, 200);
  const std::optional<RememberedPlace> place = app.CurrentSettings().reminders[0].place;
  ASSERT_TRUE(place);
  EXPECT_EQ(place->monitor.device, win::ToU16(win::WorkAreaOfWindow(overlay).device));
  EXPECT_TRUE(place->monitor.path.starts_with(u"\\\\?\\DISPLAY#"))
      << testing::PrintToString(win::ToWide(place->monitor.path));
  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);  // back to the tray, saving
  EXPECT_EQ(PlaceFromText(win::ToU16(test::Stored(kPositionValue))), place);
}

}  // namespace
}  // namespace luvek

// Where the running overlay goes: the bottom right of the work area at first, the place
// the user dragged it to after a restart, and back inside the work area whenever the
// screen changes. The arithmetic itself is tested natively (tests/native/placement_test.cpp).
#include <windows.h>
#include <gtest/gtest.h>

#include "app/luvek_app.h"
#include "overlay/overlay_win.h"
#include "overlay/placement.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/process_helpers.h"
#include "themes/builtin_theme_win.h"
#include "win/application.h"

namespace luvek::test {
namespace {

class OverlayPlacementTest : public testing::Test {
 protected:
  void SetUp() override { ClearStoredSettings(); }
  void TearDown() override { ClearStoredSettings(); }
};

PngImage BuiltInTheme() {
  PngImage image;
  LoadBuiltInTheme(image);
  return image;
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

TEST_F(OverlayPlacementTest, ShowPlacesAtBottomRightOfTheReportedWorkArea) {
  Overlay overlay(BuiltInTheme());
  overlay.Show(255, true);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  const Point expected =
      BottomRightPlacement(work.right - work.left, work.bottom - work.top, 150, 150);
  const RECT rect = WindowRect(overlay.Window().Handle());
  EXPECT_EQ(rect.left, expected.x);
  EXPECT_EQ(rect.top, expected.y);
  EXPECT_EQ(rect.right - rect.left, 150);
  EXPECT_EQ(rect.bottom - rect.top, 150);
  EXPECT_TRUE(IsWindowVisible(overlay.Window().Handle()));
  EXPECT_EQ(test::WindowText(overlay.Window().Handle()), L"Luvek Mark");
}

// Where the user left the overlay is where the next start puts it.
TEST_F(OverlayPlacementTest, DraggedPositionSurvivesARestart) {
  StoreNumber(kClickThroughValue, 0);
  StoreText(kShowSplashValue, L"False");
  {
    RunningLuvek luvek;
    Start(luvek);
    ASSERT_TRUE(luvek.overlay && luvek.settings);
    EXPECT_FALSE(IsWindowEnabled(FindControl(luvek.settings, kAlignWhereIPutIt))) << "no place yet";
    // The end of a drag, as the system's move loop leaves it.
    SetWindowPos(luvek.overlay, nullptr, 300, 200, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(luvek.overlay, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(FindControl(luvek.settings, kAlignWhereIPutIt)));
    PostMessageW(luvek.settings, WM_CLOSE, 0, 0);
    EXPECT_EQ(luvek.process.WaitForExit(kStartTimeoutMs), 0u);
  }
  EXPECT_EQ(Stored(kAlignmentValue), L"user");
  EXPECT_EQ(Stored(kPositionValue).rfind(L"tl;300;200;", 0), 0u) << "against the top-left corner";
  RunningLuvek again;
  Start(again);
  ASSERT_TRUE(again.overlay);
  RECT bounds{};
  GetWindowRect(again.overlay, &bounds);
  EXPECT_EQ(bounds.left, 300);
  EXPECT_EQ(bounds.top, 200);
  PostMessageW(again.settings, WM_CLOSE, 0, 0);
  EXPECT_EQ(again.process.WaitForExit(kStartTimeoutMs), 0u);
}

// A taskbar that grows, a smaller screen or a monitor that is gone never leave the
// overlay outside the work area. Wine changes the work area for this process only, and
// the setting-change message stands in for the shell's broadcast.
TEST_F(OverlayPlacementTest, ScreenChangesKeepTheOverlayInsideTheWorkArea) {
  StoreText(kShowSplashValue, L"False");
  StoreText(kAlignmentValue, L"user");
  StoreText(kPositionValue, L"br;70;10;\\\\.\\DISPLAY9");  // a monitor no longer there
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND application = win::Application::Current()->Handle();
  ASSERT_TRUE(app.GetOverlay());
  HWND overlay = app.GetOverlay()->Window().Handle();
  const auto bounds = [&] {
    RECT rect{};
    GetWindowRect(overlay, &rect);
    return rect;
  };
  EXPECT_EQ(bounds().right, work.right - 70) << "on the primary monitor";
  EXPECT_EQ(bounds().bottom, work.bottom - 10);

  RECT smaller{work.left, work.top, work.right - 300, work.bottom - 200};
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &smaller, 0));
  SendMessageW(application, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  EXPECT_EQ(bounds().right, smaller.right - 70) << "the same distance from its corner";
  EXPECT_EQ(bounds().bottom, smaller.bottom - 10);

  SetWindowPos(overlay, nullptr, 5000, 5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(application, WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
  EXPECT_EQ(bounds().right, smaller.right - 70) << "back from off the screen";

  SendMessageW(app.Window().Handle(), WM_COMMAND, MAKEWPARAM(kAlignBottomRight, BN_CLICKED), 0);
  SetWindowPos(overlay, nullptr, -4000, 5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(application, WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
  const RECT bottom_right = bounds();
  EXPECT_GE(bottom_right.left, smaller.left);
  EXPECT_LE(bottom_right.bottom, smaller.bottom);
  SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0);
}

}  // namespace
}  // namespace luvek::test

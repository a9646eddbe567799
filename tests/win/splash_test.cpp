// The splash window in this process, on the test display.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "overlay/placement.h"
#include "support/process_helpers.h"
#include "ui/splash_window.h"
#include "win/application.h"
#include "win/handles.h"
#include "win/png_loading.h"

namespace luvek {
namespace {

// Dispatches messages until `ms` milliseconds after `start` (a GetTickCount value).
void PumpUntil(DWORD start, DWORD ms) {
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  } while (GetTickCount() - start < ms);
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// Counts the pixels of the window at `window` that differ on the screen from the picture,
// which must be opaque: each pixel is then the picture's own colour. Only the part on
// the screen can be read back.
int PixelsDifferingFromPicture(const RECT& window, const PngImage& picture, std::string& first) {
  const RECT screen_rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT rect{};
  if (!IntersectRect(&rect, &window, &screen_rect)) return -1;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const std::vector<std::uint8_t> capture = test::CaptureScreen(rect.left, rect.top, width, height);
  if (capture.empty()) return -1;
  const std::uint8_t* shown = capture.data();
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* want =
          picture.Scanline(y + rect.top - window.top) + 3 * (x + rect.left - window.left);
      const std::uint8_t* got = shown + (static_cast<std::size_t>(y) * width + x) * 4;
      if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) {
        if (wrong++ == 0) first = "first at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return wrong;
}

void Click(int x, int y) {
  SetCursorPos(x, y);
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
}

void PressKey(WORD key) {
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

TEST(SplashTest, ShowsThePictureCentredTopmostAndWithoutTaskbarButton) {
  const DWORD start = GetTickCount();
  SplashWindow splash;
  splash.Show();
  PumpUntil(start, 400);
  HWND window = splash.Handle();

  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(test::ClassNameOf(window), kSplashClassName);
  EXPECT_EQ(test::WindowText(window), kSplashCaption);
  const LONG ex_style = GetWindowLongW(window, GWL_EXSTYLE);
  EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
  EXPECT_FALSE(ex_style & WS_EX_APPWINDOW);
  EXPECT_EQ(GetWindow(window, GW_OWNER), win::Application::Current()->Handle());
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_BORDER),
            WS_POPUP);

  RECT area{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
  const Point corner = CenteredInWorkArea(area.left, area.top, area.right - area.left,
                                          area.bottom - area.top, kSplashWidth, kSplashHeight);
  const RECT rect = WindowRect(window);
  EXPECT_EQ(rect.left, corner.x);
  EXPECT_EQ(rect.top, corner.y);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, kSplashWidth);
  EXPECT_EQ(client.bottom, kSplashHeight);

  // The control fills the client area and holds the splash picture at its own size.
  const win::PictureBox& box = splash.Picture();
  EXPECT_EQ(GetParent(box.Handle()), window);
  EXPECT_EQ(box.GetMode(), win::PictureBox::Mode::kNatural);
  const RECT box_rect = WindowRect(box.Handle());
  EXPECT_TRUE(EqualRect(&box_rect, &rect));
  const PngImage picture = LoadPngFromResource(GetModuleHandleW(nullptr), L"SPLASH");
  ASSERT_EQ(picture.Width(), kSplashWidth);
  ASSERT_EQ(picture.Height(), kSplashHeight);
  ASSERT_EQ(box.Picture().Width(), kSplashWidth);

  // The splash picture is opaque, so every pixel of the window is a pixel of it: the
  // whole picture is on the screen, nothing cut off or shifted.
  std::string first;
  EXPECT_EQ(PixelsDifferingFromPicture(rect, picture, first), 0) << first;
}

// The time runs from creation. Clicks and keys in the meantime change nothing, and
// after the time the window is hidden and says so once, whatever follows.
TEST(SplashTest, HidesItselfAfterItsTimeAndIgnoresClicksAndKeys) {
  const DWORD start = GetTickCount();
  int hidden = 0;
  SplashWindow splash([&hidden] { ++hidden; });
  splash.Show();
  HWND window = splash.Handle();
  PumpUntil(start, 300);
  const RECT shown = WindowRect(window);

  Click((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
  PumpUntil(start, 450);
  for (WORD key : {VK_ESCAPE, VK_RETURN, VK_SPACE}) PressKey(key);
  PumpUntil(start, kSplashMilliseconds - 500);
  EXPECT_TRUE(IsWindowVisible(window)) << "hidden before its time";
  const RECT later = WindowRect(window);
  EXPECT_TRUE(EqualRect(&later, &shown));

  EXPECT_EQ(hidden, 0);
  PumpUntil(start, kSplashMilliseconds + 700);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window)) << "still shown after its time";
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(hidden, 1) << "said once";
}

}  // namespace
}  // namespace luvek

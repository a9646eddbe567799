// The overlay object in this process, on the test display.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>

#include "image/premultiply.h"
#include "overlay/overlay_win.h"
#include "overlay/placement.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "support/resource_usage.h"
#include "themes/builtin_theme_win.h"
#include "win/handles.h"

extern "C" decltype(&UpdateLayeredWindow) __imp_UpdateLayeredWindow;
extern "C" decltype(&SetWindowPos) __imp_SetWindowPos;
extern "C" decltype(&SetWindowLongW) __imp_SetWindowLongW;

namespace luvek {
namespace {

PngImage BuiltInTheme() {
  PngImage image;
  LoadBuiltInTheme(image);
  return image;
}

// One colour and every alpha 0..255 along each row: row k uses colours[k].
PngImage AlphaRamp(const std::vector<std::array<std::uint8_t, 3>>& colours) {
  RawPixels raw;
  raw.layout = PixelLayout::kBgra32;
  raw.width = 256;
  raw.height = static_cast<std::uint32_t>(colours.size());
  raw.stride = 4 * raw.width;
  for (const auto& bgr : colours) {
    for (int a = 0; a < 256; ++a) {
      raw.bytes.insert(raw.bytes.end(), {bgr[0], bgr[1], bgr[2], static_cast<std::uint8_t>(a)});
    }
  }
  return PngImage::FromRaw(raw);
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

TEST(OverlayTest, BuiltInThemeIsTranslucentAndSquare) {
  const PngImage theme = BuiltInTheme();
  ASSERT_EQ(theme.Width(), 150);
  ASSERT_EQ(theme.Height(), 150);
  int max_alpha = 0;
  for (int y = 0; y < theme.Height(); ++y) {
    for (int x = 0; x < theme.Width(); ++x)
      max_alpha = std::max<int>(max_alpha, theme.AlphaScanline(y)[x]);
  }
  EXPECT_GT(max_alpha, 0);
  EXPECT_LT(max_alpha, 255) << "no pixel of the built-in theme is fully opaque";
}

TEST(OverlayTest, ExtendedStyleFollowsClickThroughAndKeepsOtherBits) {
  Overlay overlay(BuiltInTheme());
  overlay.Show(255, true);
  HWND window = overlay.Window().Handle();
  // A bit of our own choosing stands for "every other bit".
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  const LONG others = GetWindowLongW(window, GWL_EXSTYLE) & ~(WS_EX_LAYERED | WS_EX_TRANSPARENT);

  overlay.Draw(128, true);
  overlay.Draw(128, true);
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE), others | WS_EX_LAYERED | WS_EX_TRANSPARENT);
  overlay.Draw(128, false);
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE), others | WS_EX_LAYERED);
  overlay.Draw(50, true);
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE), others | WS_EX_LAYERED | WS_EX_TRANSPARENT);
  EXPECT_TRUE(others & WS_EX_TOPMOST);
}

// A fade's step or a new opacity is one layered update: no style written again, no
// z-order asked for. Only a change of click-through writes the style.
UINT g_layered_updates = 0, g_positions = 0, g_styles = 0;
decltype(&UpdateLayeredWindow) g_real_update_layered = nullptr;
decltype(&SetWindowPos) g_real_set_window_pos = nullptr;
decltype(&SetWindowLongW) g_real_set_window_long = nullptr;

TEST(OverlayTest, AnOpacityStepIsOneLayeredUpdate) {
  Overlay overlay(BuiltInTheme());
  overlay.Show(255, true);
  test::ImportOverride<decltype(&UpdateLayeredWindow)> updates(
      __imp_UpdateLayeredWindow,
      [](HWND w, HDC d, POINT* p, SIZE* s, HDC src, POINT* sp, COLORREF k, BLENDFUNCTION* b,
         DWORD f) -> BOOL {
        ++g_layered_updates;
        return g_real_update_layered(w, d, p, s, src, sp, k, b, f);
      });
  test::ImportOverride<decltype(&SetWindowPos)> positions(
      __imp_SetWindowPos, [](HWND w, HWND after, int x, int y, int cx, int cy, UINT f) -> BOOL {
        ++g_positions;
        return g_real_set_window_pos(w, after, x, y, cx, cy, f);
      });
  test::ImportOverride<decltype(&SetWindowLongW)> styles(
      __imp_SetWindowLongW, [](HWND w, int index, LONG value) -> LONG {
        ++g_styles;
        return g_real_set_window_long(w, index, value);
      });
  g_real_update_layered = updates.Real();
  g_real_set_window_pos = positions.Real();
  g_real_set_window_long = styles.Real();
  g_layered_updates = g_positions = g_styles = 0;

  for (int alpha = 50; alpha < 250; ++alpha) overlay.Draw(alpha, true);
  EXPECT_EQ(g_layered_updates, 200u);
  EXPECT_EQ(g_positions, 0u);
  EXPECT_EQ(g_styles, 0u);

  overlay.Draw(128, false);
  overlay.Draw(129, false);
  EXPECT_EQ(g_styles, 1u) << "click-through changed once";
  EXPECT_EQ(g_positions, 0u);
}

TEST(OverlayTest, ClosedOverlayStaysHiddenWhenRedrawn) {
  Overlay overlay(BuiltInTheme());
  overlay.Show(255, true);
  overlay.Hide();
  EXPECT_FALSE(IsWindowVisible(overlay.Window().Handle()));
  overlay.Draw(200, false);
  EXPECT_FALSE(IsWindowVisible(overlay.Window().Handle()));
  EXPECT_TRUE(GetWindowLongW(overlay.Window().Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST(OverlayTest, EmptyPictureShowsNothingWithoutFailing) {
  Overlay overlay;
  EXPECT_NO_THROW(overlay.Show(255, true));
  EXPECT_NO_THROW(overlay.Draw(300, false));
}

TEST(OverlayTest, DestroyingTheObjectDestroysTheWindow) {
  auto overlay = std::make_unique<Overlay>(BuiltInTheme());
  overlay->Show(255, true);
  HWND window = overlay->Window().Handle();
  overlay.reset();
  EXPECT_FALSE(IsWindow(window));
}

TEST(OverlayTest, RepeatedRedrawsLeaveHandlesAndMemoryFlat) {
  Overlay overlay(BuiltInTheme());
  overlay.Show(255, true);
  for (int i = 0; i < 50; ++i) overlay.Draw(50 + i, i % 2 == 0);
  const test::ResourceUsage before = test::CurrentResourceUsage();
  for (int i = 0; i < 2000; ++i) overlay.Draw(50 + i % 206, i % 2 == 0);
  const test::ResourceUsage after = test::CurrentResourceUsage();
  // Next-slot figures wobble by a few as the order of the free list changes; a leak
  // moves them by far more.
  const std::uint32_t slack = before.counted ? 0 : 8;
  EXPECT_LE(after.gdi, before.gdi + slack)
      << test::Describe(before) << " / " << test::Describe(after);
  EXPECT_LE(after.user, before.user + slack)
      << test::Describe(before) << " / " << test::Describe(after);
  // Each leaked bitmap would hold 88 KiB: 2000 of them could not hide under 2 MiB.
  EXPECT_LT(after.private_kib, before.private_kib + 2048)
      << test::Describe(before) << " / " << test::Describe(after);
}

// Reads back what the display shows: with nothing below the overlay but the black
// root, and opacity 255, each pixel is the premultiplied picture pixel itself.
TEST(OverlayTest, ScreenShowsThePremultipliedPixels) {
  const std::vector<std::array<std::uint8_t, 3>> colours = {
      {255, 255, 255}, {50, 100, 200}, {0, 0, 0}, {17, 128, 254}};
  Overlay overlay(AlphaRamp(colours));
  overlay.Show(255, true);
  test::PumpMessages(500);
  const RECT rect = WindowRect(overlay.Window().Handle());

  const std::vector<std::uint8_t> capture =
      test::CaptureScreen(rect.left, rect.top, 256, static_cast<int>(colours.size()));
  ASSERT_FALSE(capture.empty());
  const std::uint8_t* shown = capture.data();
  int wrong = 0;
  for (std::size_t row = 0; row < colours.size(); ++row) {
    for (int a = 0; a < 256; ++a) {
      const std::uint8_t* px = shown + (row * 256 + a) * 4;
      for (int k = 0; k < 3; ++k) {
        const auto expected = PremultiplyChannel(colours[row][k], static_cast<std::uint8_t>(a));
        if (px[k] != expected && ++wrong <= 10) {
          ADD_FAILURE() << "row " << row << " alpha " << a << " channel " << k << ": shown "
                        << int(px[k]) << ", expected " << int(expected);
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Opacity and click-through steps hand the kept pixels over again: the screen follows
// each step, and only a new picture is converted again.
TEST(OverlayTest, OpacityStepsReuseTheConvertedPicture) {
  const std::vector<std::array<std::uint8_t, 3>> white(4, {255, 255, 255});
  Overlay overlay(AlphaRamp(white));
  overlay.Show(255, true);
  EXPECT_EQ(overlay.Conversions(), 1u);
  const RECT rect = WindowRect(overlay.Window().Handle());
  const auto shown_at = [&](int alpha) {
    overlay.Draw(alpha, alpha % 2 == 0);
    test::PumpMessages(200);
    const std::vector<std::uint8_t> pixel = test::CaptureScreen(rect.left + 255, rect.top, 1, 1);
    return pixel.empty() ? -1 : int{pixel[0]};
  };
  for (int alpha : {255, 128, 51, 200}) {
    EXPECT_NEAR(shown_at(alpha), alpha, 1) << "opaque white at constant alpha " << alpha;
  }
  EXPECT_EQ(overlay.Conversions(), 1u) << "no step converted the picture again";

  const std::vector<std::array<std::uint8_t, 3>> black(4, {0, 0, 0});
  overlay.SetPicture(AlphaRamp(black));
  EXPECT_EQ(shown_at(255), 0) << "a new picture is drawn";
  EXPECT_EQ(overlay.Conversions(), 2u);
}

// A left-button press on a draggable overlay starts the system's move loop; the
// window follows the mouse until the release. A right-button press does nothing.
TEST(OverlayTest, LeftButtonDragsAndRightButtonDoesNothing) {
  const std::vector<std::array<std::uint8_t, 3>> colours(64, {255, 255, 255});
  Overlay overlay(AlphaRamp(colours));
  overlay.Show(255, false);
  test::PumpMessages(300);
  HWND window = overlay.Window().Handle();
  const RECT before = WindowRect(window);

  SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 10));
  SendMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(200, 10));
  EXPECT_EQ(WindowRect(window).left, before.left);

  const POINT grab{before.left + 200, before.top + 32};  // alpha 200 there
  std::thread mouse([grab] {
    auto input = [](DWORD flags, int x, int y) {
      SetCursorPos(x, y);
      INPUT in{};
      in.type = INPUT_MOUSE;
      in.mi.dwFlags = flags;
      SendInput(1, &in, sizeof(in));
      Sleep(150);
    };
    input(0, grab.x, grab.y);
    input(MOUSEEVENTF_LEFTDOWN, grab.x, grab.y);
    for (int step = 1; step <= 5; ++step)
      input(MOUSEEVENTF_MOVE, grab.x - 20 * step, grab.y - 10 * step);
    input(MOUSEEVENTF_LEFTUP, grab.x - 100, grab.y - 50);
  });
  test::PumpMessages(2500);
  mouse.join();
  const RECT after = WindowRect(window);
  EXPECT_EQ(after.left, before.left - 100);
  EXPECT_EQ(after.top, before.top - 50);
}

}  // namespace
}  // namespace luvek

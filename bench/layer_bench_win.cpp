// Times the overlay's Draw end to end (conversion, bitmap, layered update) under Windows or
// Wine against the bare platform call it stands on (one UpdateLayeredWindow that changes
// only the constant alpha, on a plain layered window of the same size), and shows that
// many calls leave handles and memory where they were.
//   luvek_layer_bench [calls at 3840x2160, default 50]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "overlay/overlay_win.h"
#include "support/resource_usage.h"
#include "themes/builtin_theme_win.h"
#include "win/application.h"
#include "win/com.h"
#include "win/window.h"

namespace {

luvek::PngImage Picture(int width, int height) {
  luvek::RawPixels raw;
  raw.layout = luvek::PixelLayout::kBgra32;
  raw.width = width;
  raw.height = height;
  raw.stride = 4 * static_cast<std::size_t>(width);
  raw.bytes.resize(raw.stride * height);
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < raw.bytes.size(); ++i) {
    seed = seed * 1103515245 + 12345;
    raw.bytes[i] = static_cast<std::uint8_t>(seed >> 16);
    // Wine without a compositor cuts the pixels that end up fully transparent out of
    // the window with an X shape; scattered faint pixels would make millions of shape
    // rectangles, more than one X request holds. Alphas of 128 and up keep the shape
    // one rectangle at every opacity the benchmark uses.
    if (i % 4 == 3) raw.bytes[i] |= 0x80;
  }
  return luvek::PngImage::FromRaw(raw);
}

// The program's own share of a call: a new bitmap filled by the conversion.
double ConversionMillisecondsPerCall(const luvek::PngImage& picture, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) {
    luvek::win::DibSection bitmap;
    luvek::PngToPremultipliedBitmap(bitmap, picture);
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / calls;
}

double MillisecondsPerCall(luvek::Overlay& overlay, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) overlay.Draw(50 + i % 206, true);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / calls;
}

// The bare call: a plain layered topmost window with the same premultiplied pixels, and
// one UpdateLayeredWindow per step with the new constant alpha.
double BareMillisecondsPerCall(const luvek::PngImage& picture, int calls) {
  static const luvek::win::WindowClass window_class(L"LuvekBenchBare", &DefWindowProcW);
  HWND window =
      CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW,
                      window_class.Name(), L"Bare", WS_POPUP, 0, 0, picture.Width(),
                      picture.Height(), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  luvek::win::DibSection pixels;
  luvek::PngToPremultipliedBitmap(pixels, picture);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  SIZE size{picture.Width(), picture.Height()};
  POINT source{0, 0};
  UpdateLayeredWindow(window, nullptr, nullptr, &size, pixels.Dc(), &source, 0, &blend, ULW_ALPHA);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) {
    blend.SourceConstantAlpha = static_cast<BYTE>(50 + i % 206);
    UpdateLayeredWindow(window, nullptr, nullptr, &size, pixels.Dc(), &source, 0, &blend,
                        ULW_ALPHA);
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  DestroyWindow(window);
  return spent.count() / calls;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int large_calls = argc > 1 ? _wtoi(argv[1]) : 50;
  luvek::win::ComInit com;
  luvek::win::Application application;

  {
    luvek::PngImage theme;
    luvek::LoadBuiltInTheme(theme);
    luvek::Overlay overlay(theme);
    overlay.Show(255, true);
    const double draw = MillisecondsPerCall(overlay, 2000);
    const double bare = BareMillisecondsPerCall(theme, 2000);
    std::printf("Overlay::Draw 150x150:   %.3f ms per call\n", draw);
    std::printf("  bare UpdateLayeredWindow: %.3f ms per call (ratio %.2f)\n", bare, draw / bare);
    std::printf("  of which new bitmap and conversion: %.3f ms per call\n",
                ConversionMillisecondsPerCall(theme, 2000));

    const auto before = luvek::test::CurrentResourceUsage();
    MillisecondsPerCall(overlay, 10000);
    const auto after = luvek::test::CurrentResourceUsage();
    std::printf("before 10000 calls: %s\nafter 10000 calls:  %s\n",
                luvek::test::Describe(before).c_str(), luvek::test::Describe(after).c_str());
  }
  {
    const int width = argc > 2 ? _wtoi(argv[2]) : 3840;
    const int height = argc > 3 ? _wtoi(argv[3]) : 2160;
    const luvek::PngImage picture = Picture(width, height);
    luvek::Overlay overlay(picture);
    overlay.Show(255, true);
    const double draw = MillisecondsPerCall(overlay, large_calls);
    const double bare = BareMillisecondsPerCall(picture, large_calls);
    std::printf("Overlay::Draw %dx%d: %.3f ms per call\n", width, height, draw);
    std::printf("  bare UpdateLayeredWindow: %.3f ms per call (ratio %.2f)\n", bare, draw / bare);
    std::printf("  of which new bitmap and conversion: %.3f ms per call\n",
                ConversionMillisecondsPerCall(picture, large_calls));
  }
  return 0;
}

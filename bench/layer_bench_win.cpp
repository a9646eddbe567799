// Times the overlay's Draw end to end (conversion, bitmap, layered update) under Windows or
// Wine, and shows that many calls leave handles and memory where they were.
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
    std::printf("Overlay::Draw 150x150:   %.3f ms per call\n", MillisecondsPerCall(overlay, 2000));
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
    std::printf("Overlay::Draw %dx%d: %.3f ms per call\n", width, height,
                MillisecondsPerCall(overlay, large_calls));
    std::printf("  of which new bitmap and conversion: %.3f ms per call\n",
                ConversionMillisecondsPerCall(picture, large_calls));
  }
  return 0;
}

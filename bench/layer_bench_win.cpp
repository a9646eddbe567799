// Times LuvekLayer end to end (conversion, bitmap, layered update) under Windows or
// Wine, and shows that many calls leave handles and memory where they were.
//   luvek_layer_bench [calls at 3840x2160, default 50]
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "overlay/luvek_mark.h"
#include "themes/builtin_theme.h"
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
  for (auto& b : raw.bytes) {
    seed = seed * 1103515245 + 12345;
    b = static_cast<std::uint8_t>(seed >> 16);
  }
  return luvek::PngImage::FromRaw(raw);
}

double MillisecondsPerCall(luvek::LuvekTextUIClass& overlay, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) overlay.LuvekLayer(50 + i % 206, true);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / calls;
}

struct Usage {
  DWORD gdi, user;
  SIZE_T private_bytes;
};

Usage CurrentUsage() {
  PROCESS_MEMORY_COUNTERS_EX memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                       sizeof(memory));
  return {GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
          GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), memory.PrivateUsage};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int large_calls = argc > 1 ? _wtoi(argv[1]) : 50;
  luvek::win::ComInit com;
  luvek::win::Application application;

  luvek::PngImage theme;
  luvek::LoadBuiltInTheme(theme);
  luvek::LuvekTextUIClass overlay(theme);
  overlay.Show(255, true);
  std::printf("LuvekLayer 150x150:   %.3f ms per call\n", MillisecondsPerCall(overlay, 2000));

  const Usage before = CurrentUsage();
  MillisecondsPerCall(overlay, 10000);
  const Usage after = CurrentUsage();
  std::printf("10000 calls: GDI objects %lu -> %lu, USER objects %lu -> %lu, private KiB %zu -> %zu\n",
              before.gdi, after.gdi, before.user, after.user, before.private_bytes / 1024,
              after.private_bytes / 1024);

  overlay.SetImage(Picture(3840, 2160));
  overlay.LuvekLayer(255, true);
  std::printf("LuvekLayer 3840x2160: %.3f ms per call\n", MillisecondsPerCall(overlay, large_calls));
  return 0;
}

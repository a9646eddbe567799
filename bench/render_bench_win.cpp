// Times drawing a theme from its recipe and making its file, at scale 1 (96 DPI) and 2
// (192 DPI), under Windows or Wine; then big text at 150 %, with the process's peak
// memory before and after it (the peak is the highest so far, so it comes after the
// smaller texts).
//   luvek_render_bench [repetitions, default 30]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "image/scale.h"
#include "themes/theme_renderer_win.h"
#include "win/com.h"

namespace {

// The median of `repetitions` timed calls, in milliseconds.
template <typename Call>
double MedianMilliseconds(int repetitions, Call call) {
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    call();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The most memory the process has held so far.
SIZE_T PeakMemoryBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return counters.PeakWorkingSetSize;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int repetitions = argc > 1 ? std::max(1, _wtoi(argv[1])) : 30;
  luvek::win::ComInit com;
  luvek::ThemeRecipe short_text;  // "Drink water", 28 points, outline and shadow
  luvek::ThemeRecipe two_lines = short_text;
  two_lines.text = u"Sit up straight,\nrelax your shoulders";
  two_lines.size_points = 48;
  for (const auto* recipe : {&short_text, &two_lines}) {
    for (double scale : {1.0, 2.0}) {
      luvek::RenderedTheme picture;
      const double ms =
          MedianMilliseconds(repetitions, [&] { picture = luvek::RenderRecipe(*recipe, scale); });
      std::printf("render %2d pt, %zu units, scale %.0f: %4d x %3d  %7.2f ms\n",
                  recipe->size_points, recipe->text.size(), scale, picture.width, picture.height,
                  ms);
    }
    const double file_ms = MedianMilliseconds(repetitions, [&] { luvek::MakeThemeFile(*recipe); });
    std::printf("theme file (render at 1, encode, recipe): %7.2f ms\n", file_ms);
  }
  // What one preview of big text costs on a 150 % screen: its time and how far it
  // raises the process's peak memory.
  luvek::ThemeRecipe big = short_text;
  big.text = u"Time to stand up and stretch,\ndrink a glass of water\nand rest your eyes";
  big.size_points = 72;
  const SIZE_T peak_before = PeakMemoryBytes();
  luvek::RenderedTheme big_picture;
  const double big_ms = MedianMilliseconds(std::min(repetitions, 5),
                                           [&] { big_picture = luvek::RenderRecipe(big, 1.5); });
  std::printf(
      "render %2d pt, %zu units, scale 1.5: %4d x %3d  %7.2f ms, "
      "peak memory %.0f MB (%.0f MB before it)\n",
      big.size_points, big.text.size(), big_picture.width, big_picture.height, big_ms,
      static_cast<double>(PeakMemoryBytes()) / 1e6, static_cast<double>(peak_before) / 1e6);
  // A DPI change for a theme that is no made one: its premultiplied pixels resampled.
  const int width = 3840, height = 2160;
  std::vector<std::uint8_t> source(static_cast<std::size_t>(width) * height * 4, 0x80);
  for (const double scale : {1.25, 1.5, 2.0}) {
    const int to_width = static_cast<int>(width * scale),
              to_height = static_cast<int>(height * scale);
    std::vector<std::uint8_t> target(static_cast<std::size_t>(to_width) * to_height * 4);
    const double ms = MedianMilliseconds(std::min(repetitions, 5), [&] {
      luvek::ScalePremultiplied(source.data(), width, height, static_cast<std::size_t>(width) * 4,
                                target.data(), to_width, to_height,
                                static_cast<std::size_t>(to_width) * 4);
    });
    std::printf("resample %d x %d to %d x %d: %7.1f ms\n", width, height, to_width, to_height, ms);
  }
  return 0;
}

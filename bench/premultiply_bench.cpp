// Premultiplying a whole picture: the program's kernel against the plain per-pixel way
// of writing the rule and against copying the same number of output bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "image/premultiply.h"

namespace luvek {
namespace {

struct Picture {
  std::size_t width = 0, height = 0;
  std::vector<std::uint8_t> bgr, alpha, out;

  Picture(std::size_t w, std::size_t h)
      : width(w), height(h), bgr(3 * w * h), alpha(w * h), out(4 * w * h) {
    std::mt19937 random(12345);  // the same input for every run and every benchmark
    for (auto& b : bgr) b = static_cast<std::uint8_t>(random());
    for (auto& a : alpha) a = static_cast<std::uint8_t>(random());
  }
  std::size_t pixels() const { return width * height; }
};

// The rule written the obvious way: the double nearest to a / 255, times the sample in
// 80-bit long double, which holds the 61-bit product exactly, then the floor.
void PlainRow(const std::uint8_t* bgr, const std::uint8_t* alpha, std::uint8_t* out,
              std::size_t width) {
  for (std::size_t x = 0; x < width; ++x) {
    const double f = alpha[x] / 255.0;
    for (int channel = 0; channel < 3; ++channel) {
      out[4 * x + channel] =
          static_cast<std::uint8_t>(floorl(static_cast<long double>(bgr[3 * x + channel]) * f));
    }
    out[4 * x + 3] = alpha[x];
  }
}

using RowFunction = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t);

void ConvertPicture(Picture& p, RowFunction row) {
  for (std::size_t y = 0; y < p.height; ++y) {
    row(p.bgr.data() + 3 * p.width * y, p.alpha.data() + p.width * y,
        p.out.data() + 4 * p.width * y, p.width);
  }
}

void SetCounters(benchmark::State& state, const Picture& p) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 4 * p.pixels()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * p.pixels()));
}

void BM_Kernel(benchmark::State& state) {
  Picture p(state.range(0), state.range(1));
  for (auto _ : state) {
    ConvertPicture(p, PremultiplyRow);
    benchmark::DoNotOptimize(p.out.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state, p);
}

void BM_Plain(benchmark::State& state) {
  Picture p(state.range(0), state.range(1));
  for (auto _ : state) {
    ConvertPicture(p, PlainRow);
    benchmark::DoNotOptimize(p.out.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state, p);
}

void BM_Memcpy(benchmark::State& state) {
  Picture p(state.range(0), state.range(1));
  std::vector<std::uint8_t> source(p.out.size(), 0x5A);
  for (auto _ : state) {
    std::memcpy(p.out.data(), source.data(), source.size());
    benchmark::DoNotOptimize(p.out.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state, p);
}

#define PICTURE_SIZES ->Args({150, 150})->Args({3840, 2160})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Kernel) PICTURE_SIZES;
BENCHMARK(BM_Plain) PICTURE_SIZES;
BENCHMARK(BM_Memcpy) PICTURE_SIZES;

// A fast kernel that gives different bytes is worth nothing: refuse to time it.
bool KernelMatchesPlain() {
  for (const auto [w, h] : {std::pair<std::size_t, std::size_t>{150, 150}, {3840, 2160}}) {
    Picture kernel(w, h), plain(w, h);
    ConvertPicture(kernel, PremultiplyRow);
    ConvertPicture(plain, PlainRow);
    if (kernel.out != plain.out) {
      std::fprintf(stderr, "PremultiplyRow and the plain version differ at %zux%zu\n", w, h);
      return false;
    }
  }
  return true;
}

const char* PathName(PremultiplyPath path) {
  switch (path) {
    case PremultiplyPath::kAvx2:
      return "AVX2";
    case PremultiplyPath::kSsse3:
      return "SSSE3";
    case PremultiplyPath::kScalar:
      break;
  }
  return "scalar";
}

}  // namespace
}  // namespace luvek

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!luvek::KernelMatchesPlain()) std::abort();
  benchmark::AddCustomContext("premultiply_path", luvek::PathName(luvek::ChosenPremultiplyPath()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#include "image/blur.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace luvek {
namespace {

// Between passes the coverage is kept with 8 more bits than a byte holds: rounding six
// times to whole bytes would lose faint edges altogether or raise them to a flat 1.
constexpr int kExtraBits = 8;
constexpr int kRounds = 3;

// The mean of a window's sum, rounded. The window (2 * radius + 1) is odd, so a mean never
// falls exactly halfway and adding `radius` before dividing rounds to the nearest value.
std::uint16_t Mean(std::uint64_t sum, std::uint64_t radius) {
  return static_cast<std::uint16_t>((sum + radius) / (2 * radius + 1));
}

// Box-blurs one row from `from` into `to` with a running sum over the window.
void BoxLine(const std::uint16_t* from, std::uint16_t* to, std::size_t count,
             std::uint64_t radius) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < count && i <= radius; ++i) sum += from[i];
  for (std::size_t i = 0; i < count; ++i) {
    to[i] = Mean(sum, radius);
    if (i + radius + 1 < count) sum += from[i + radius + 1];
    if (i >= radius) sum -= from[i - radius];
  }
}

void BoxRows(const std::vector<std::uint16_t>& from, std::vector<std::uint16_t>& to,
             std::size_t width, std::size_t height, std::uint64_t radius) {
  for (std::size_t y = 0; y < height; ++y) {
    BoxLine(from.data() + y * width, to.data() + y * width, width, radius);
  }
}

// The same blur down every column, with one running sum per column, so the picture is
// read row by row rather than across the rows of a large picture.
void BoxColumns(const std::vector<std::uint16_t>& from, std::vector<std::uint16_t>& to,
                std::size_t width, std::size_t height, std::uint64_t radius) {
  std::vector<std::uint64_t> sums(width, 0);
  const auto add_row = [&](std::size_t y) {
    for (std::size_t x = 0; x < width; ++x) sums[x] += from[y * width + x];
  };
  const auto drop_row = [&](std::size_t y) {
    for (std::size_t x = 0; x < width; ++x) sums[x] -= from[y * width + x];
  };
  for (std::size_t y = 0; y < height && y <= radius; ++y) add_row(y);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) to[y * width + x] = Mean(sums[x], radius);
    if (y + radius + 1 < height) add_row(y + radius + 1);
    if (y >= radius) drop_row(y - radius);
  }
}

}  // namespace

void BlurAlpha(std::vector<std::uint8_t>& alpha, int width, int height, int radius) {
  if (width < 0 || height < 0 ||
      alpha.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("BlurAlpha: the mask's size does not match its width and height");
  }
  if (radius <= 0 || alpha.empty()) return;

  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  const auto r = static_cast<std::uint64_t>(radius);
  std::vector<std::uint16_t> fine(alpha.size());
  std::vector<std::uint16_t> scratch(alpha.size());
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    fine[i] = static_cast<std::uint16_t>(alpha[i] << kExtraBits);
  }
  for (int round = 0; round < kRounds; ++round) {
    BoxRows(fine, scratch, w, h, r);
    BoxColumns(scratch, fine, w, h, r);
  }
  // A mean never exceeds the largest value it is taken from, so this stays <= 255.
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    alpha[i] = static_cast<std::uint8_t>((fine[i] + (1u << (kExtraBits - 1))) >> kExtraBits);
  }
}

int BlurReach(int radius) {
  if (radius <= 0) return 0;
  // A strip whose left part is covered, tall enough that its middle row is blurred
  // as an unending edge would be; the blur itself tells how far its coverage lasts.
  const int reach_at_most = 3 * radius;
  const int width = 2 * reach_at_most + 2;
  const int height = 2 * reach_at_most + 1;
  std::vector<std::uint8_t> strip(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    std::fill_n(strip.begin() + static_cast<std::ptrdiff_t>(y) * width, reach_at_most + 1, 255);
  }
  BlurAlpha(strip, width, height, radius);
  const std::uint8_t* middle = strip.data() + static_cast<std::size_t>(reach_at_most) * width;
  int reach = 0;
  while (reach < reach_at_most && middle[reach_at_most + 1 + reach] > 0) ++reach;
  return reach;
}

}  // namespace luvek

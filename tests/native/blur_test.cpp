#include "image/blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace luvek {
namespace {

using Mask = std::vector<std::uint8_t>;

// The same three rounds of box blurs in floating point, each window summed afresh: slow,
// but free of running sums and of rounding between passes.
std::vector<double> DirectBlur(const Mask& mask, int width, int height, int radius) {
  std::vector<double> values(mask.begin(), mask.end());
  std::vector<double> pass(values.size());
  const auto box = [&](const std::vector<double>& from, std::vector<double>& to, bool rows) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        double sum = 0;
        for (int k = -radius; k <= radius; ++k) {
          const int sx = rows ? x + k : x;
          const int sy = rows ? y : y + k;
          if (sx >= 0 && sx < width && sy >= 0 && sy < height) sum += from[sy * width + sx];
        }
        to[y * width + x] = sum / (2 * radius + 1);
      }
    }
  };
  for (int round = 0; round < 3; ++round) {
    box(values, pass, true);
    box(pass, values, false);
  }
  return values;
}

Mask RandomMask(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Mask mask(static_cast<std::size_t>(width) * height);
  // Mostly empty or full, as rendered text is, with some edge values between.
  for (auto& value : mask) {
    const unsigned pick = random() % 4;
    value = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<std::uint8_t>(random() % 256);
  }
  return mask;
}

int Total(const Mask& mask) { return std::accumulate(mask.begin(), mask.end(), 0); }

TEST(BlurTest, NothingToBlurLeavesTheMaskAsItIs) {
  const struct {
    int width, height, radius;
  } cases[] = {{7, 5, 0}, {7, 5, -3}, {0, 5, 4}, {5, 0, 4}, {0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " r" +
                 std::to_string(c.radius));
    const Mask before = RandomMask(c.width, c.height, 1);
    Mask mask = before;
    BlurAlpha(mask, c.width, c.height, c.radius);
    EXPECT_EQ(mask, before);
  }
}

// Every pixel, near the edges too, is the exact blur rounded to the nearest value; a
// little slack covers the rounding between passes.
TEST(BlurTest, EveryPixelIsTheExactBlurRounded) {
  const struct {
    int width, height, radius;
  } cases[] = {{17, 9, 1},
               {31, 23, 4},
               {40, 1, 2},
               {1, 40, 3},
               {12, 30, 7},
               // A radius far larger than the picture: every window holds the whole line.
               {5, 3, 200},
               {9, 9, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " r" +
                 std::to_string(c.radius));
    Mask mask = RandomMask(c.width, c.height, 7);
    const std::vector<double> exact = DirectBlur(mask, c.width, c.height, c.radius);
    BlurAlpha(mask, c.width, c.height, c.radius);
    for (std::size_t i = 0; i < mask.size(); ++i) {
      ASSERT_NEAR(mask[i], exact[i], 0.51) << "pixel " << i;
    }
  }
}

TEST(BlurTest, SinglePixelSpreadsEvenlyAndKeepsItsCoverage) {
  constexpr int kSide = 41;
  constexpr int kCentre = kSide / 2;
  for (int radius : {1, 2, 3}) {
    SCOPED_TRACE(radius);
    Mask mask(kSide * kSide, 0);
    mask[kCentre * kSide + kCentre] = 255;
    BlurAlpha(mask, kSide, kSide, radius);
    const auto at = [&](int x, int y) { return mask[y * kSide + x]; };
    int reached = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        ASSERT_EQ(at(x, y), at(kSide - 1 - x, y)) << x << "," << y;
        ASSERT_EQ(at(x, y), at(x, kSide - 1 - y)) << x << "," << y;
        ASSERT_LE(at(x, y), at(kCentre, kCentre));
        reached += at(x, y) > 0 ? 1 : 0;
      }
    }
    EXPECT_LT(at(kCentre, kCentre), 255);
    EXPECT_GT(at(kCentre + radius, kCentre), 0);
    // Far from the edges nothing is lost: each pixel reached is off by half a step at most.
    EXPECT_NEAR(Total(mask), 255, reached / 2.0);
  }
}

TEST(BlurTest, LargeShapeKeepsItsCoverageClosely) {
  constexpr int kSide = 60;
  Mask mask(kSide * kSide, 0);
  for (int y = 20; y < 40; ++y) std::fill_n(mask.begin() + y * kSide + 22, 16, std::uint8_t{255});
  const int before = Total(mask);
  BlurAlpha(mask, kSide, kSide, 2);
  EXPECT_NEAR(Total(mask), before, before / 200.0);
}

TEST(BlurTest, UniformFieldStaysUniformAwayFromTheEdges) {
  const struct {
    int width, height, radius;
    std::uint8_t value;
  } cases[] = {{60, 50, 3, 200}, {40, 40, 1, 255}, {30, 90, 4, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    Mask mask(static_cast<std::size_t>(c.width) * c.height, c.value);
    BlurAlpha(mask, c.width, c.height, c.radius);
    // Three rounds reach 3 * radius pixels; beyond that the outside is never seen.
    const int reach = 3 * c.radius;
    for (int y = reach; y < c.height - reach; ++y) {
      for (int x = reach; x < c.width - reach; ++x) {
        ASSERT_EQ(mask[y * c.width + x], c.value) << x << "," << y;
      }
    }
    // The outside counts as empty, so the corners fade.
    EXPECT_LT(mask[0], c.value / 2 + 1);
  }
}

// Full coverage over the largest picture and radius: running sums that overflowed, or a
// mean that rounded past 255, would show as wrapped values in the middle.
TEST(BlurTest, LargestPictureAndRadiusStayInRange) {
  constexpr int kWidth = 7680;
  constexpr int kHeight = 4320;
  constexpr int kRadius = 200;
  Mask mask(static_cast<std::size_t>(kWidth) * kHeight, 255);
  BlurAlpha(mask, kWidth, kHeight, kRadius);
  for (int y : {3 * kRadius, kHeight / 2, kHeight - 1 - 3 * kRadius}) {
    for (int x = 3 * kRadius; x < kWidth - 3 * kRadius; x += 7) {
      ASSERT_EQ(mask[static_cast<std::size_t>(y) * kWidth + x], 255) << x << "," << y;
    }
  }
  EXPECT_LT(mask[0], 255);
}

// The reach foretells how far any mask's blur lasts beyond the mask's bounds: a square
// whose sides are longer than the blur's window reaches exactly that far from the middle
// of a side, and a ragged shape of the same bounds no farther anywhere.
TEST(BlurTest, ReachBoundsEveryShapeAndAFullEdgeMeetsIt) {
  EXPECT_EQ(BlurReach(0), 0);
  for (int radius : {1, 2, 3, 8, 22}) {
    SCOPED_TRACE(radius);
    const int reach = BlurReach(radius);
    EXPECT_GT(reach, 0);
    EXPECT_LE(reach, 3 * radius);
    const int inner = 6 * radius + 9;   // the shape's side
    const int margin = 3 * radius + 2;  // room for the blur on every side
    const int side = inner + 2 * margin;
    for (const bool ragged : {false, true}) {
      SCOPED_TRACE(ragged ? "ragged" : "square");
      Mask mask = RandomMask(side, side, static_cast<unsigned>(radius));
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
          const bool inside =
              x >= margin && x < margin + inner && y >= margin && y < margin + inner;
          std::uint8_t& value = mask[static_cast<std::size_t>(y) * side + x];
          value = inside ? (ragged ? value : std::uint8_t{255}) : std::uint8_t{0};
        }
      }
      BlurAlpha(mask, side, side, radius);
      int farthest = 0;
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
          if (mask[static_cast<std::size_t>(y) * side + x] == 0) continue;
          const int beyond = std::max(
              {margin - x, x - (margin + inner - 1), margin - y, y - (margin + inner - 1), 0});
          farthest = std::max(farthest, beyond);
        }
      }
      EXPECT_LE(farthest, reach);
      if (!ragged) {
        const int middle = margin + inner / 2;
        EXPECT_GT(mask[static_cast<std::size_t>(middle) * side + margin + inner - 1 + reach], 0);
        EXPECT_EQ(farthest, reach);
      }
    }
  }
}

TEST(BlurTest, SizeThatDoesNotMatchThrows) {
  const struct {
    std::size_t size;
    int width, height;
  } cases[] = {{11, 3, 4}, {13, 3, 4}, {0, 3, 4}, {12, -3, -4}, {0, -1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Mask mask(c.size, 9);
    EXPECT_THROW(BlurAlpha(mask, c.width, c.height, 2), std::invalid_argument);
    EXPECT_THROW(BlurAlpha(mask, c.width, c.height, 0), std::invalid_argument);
    EXPECT_EQ(mask, Mask(c.size, 9));
  }
}

}  // namespace
}  // namespace luvek

#include "image/outline_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace luvek {
namespace {

int Covered(const std::vector<std::uint8_t>& mask) {
  int count = 0;
  for (std::uint8_t m : mask) count += m == 255;
  return count;
}

// A pixel is covered where its centre lies inside; the non-zero rule fills overlapping
// figures of one direction as one and leaves a hole where a figure runs the other way,
// as glyph outlines (the counter of an "o") have them.
TEST(OutlineFillTest, PixelCentresInsideByTheNonZeroRule) {
  const Outlines square = {{{2, 2}, {8, 2}, {8, 8}, {2, 8}}};
  const Outlines backwards = {{{2, 8}, {8, 8}, {8, 2}, {2, 2}}};
  const Outlines ring = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {3, 7}, {7, 7}, {7, 3}}};
  const Outlines same_way = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                             {{3, 3}, {7, 3}, {7, 7}, {3, 7}}};
  const Outlines half_pixels = {{{2.4f, 2.4f}, {4.6f, 2.4f}, {4.6f, 4.6f}, {2.4f, 4.6f}}};
  const Outlines triangle = {{{0, 0}, {10, 10}, {0, 10}}};
  const Outlines beyond = {{{-5, -5}, {15, -5}, {15, 5}, {-5, 5}}};
  const struct {
    const char* what;
    const Outlines* outlines;
    int covered;
  } cases[] = {
      {"a square", &square, 36},         {"drawn the other way", &backwards, 36},
      {"a ring", &ring, 100 - 16},       {"one inside another, the same way", &same_way, 100},
      {"centres only", &half_pixels, 9}, {"a triangle", &triangle, 45},
      {"cut at the edges", &beyond, 50},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Covered(FillOutlines(*c.outlines, 10, 10)), c.covered) << c.what;
  }
  const std::vector<std::uint8_t> mask = FillOutlines(square, 10, 10);
  EXPECT_EQ(mask[2 * 10 + 2], 255);
  EXPECT_EQ(mask[7 * 10 + 7], 255);
  EXPECT_EQ(mask[8 * 10 + 8], 0);
  EXPECT_EQ(Covered(FillOutlines({}, 4, 4)), 0);
  EXPECT_THROW(FillOutlines(square, -1, 4), std::invalid_argument);
}

// A round pen covers what lies within its radius of an edge, ends and corners rounded:
// with the fill, the figure grown by the radius.
TEST(OutlineFillTest, StrokeCoversWhatLiesWithinTheRadiusOfAnEdge) {
  const Outlines dash = {{{10.5f, 10.5f}, {20.5f, 10.5f}}};  // a figure of one edge
  const std::vector<std::uint8_t> stroke = StrokeOutlines(dash, 32, 32, 3);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float along = std::clamp(px, 10.5f, 20.5f);
      const float d2 = (px - along) * (px - along) + (py - 10.5f) * (py - 10.5f);
      ASSERT_EQ(stroke[static_cast<std::size_t>(y) * 32 + x], d2 <= 9 ? 255 : 0) << x << "," << y;
    }
  }
  // A 10 x 10 square grown by 3: its area less the corners' share the round pen leaves.
  const Outlines square = {{{10, 10}, {20, 10}, {20, 20}, {10, 20}}};
  const std::vector<std::uint8_t> fill = FillOutlines(square, 32, 32);
  std::vector<std::uint8_t> grown = StrokeOutlines(square, 32, 32, 3);
  for (std::size_t i = 0; i < grown.size(); ++i) grown[i] = std::max(grown[i], fill[i]);
  EXPECT_NEAR(Covered(grown), 16 * 16 - (4 - 3.14159) * 9, 6);
  EXPECT_EQ(Covered(StrokeOutlines({{{-50, -50}, {-40, -50}}}, 8, 8, 2)), 0) << "outside, cut off";
}

TEST(OutlineFillTest, BoundsHoldEveryPoint) {
  const OutlineBounds b = BoundsOf({{{3, 4}, {-1, 9}}, {{7, 2}}});
  EXPECT_EQ(b.left, -1);
  EXPECT_EQ(b.top, 2);
  EXPECT_EQ(b.right, 7);
  EXPECT_EQ(b.bottom, 9);
  EXPECT_TRUE(BoundsOf({}).Empty());
  EXPECT_TRUE(BoundsOf({{}}).Empty());
}

}  // namespace
}  // namespace luvek

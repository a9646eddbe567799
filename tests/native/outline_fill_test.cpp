#include "image/outline_fill.h"

#include <gtest/gtest.h>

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

#include "overlay/placement.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

struct PlacementCase {
  int work_width, work_height, width, height;
  Point expected;
};

// The work area's origin never enters: a taskbar at the left or top pushes the
// overlay inwards by its own size, and an oversized picture is not clamped.
constexpr PlacementCase kCases[] = {
    {1920, 1040, 150, 150, {1750, 890}},   // taskbar at the bottom
    {1860, 1080, 150, 150, {1690, 930}},   // taskbar of 60 at the left
    {1920, 1080, 0, 0, {1900, 1080}},      // empty picture
    {800, 600, 1000, 700, {-220, -100}},   // larger than the work area
};

TEST(PlacementTest, BottomRightFollowsWorkAreaSize) {
  for (const auto& c : kCases) {
    EXPECT_EQ(BottomRightPlacement(c.work_width, c.work_height, c.width, c.height), c.expected)
        << c.work_width << "x" << c.work_height << " picture " << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace luvek

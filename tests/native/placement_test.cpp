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
    {1920, 1040, 150, 150, {1750, 890}},  // taskbar at the bottom
    {1860, 1080, 150, 150, {1690, 930}},  // taskbar of 60 at the left
    {1920, 1080, 0, 0, {1900, 1080}},     // empty picture
    {800, 600, 1000, 700, {-220, -100}},  // larger than the work area
};

TEST(PlacementTest, BottomRightFollowsWorkAreaSize) {
  for (const auto& c : kCases) {
    EXPECT_EQ(BottomRightPlacement(c.work_width, c.work_height, c.width, c.height), c.expected)
        << c.work_width << "x" << c.work_height << " picture " << c.width << "x" << c.height;
  }
}

struct CentredCase {
  int wa_left, wa_top, wa_width, wa_height, width, height;
  Point expected;
};

// Unlike the overlay, a centred window does use the work area's origin, and it never
// starts left of or above the work area.
constexpr CentredCase kCentredCases[] = {
    {0, 0, 1920, 1040, 410, 250, {755, 395}},
    {0, 0, 1921, 1041, 410, 250, {755, 395}},   // odd slack: the spare pixel goes right and down
    {60, 0, 1860, 1080, 410, 250, {785, 415}},  // taskbar of 60 at the left
    {0, 40, 1920, 1040, 410, 250, {755, 435}},  // taskbar of 40 at the top
    {0, 0, 400, 200, 410, 250, {0, 0}},         // narrower and lower than the window
    {60, 30, 401, 249, 410, 250, {60, 30}},     // same, away from the origin
    {60, 30, 300, 1000, 410, 250, {60, 405}},   // only too narrow
    {0, 0, 410, 250, 410, 250, {0, 0}},         // exactly the window's size
    // The settings window on a second monitor: right of the first, left of it, and
    // offset upwards, never across a seam.
    {1920, 0, 2560, 1400, 295, 310, {3052, 545}},
    {-1920, 0, 1920, 1040, 295, 310, {-1108, 365}},
    {1920, -300, 1280, 984, 295, 310, {2412, 37}},
};

TEST(PlacementTest, CenteredInWorkAreaClampsToItsTopLeft) {
  for (const auto& c : kCentredCases) {
    EXPECT_EQ(CenteredInWorkArea(c.wa_left, c.wa_top, c.wa_width, c.wa_height, c.width, c.height),
              c.expected)
        << "work area " << c.wa_left << "," << c.wa_top << " " << c.wa_width << "x" << c.wa_height;
  }
}

}  // namespace
}  // namespace luvek

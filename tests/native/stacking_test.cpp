#include "overlay/stacking.h"

#include <gtest/gtest.h>

#include "overlay/placement.h"

namespace luvek {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Work area 1000 x 600, overlays 100 x 50: the bottom-right slot is at (880, 550), the
// next ones up at 492 and 434; the top-right one at (880, 0), the next down at 58.
constexpr Rect kWork{0, 0, 1000, 600};
constexpr int kW = 100;
constexpr int kH = 50;

TEST(StackingTest, NewReminderFindsTheFirstFreeSlot) {
  const Rect right_column{880, 0, 100, 600};
  const struct {
    const char* what;
    Rect work;
    std::vector<Rect> taken;
    RememberedPlace place;
  } cases[] = {
      {"nothing taken", kWork, {}, {Corner::kBottomRight, 20, 0, u""}},
      {"taken elsewhere",
       kWork,
       {{20, 0, 100, 50}, {400, 300, 100, 50}},
       {Corner::kBottomRight, 20, 0, u""}},
      {"touching the slot is no overlap",
       kWork,
       {{780, 550, 100, 50}},
       {Corner::kBottomRight, 20, 0, u""}},
      {"one at the corner", kWork, {{880, 550, 100, 50}}, {Corner::kBottomRight, 20, 58, u""}},
      {"two stacked",
       kWork,
       {{880, 550, 100, 50}, {880, 492, 100, 50}},
       {Corner::kBottomRight, 20, 116, u""}},
      {"a gap left by a removed one",
       kWork,
       {{880, 550, 100, 50}, {880, 434, 100, 50}},
       {Corner::kBottomRight, 20, 58, u""}},
      {"a larger one, partly over the slot",
       kWork,
       {{850, 500, 150, 100}},
       {Corner::kBottomRight, 20, 108, u""}},
      {"dragged one slightly off the slot",
       kWork,
       {{870, 540, 100, 50}},
       {Corner::kBottomRight, 20, 68, u""}},
      {"right column full from below",
       kWork,
       {{880, 50, 100, 550}},
       {Corner::kTopRight, 20, 0, u""}},
      {"right column full but its top",
       kWork,
       {{880, 60, 100, 540}, {880, 0, 100, 50}},
       {Corner::kBottomLeft, 20, 0, u""}},
      {"right full, bottom left has room up",
       kWork,
       {right_column, {20, 100, 100, 500}},
       {Corner::kBottomLeft, 20, 508, u""}},
      {"right and bottom left full",
       kWork,
       {right_column, {20, 50, 100, 550}},
       {Corner::kTopLeft, 20, 0, u""}},
      {"taskbar at the left",
       {60, 0, 940, 600},
       {{880, 550, 100, 50}},
       {Corner::kBottomRight, 20, 58, u""}},
      {"work area below another monitor",
       {0, -600, 1000, 600},
       {{880, -50, 100, 50}},
       {Corner::kBottomRight, 20, 58, u""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RememberedPlace place = FreePlaceForNewReminder(c.work, kW, kH, c.taken);
    EXPECT_EQ(place, c.place);
    const Point at = PointForPlace(c.work, place, kW, kH);
    EXPECT_EQ(InsideWorkArea(c.work, at, kW, kH), at);
    for (const Rect& taken : c.taken) EXPECT_FALSE(Overlap({at.x, at.y, kW, kH}, taken));
  }
}

// When every corner is full, or the overlay is larger than the work area, it starts at
// the bottom right over the others rather than off the screen.
TEST(StackingTest, NoRoomAnywhereGivesTheBottomRightSlot) {
  const RememberedPlace bottom_right{
      .corner = Corner::kBottomRight, .dx = kOverlayRightMargin, .dy = kOverlayBottomMargin};
  EXPECT_EQ(FreePlaceForNewReminder(kWork, kW, kH, {{880, 0, 100, 600}, {20, 0, 100, 600}}),
            bottom_right);
  EXPECT_EQ(FreePlaceForNewReminder(kWork, kW, kH, {{0, 0, 1000, 600}}), bottom_right);
  EXPECT_EQ(FreePlaceForNewReminder({0, 0, 110, 40}, kW, kH, {}), bottom_right);
}

// The first slot is the overlay's own default place, so one reminder alone starts where
// the single overlay always started.
TEST(StackingTest, FirstSlotIsTheDefaultPlacement) {
  for (const Rect& work : {Rect{0, 0, 1920, 1040}, Rect{0, 0, 1280, 984}}) {
    const RememberedPlace place = FreePlaceForNewReminder(work, 150, 150, {});
    EXPECT_EQ(PointForPlace(work, place, 150, 150),
              BottomRightPlacement(work.width, work.height, 150, 150));
  }
}

TEST(StackingTest, OverlaysShownTogetherAreMovedApart) {
  const struct {
    const char* what;
    Rect work;
    std::vector<Rect> wanted;
    std::vector<Point> corners;
  } cases[] = {
      {"none", kWork, {}, {}},
      {"apart stay", kWork, {{880, 550, 100, 50}, {20, 550, 100, 50}}, {{880, 550}, {20, 550}}},
      {"touching stay",
       kWork,
       {{880, 550, 100, 50}, {880, 500, 100, 50}},
       {{880, 550}, {880, 500}}},
      {"same bottom corner: up",
       kWork,
       {{880, 550, 100, 50}, {880, 550, 100, 50}, {880, 550, 100, 50}},
       {{880, 550}, {880, 492}, {880, 434}}},
      {"same top corner: down",
       kWork,
       {{880, 0, 100, 50}, {880, 0, 100, 50}},
       {{880, 0}, {880, 58}}},
      {"partly over: just past it, same x",
       kWork,
       {{880, 550, 100, 50}, {860, 530, 100, 50}},
       {{880, 550}, {860, 492}}},
      {"over a moved one",
       kWork,
       {{880, 550, 100, 50}, {880, 550, 100, 50}, {860, 480, 100, 50}},
       {{880, 550}, {880, 492}, {860, 434}}},
      {"one over nothing stays, even off the work area",
       kWork,
       {{880, 550, 100, 50}, {-50, 700, 100, 50}},
       {{880, 550}, {-50, 700}}},
      {"first never moves",
       kWork,
       {{950, 580, 100, 50}, {880, 550, 100, 50}},
       {{950, 580}, {880, 522}}},
      {"moved one comes into the work area",
       kWork,
       {{900, 550, 100, 50}, {950, 560, 100, 50}},
       {{900, 550}, {900, 492}}},
      {"no room up: down",
       {0, 0, 200, 200},
       {{0, 0, 100, 80}, {0, 100, 100, 40}, {0, 100, 100, 40}},
       {{0, 0}, {0, 100}, {0, 148}}},
      {"no room either way: stays, inside",
       {0, 0, 100, 60},
       {{0, 0, 100, 60}, {80, 30, 50, 50}},
       {{0, 0}, {50, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StackShownTogether(c.work, c.wanted), c.corners);
  }
}

}  // namespace
}  // namespace luvek

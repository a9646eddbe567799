#include "overlay/remembered_place.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

constexpr Rect kWork{0, 0, 1920, 1040};  // a 40-pixel taskbar at the bottom

TEST(RememberedPlaceTest, KeptAgainstTheNearestCornerAndFoundAgain) {
  const struct {
    const char* what;
    Rect window;
    RememberedPlace place;
  } cases[] = {
      {"bottom right", {1700, 880, 150, 150}, {Corner::kBottomRight, 70, 10, u"M"}},
      {"top left", {30, 40, 150, 150}, {Corner::kTopLeft, 30, 40, u"M"}},
      {"top right", {1760, 0, 150, 150}, {Corner::kTopRight, 10, 0, u"M"}},
      {"bottom left", {0, 890, 150, 150}, {Corner::kBottomLeft, 0, 0, u"M"}},
      {"dead centre goes right and down",
       {885, 445, 150, 150},
       {Corner::kBottomRight, 885, 445, u"M"}},
      {"partly outside counts as at the edge",
       {1850, 1000, 150, 150},
       {Corner::kBottomRight, 0, 0, u"M"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RememberedPlace place = PlaceInWorkArea(kWork, c.window, {u"M"});
    EXPECT_EQ(place, c.place);
    const Point back = PointForPlace(kWork, place, c.window.width, c.window.height);
    const Point inside = InsideWorkArea(kWork, {c.window.x, c.window.y}, 150, 150);
    EXPECT_EQ(back, inside) << "the same place, within the work area";
  }
}

// A smaller screen, or a taskbar that moved, keeps the overlay at its distance from
// its corner, and always wholly inside the work area.
TEST(RememberedPlaceTest, AnotherWorkAreaKeepsTheCornerAndStaysInside) {
  const RememberedPlace place{.corner = Corner::kBottomRight, .dx = 70, .dy = 10};
  EXPECT_EQ(PointForPlace({0, 0, 1280, 984}, place, 150, 150), (Point{1060, 824}));
  EXPECT_EQ(PointForPlace({60, 0, 1860, 1080}, place, 150, 150), (Point{1700, 920}));
  const RememberedPlace far{.corner = Corner::kTopLeft, .dx = 3000, .dy = 2000};
  EXPECT_EQ(PointForPlace({0, 0, 1280, 984}, far, 150, 150), (Point{1130, 834}));
  EXPECT_EQ(PointForPlace({0, 0, 100, 100}, far, 150, 150), (Point{0, 0}))
      << "too large: top-left in";
  EXPECT_EQ(InsideWorkArea({100, 50, 800, 600}, {-500, 9000}, 150, 150), (Point{100, 500}));
}

TEST(RememberedPlaceTest, StoredFormReadsBackAndAnythingElseIsNoPlace) {
  const RememberedPlace place{
      .corner = Corner::kTopRight, .dx = 12, .dy = 345, .monitor = {.device = u"\\\\.\\DISPLAY2"}};
  EXPECT_EQ(PlaceToText(place), u"tr;12;345;\\\\.\\DISPLAY2");
  EXPECT_EQ(PlaceFromText(PlaceToText(place)), place);
  EXPECT_EQ(PlaceFromText(u"bl;0;0;"),
            (RememberedPlace{.corner = Corner::kBottomLeft, .dx = 0, .dy = 0}));
  EXPECT_EQ(PlaceFromText(u"br;1;2;a;b"),
            (RememberedPlace{
                .corner = Corner::kBottomRight, .dx = 1, .dy = 2, .monitor = {.device = u"a;b"}}));
  // A monitor with its interface path and name; an earlier version takes the three as
  // one device name it does not find, and writes them back as they were.
  const std::u16string dell =
      u"\\\\?\\DISPLAY#DEL40F6#5&1a2b3c4d&0&UID4357#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
  const RememberedPlace known{
      .corner = Corner::kBottomLeft,
      .dx = 7,
      .dy = 8,
      .monitor = {.device = u"\\\\.\\DISPLAY2", .path = dell, .name = u"DELL U2720Q"}};
  EXPECT_EQ(PlaceToText(known), u"bl;7;8;\\\\.\\DISPLAY2;" + dell + u";DELL U2720Q");
  EXPECT_EQ(PlaceFromText(PlaceToText(known)), known);
  for (const char16_t* bad : {u"", u"br", u"br;1;2", u"xx;1;2;", u"BR;1;2;", u"br;-1;2;", u"br;1;;",
                              u"br; 1;2;", u"br;100001;2;", u"br;1;9999999;", u"br;1x;2;"}) {
    EXPECT_EQ(PlaceFromText(bad), std::nullopt) << std::u16string(bad).size();
  }
}

}  // namespace
}  // namespace luvek

#pragma once

namespace luvek {

// Screen and picture coordinates in pixels, y growing downwards, as Windows counts them.
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

}  // namespace luvek

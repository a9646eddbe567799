#include "image/outline_fill.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace luvek {
namespace {

// One edge that is not level: its upper end, how far x moves a row down, and +1 when
// it runs downwards, -1 upwards.
struct Edge {
  float top;
  float bottom;
  float x_at_top;
  float slope;
  int winding;
};

std::vector<Edge> EdgesOf(const Outlines& outlines) {
  std::vector<Edge> edges;
  for (const auto& figure : outlines) {
    for (std::size_t i = 0; i < figure.size(); ++i) {
      const OutlinePoint a = figure[i];
      const OutlinePoint b = figure[(i + 1) % figure.size()];
      if (a.y == b.y) continue;
      const bool down = b.y > a.y;
      const OutlinePoint upper = down ? a : b;
      const OutlinePoint lower = down ? b : a;
      edges.push_back(
          {upper.y, lower.y, upper.x, (lower.x - upper.x) / (lower.y - upper.y), down ? 1 : -1});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
  return edges;
}

struct Crossing {
  float x;
  int winding;
};

}  // namespace

std::vector<std::uint8_t> FillOutlines(const Outlines& outlines, int width, int height) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative mask size");
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height);
  const std::vector<Edge> edges = EdgesOf(outlines);
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  std::size_t next = 0;
  for (int y = 0; y < height; ++y) {
    const float centre = static_cast<float>(y) + 0.5f;
    while (next < edges.size() && edges[next].top <= centre) active.push_back(&edges[next++]);
    // An edge covers the rows whose centres lie in [top, bottom).
    std::erase_if(active, [&](const Edge* e) { return e->bottom <= centre; });
    crossings.clear();
    for (const Edge* e : active) {
      crossings.push_back({e->x_at_top + (centre - e->top) * e->slope, e->winding});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    std::uint8_t* row = mask.data() + static_cast<std::size_t>(y) * width;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].winding;
      if (winding == 0) continue;
      // The pixels whose centres lie in [from, to).
      const float from = std::max(0.0f, std::ceil(crossings[i].x - 0.5f));
      const float to = std::min(static_cast<float>(width), std::ceil(crossings[i + 1].x - 0.5f));
      for (int x = static_cast<int>(from); x < static_cast<int>(to); ++x) row[x] = 255;
    }
  }
  return mask;
}

OutlineBounds BoundsOf(const Outlines& outlines) {
  OutlineBounds bounds;
  bool any = false;
  for (const auto& figure : outlines) {
    for (const OutlinePoint& p : figure) {
      if (!any) {
        bounds = {p.x, p.y, p.x, p.y};
        any = true;
        continue;
      }
      bounds.left = std::min(bounds.left, p.x);
      bounds.top = std::min(bounds.top, p.y);
      bounds.right = std::max(bounds.right, p.x);
      bounds.bottom = std::max(bounds.bottom, p.y);
    }
  }
  return bounds;
}

}  // namespace luvek

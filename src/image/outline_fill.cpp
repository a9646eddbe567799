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

// Where the line y = `y` meets the points within `radius` of the segment from a to b,
// as [from, to]; from > to when it does not. The pen's shape is convex, so this is
// the span of where the line meets the two end circles and the band between them.
struct Span {
  float from = 1;
  float to = 0;
  void Include(float a, float b) {
    if (from > to) {
      from = a;
      to = b;
    } else {
      from = std::min(from, a);
      to = std::max(to, b);
    }
  }
};

void IncludeCircle(Span& span, OutlinePoint c, float radius, float y) {
  const float dy = y - c.y;
  if (std::abs(dy) > radius) return;
  const float half = std::sqrt(radius * radius - dy * dy);
  span.Include(c.x - half, c.x + half);
}

// The band: the rectangle of the segment's length and twice the radius across it.
void IncludeBand(Span& span, OutlinePoint a, OutlinePoint b, float radius, float y) {
  const float length = std::hypot(b.x - a.x, b.y - a.y);
  if (length == 0) return;
  const float nx = -(b.y - a.y) / length * radius;
  const float ny = (b.x - a.x) / length * radius;
  const OutlinePoint corners[4] = {
      {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  for (int i = 0; i < 4; ++i) {
    const OutlinePoint p = corners[i];
    const OutlinePoint q = corners[(i + 1) % 4];
    if ((p.y > y) == (q.y > y)) continue;
    const float x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
    span.Include(x, x);
  }
}

void StrokeSegment(std::vector<std::uint8_t>& mask, int width, int height, OutlinePoint a,
                   OutlinePoint b, float radius) {
  const int first = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - radius)));
  const int last = std::min(height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + radius)));
  for (int y = first; y <= last; ++y) {
    const float centre = static_cast<float>(y) + 0.5f;
    Span span;
    IncludeCircle(span, a, radius, centre);
    IncludeCircle(span, b, radius, centre);
    IncludeBand(span, a, b, radius, centre);
    if (span.from > span.to) continue;
    const int from = std::max(0, static_cast<int>(std::ceil(span.from - 0.5f)));
    const int to = std::min(width - 1, static_cast<int>(std::floor(span.to - 0.5f)));
    std::uint8_t* row = mask.data() + static_cast<std::size_t>(y) * width;
    for (int x = from; x <= to; ++x) row[x] = 255;
  }
}

}  // namespace

std::vector<std::uint8_t> StrokeOutlines(const Outlines& outlines, int width, int height,
                                         float radius) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative mask size");
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height);
  for (const auto& figure : outlines) {
    for (std::size_t i = 0; i < figure.size(); ++i) {
      StrokeSegment(mask, width, height, figure[i], figure[(i + 1) % figure.size()], radius);
    }
  }
  return mask;
}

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

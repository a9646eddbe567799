#pragma once

#include <cstdint>
#include <vector>

namespace luvek {

struct OutlinePoint {
  float x = 0;
  float y = 0;
};

// Closed figures of straight edges (each figure's last point joins its first), such as
// a text's glyph outlines with their curves flattened.
using Outlines = std::vector<std::vector<OutlinePoint>>;

// The figures filled by the non-zero rule into a width x height mask, one byte a pixel:
// 255 where a pixel's centre lies inside, 0 elsewhere, without smoothing (drawn larger
// and reduced, see ReduceCoverage). What lies outside the mask is cut off.
std::vector<std::uint8_t> FillOutlines(const Outlines& outlines, int width, int height);

// Where a round pen of the radius drawn along every edge of the figures covers: 255
// where a pixel's centre lies within `radius` of an edge, 0 elsewhere. With the filled
// figures, that is the figures grown by the radius, as a round-joined outline of twice
// its width draws them. What lies outside the mask is cut off.
std::vector<std::uint8_t> StrokeOutlines(const Outlines& outlines, int width, int height,
                                         float radius);

// The smallest rectangle that holds every point: left, top, right, bottom. Empty
// (right < left) when there are no points.
struct OutlineBounds {
  float left = 0;
  float top = 0;
  float right = -1;
  float bottom = -1;
  bool Empty() const { return right < left || bottom < top; }
};
OutlineBounds BoundsOf(const Outlines& outlines);

}  // namespace luvek

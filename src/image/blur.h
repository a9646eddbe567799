#pragma once

#include <cstdint>
#include <vector>

namespace luvek {

// Softens a coverage mask (one byte a pixel, row after row, width * height bytes) in
// place, as text shadows and glows need: three rounds of a horizontal and a vertical box
// blur of the given radius, which together come close to a Gaussian blur. Pixels outside
// the picture count as 0, so coverage fades out at the edges. Each round costs the same
// for any radius. A radius of 0 or less, or an empty picture, leaves the mask unchanged.
// Throws std::invalid_argument when the mask's size does not match width * height.
void BlurAlpha(std::vector<std::uint8_t>& alpha, int width, int height, int radius);

// How many pixels beyond the straight edge of a fully covered area BlurAlpha leaves
// coverage of 1 or more: the farthest the blur of any mask reaches beyond the mask's
// bounds, since nothing covers more than such an area does. At most 3 * radius; 0 for
// a radius of 0 or less.
int BlurReach(int radius);

}  // namespace luvek

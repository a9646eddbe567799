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

}  // namespace luvek

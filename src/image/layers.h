#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace luvek {

// Averages every factor x factor block of a coverage mask (one byte a pixel, row after
// row) into one pixel, rounding to nearest: drawing at `factor` times the size without
// smoothing and reducing this way gives edges anti-aliased with factor * factor + 1
// levels, the same on every system. The mask's width and height must be multiples of
// `factor` (>= 1); throws std::invalid_argument otherwise.
std::vector<std::uint8_t> ReduceCoverage(const std::vector<std::uint8_t>& mask, int width,
                                         int height, int factor);

// One flat colour over the picture where its coverage says, at `strength` out of 255.
struct ColourLayer {
  std::uint32_t rgb = 0;  // 0xRRGGBB
  std::uint8_t strength = 255;
  const std::vector<std::uint8_t>* coverage = nullptr;  // width * height bytes
};

// Lays the layers on a transparent picture, the first at the bottom, each over those
// before ("over" in straight alpha). The result has 4 bytes a pixel: blue, green, red
// and straight alpha. Where a layer covers fully, the pixel is exactly its colour.
// Throws std::invalid_argument when a coverage does not have width * height bytes.
std::vector<std::uint8_t> ComposeLayers(int width, int height, std::span<const ColourLayer> layers);

// Lays one more layer over such a picture, as ComposeLayers lays each: for layers made
// one at a time, so that only one coverage need be kept. Throws std::invalid_argument
// when the picture or the coverage does not have the size given.
void LayOver(std::vector<std::uint8_t>& bgra, int width, int height, const ColourLayer& layer);

}  // namespace luvek

#include "image/layers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace luvek {
namespace {

std::size_t PixelCount(int width, int height) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative picture size");
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// One channel of `over` with straight alpha; `den` is the result's alpha times 255.
std::uint8_t Blend(std::uint32_t source, std::uint32_t source_alpha, std::uint32_t dest,
                   std::uint32_t dest_weight, std::uint32_t den) {
  const std::uint32_t num = source * source_alpha * 255 + dest * dest_weight;
  return static_cast<std::uint8_t>((num + den / 2) / den);
}

// For each pixel of each row, how far along the row the nearest covered pixel lies
// (beyond `limit` when none is that near).
std::vector<int> RowDistances(const std::vector<std::uint8_t>& mask, int width, int height,
                              int limit) {
  std::vector<int> distance(mask.size());
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    int last = -limit - 2;
    for (int x = 0; x < width; ++x) {
      if (mask[row + x] >= 128) last = x;
      distance[row + x] = x - last;
    }
    last = width + limit + 1;
    for (int x = width - 1; x >= 0; --x) {
      if (mask[row + x] >= 128) last = x;
      distance[row + x] = std::min(distance[row + x], last - x);
    }
  }
  return distance;
}

}  // namespace

std::vector<std::uint8_t> GrowMask(const std::vector<std::uint8_t>& mask, int width, int height,
                                   int radius) {
  if (radius < 0 || mask.size() != PixelCount(width, height)) {
    throw std::invalid_argument("mask size or radius is wrong");
  }
  const std::vector<int> along = RowDistances(mask, width, height, radius);
  // How far along a row the disc reaches, that many rows above or below its centre.
  std::vector<int> reach(static_cast<std::size_t>(radius) + 1);
  for (int dy = 0; dy <= radius; ++dy) {
    reach[static_cast<std::size_t>(dy)] =
        static_cast<int>(std::floor(std::sqrt(static_cast<double>(radius * radius - dy * dy))));
  }
  std::vector<std::uint8_t> grown(mask.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int from = std::max(0, y - radius);
      const int to = std::min(height - 1, y + radius);
      for (int other = from; other <= to; ++other) {
        const int dy = other > y ? other - y : y - other;
        if (along[static_cast<std::size_t>(other) * width + x] <=
            reach[static_cast<std::size_t>(dy)]) {
          grown[static_cast<std::size_t>(y) * width + x] = 255;
          break;
        }
      }
    }
  }
  return grown;
}

std::vector<std::uint8_t> ReduceCoverage(const std::vector<std::uint8_t>& mask, int width,
                                         int height, int factor) {
  if (factor < 1 || width % factor != 0 || height % factor != 0 ||
      mask.size() != PixelCount(width, height)) {
    throw std::invalid_argument("mask size is not a whole number of blocks");
  }
  const int small_width = width / factor;
  const int small_height = height / factor;
  const std::uint32_t samples =
      static_cast<std::uint32_t>(factor) * static_cast<std::uint32_t>(factor);
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(small_width));
  std::vector<std::uint8_t> reduced(PixelCount(small_width, small_height));
  for (int row = 0; row < small_height; ++row) {
    std::fill(sums.begin(), sums.end(), 0u);
    for (int sub = 0; sub < factor; ++sub) {
      const std::uint8_t* line = mask.data() + static_cast<std::size_t>(row * factor + sub) * width;
      for (int x = 0; x < width; ++x) sums[static_cast<std::size_t>(x / factor)] += line[x];
    }
    for (int x = 0; x < small_width; ++x) {
      reduced[static_cast<std::size_t>(row) * small_width + x] =
          static_cast<std::uint8_t>((sums[static_cast<std::size_t>(x)] + samples / 2) / samples);
    }
  }
  return reduced;
}

std::vector<std::uint8_t> ComposeLayers(int width, int height,
                                        std::span<const ColourLayer> layers) {
  const std::size_t count = PixelCount(width, height);
  for (const ColourLayer& layer : layers) {
    if (!layer.coverage || layer.coverage->size() != count) {
      throw std::invalid_argument("layer coverage does not match the picture");
    }
  }
  std::vector<std::uint8_t> bgra(count * 4);
  for (const ColourLayer& layer : layers) LayOver(bgra, width, height, layer);
  return bgra;
}

void LayOver(std::vector<std::uint8_t>& bgra, int width, int height, const ColourLayer& layer) {
  const std::size_t count = PixelCount(width, height);
  if (!layer.coverage || layer.coverage->size() != count || bgra.size() != count * 4) {
    throw std::invalid_argument("layer coverage does not match the picture");
  }
  const std::uint32_t channel[3] = {layer.rgb & 0xFF, (layer.rgb >> 8) & 0xFF,
                                    (layer.rgb >> 16) & 0xFF};
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t a = ((*layer.coverage)[i] * layer.strength + 127) / 255;
    if (a == 0) continue;
    std::uint8_t* pixel = bgra.data() + i * 4;
    // Alphas times 255, so that the division happens once, at the end.
    const std::uint32_t dest_weight = pixel[3] * (255 - a);
    const std::uint32_t den = a * 255 + dest_weight;
    for (int c = 0; c < 3; ++c) pixel[c] = Blend(channel[c], a, pixel[c], dest_weight, den);
    pixel[3] = static_cast<std::uint8_t>((den + 127) / 255);
  }
}

}  // namespace luvek

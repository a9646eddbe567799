#include "image/layers.h"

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

}  // namespace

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

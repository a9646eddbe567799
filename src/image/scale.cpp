#include "image/scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace luvek {
namespace {

// Rounds numerator / denominator to the nearest integer (both positive).
int RoundedQuotient(long long numerator, long long denominator) {
  return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
}

// The source pixels that make up each target pixel along one axis, with their weights;
// the weights of one target pixel add up to 1.
struct AxisFilter {
  std::vector<int> first;   // per target pixel: first source index
  std::vector<int> count;   // per target pixel: number of source pixels
  std::vector<int> offset;  // per target pixel: where its weights start in `weights`
  std::vector<float> weights;
};

AxisFilter AreaAverage(int source, int target) {
  AxisFilter filter;
  const double step = static_cast<double>(source) / target;  // > 1
  for (int i = 0; i < target; ++i) {
    const double left = i * step;
    const double right = std::min<double>((i + 1) * step, source);
    const int first = static_cast<int>(std::floor(left));
    const int end = std::min(source, static_cast<int>(std::ceil(right)));
    filter.first.push_back(first);
    filter.offset.push_back(static_cast<int>(filter.weights.size()));
    for (int j = first; j < end; ++j) {
      const double covered = std::min<double>(right, j + 1) - std::max<double>(left, j);
      filter.weights.push_back(static_cast<float>(std::max(0.0, covered) / step));
    }
    filter.count.push_back(end - first);
  }
  return filter;
}

AxisFilter Linear(int source, int target) {
  AxisFilter filter;
  const double step = static_cast<double>(source) / target;  // <= 1
  for (int i = 0; i < target; ++i) {
    // Pixel centres line up: the target centre i + 0.5 maps to the source position
    // (i + 0.5) * step, whose nearest pixel centres lie half a pixel below and above.
    const double centre = (i + 0.5) * step - 0.5;
    filter.offset.push_back(static_cast<int>(filter.weights.size()));
    if (centre <= 0 || source == 1) {
      filter.first.push_back(0);
      filter.weights.push_back(1.0f);
      filter.count.push_back(1);
    } else if (centre >= source - 1) {
      filter.first.push_back(source - 1);
      filter.weights.push_back(1.0f);
      filter.count.push_back(1);
    } else {
      const int below = static_cast<int>(std::floor(centre));
      const double fraction = centre - below;
      filter.first.push_back(below);
      filter.weights.push_back(static_cast<float>(1.0 - fraction));
      filter.weights.push_back(static_cast<float>(fraction));
      filter.count.push_back(2);
    }
  }
  return filter;
}

AxisFilter FilterFor(int source, int target) {
  return target < source ? AreaAverage(source, target) : Linear(source, target);
}

}  // namespace

Rect FitCentred(int box_width, int box_height, int picture_width, int picture_height) {
  if (box_width <= 0 || box_height <= 0 || picture_width <= 0 || picture_height <= 0) return {};
  int width = box_width;
  int height = box_height;
  // Compare the aspect ratios exactly: the side of the box that the picture reaches first
  // is the one it fills.
  if (static_cast<long long>(box_width) * picture_height <=
      static_cast<long long>(box_height) * picture_width) {
    height = std::max(
        1, RoundedQuotient(static_cast<long long>(picture_height) * box_width, picture_width));
  } else {
    width = std::max(
        1, RoundedQuotient(static_cast<long long>(picture_width) * box_height, picture_height));
  }
  return {(box_width - width) / 2, (box_height - height) / 2, width, height};
}

void ScalePremultiplied(const std::uint8_t* source, int source_width, int source_height,
                        std::size_t source_stride, std::uint8_t* target, int target_width,
                        int target_height, std::size_t target_stride) {
  if (source_width <= 0 || source_height <= 0 || target_width <= 0 || target_height <= 0) return;
  if (source_width == target_width && source_height == target_height) {
    for (int y = 0; y < source_height; ++y) {
      std::memcpy(target + y * target_stride, source + y * source_stride,
                  static_cast<std::size_t>(source_width) * 4);
    }
    return;
  }
  const AxisFilter across = FilterFor(source_width, target_width);
  const AxisFilter down = FilterFor(source_height, target_height);

  // Across first, into a float buffer of target width by source height, so that the
  // second pass rounds only once.
  const std::size_t row_floats = static_cast<std::size_t>(target_width) * 4;
  std::vector<float> middle(row_floats * source_height);
  for (int y = 0; y < source_height; ++y) {
    const std::uint8_t* in = source + y * source_stride;
    float* out = middle.data() + y * row_floats;
    for (int x = 0; x < target_width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      const float* w = across.weights.data() + across.offset[x];
      const std::uint8_t* px = in + static_cast<std::size_t>(across.first[x]) * 4;
      for (int k = 0; k < across.count[x]; ++k, px += 4) {
        for (int c = 0; c < 4; ++c) sum[c] += w[k] * px[c];
      }
      for (int c = 0; c < 4; ++c) out[4 * x + c] = sum[c];
    }
  }

  std::vector<float> sum(row_floats);
  for (int y = 0; y < target_height; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    const float* w = down.weights.data() + down.offset[y];
    for (int k = 0; k < down.count[y]; ++k) {
      const float* row = middle.data() + (down.first[y] + k) * row_floats;
      for (std::size_t i = 0; i < row_floats; ++i) sum[i] += w[k] * row[i];
    }
    // Colour and alpha go through the same weights in the same order, and rounding is
    // monotonic, so a colour that never exceeded its alpha does not exceed it here.
    std::uint8_t* out = target + y * target_stride;
    for (std::size_t i = 0; i < row_floats; ++i) {
      out[i] = static_cast<std::uint8_t>(std::min(255.0f, sum[i] + 0.5f));
    }
  }
}

}  // namespace luvek

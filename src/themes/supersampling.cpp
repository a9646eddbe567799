#include "themes/supersampling.h"

#include <algorithm>

namespace luvek {

int SupersamplingFor(int width, int height) {
  const std::uint64_t pixels = static_cast<std::uint64_t>(std::max(width, 0)) *
                               static_cast<std::uint64_t>(std::max(height, 0));
  for (int factor = kMaxSupersampling; factor > 1; factor /= 2) {
    if (pixels * static_cast<std::uint64_t>(factor * factor) <= kSupersampledPixelBudget)
      return factor;
  }
  return 1;
}

}  // namespace luvek

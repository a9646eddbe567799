#include "themes/supersampling.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "image/png_check.h"

namespace luvek {
namespace {

// Ordinary reminders keep four-fold supersampling; larger pictures fall to 2 and then 1,
// so that no mask is larger than the budget unless the picture itself is.
TEST(SupersamplingTest, FactorFallsWithTheAreaAndKeepsMasksWithinTheBudget) {
  const struct {
    int width, height;
    int factor;
  } cases[] = {
      {262, 47, 4},                                       // the maker's default at 100 %
      {1506, 311, 4},                                     // two lines at 48 points, 200 %
      {2048, 512, 4},                                     // the largest drawn 4 times larger
      {2049, 512, 2},  {2439, 516, 2},                    // three lines at 72 points, 150 %
      {4096, 1024, 2}, {4097, 1024, 1}, {7680, 4320, 1},  // the largest theme
      {7680, 7680, 1}, {1, 1, 4},       {0, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const int factor = SupersamplingFor(c.width, c.height);
    EXPECT_EQ(factor, c.factor);
    const std::uint64_t mask = static_cast<std::uint64_t>(c.width) * factor * c.height * factor;
    if (factor > 1) EXPECT_LE(mask, kSupersampledPixelBudget);
  }
  EXPECT_LT(SupersamplingFor(7680, 4320), kMaxSupersampling) << "the largest theme";
  EXPECT_EQ(SupersamplingFor(-5, 100), kMaxSupersampling) << "nothing to draw";
}

}  // namespace
}  // namespace luvek

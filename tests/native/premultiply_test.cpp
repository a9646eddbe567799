#include "image/premultiply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace luvek {
namespace {

// The double the rule multiplies by, split into an integer significand and a power of
// two: f = significand * 2^-shift exactly.
struct ExactFraction {
  std::uint64_t significand = 0;
  int shift = 0;
};

ExactFraction AlphaFraction(int a) {
  int exponent = 0;
  const double fraction = std::frexp(a / 255.0, &exponent);  // [0.5, 1) * 2^exponent
  return {static_cast<std::uint64_t>(std::ldexp(fraction, 53)), 53 - exponent};
}

// floor(c * f) with the product taken exactly, in integers: independent of how the
// program computes it.
int ExactPremultiply(int c, int a) {
  const ExactFraction f = AlphaFraction(a);
  const unsigned __int128 product = static_cast<unsigned __int128>(c) * f.significand;
  return static_cast<int>(product >> f.shift);
}

// Whether the double nearest to a / 255 is smaller than a / 255: f * 255 < a, exactly.
bool DoubleBelow(int a) {
  const ExactFraction f = AlphaFraction(a);
  return static_cast<unsigned __int128>(f.significand) * 255 < static_cast<unsigned __int128>(a)
                                                                   << f.shift;
}

// One picture row with its expected premultiplied bytes.
struct Row {
  std::vector<std::uint8_t> bgr, alpha, expected;

  void Add(int blue, int green, int red, int a) {
    for (int c : {blue, green, red}) bgr.push_back(static_cast<std::uint8_t>(c));
    alpha.push_back(static_cast<std::uint8_t>(a));
    for (int c : {blue, green, red}) {
      expected.push_back(static_cast<std::uint8_t>(ExactPremultiply(c, a)));
    }
    expected.push_back(static_cast<std::uint8_t>(a));
  }
  std::size_t width() const { return alpha.size(); }
};

// Every (c, a) pair in each of the three channels: pixel (a, c) carries c in blue and
// other permutations of 0..255 in green and red, so a channel mix-up cannot go unseen.
Row AllPairsRow() {
  Row row;
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) row.Add(c, c ^ 0x5A, 255 - c, a);
  }
  return row;
}

Row RandomRow(std::size_t width, std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  Row row;
  for (std::size_t x = 0; x < width; ++x)
    row.Add(byte(random), byte(random), byte(random), byte(random));
  return row;
}

std::string PathName(PremultiplyPath path) {
  switch (path) {
    case PremultiplyPath::kScalar:
      return "Scalar";
    case PremultiplyPath::kSsse3:
      return "Ssse3";
    case PremultiplyPath::kAvx2:
      return "Avx2";
  }
  return "Unknown";
}

// Reports the first differing byte with its pixel and channel rather than 260,000 lines.
::testing::AssertionResult SameBytes(const std::vector<std::uint8_t>& actual, const Row& row) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != row.expected[i]) {
      const std::size_t x = i / 4;
      const std::size_t channel = i % 4;
      const int colour = channel < 3 ? row.bgr[3 * x + channel] : -1;
      return ::testing::AssertionFailure()
             << "pixel " << x << " channel " << channel << " (colour " << colour << ", alpha "
             << int{row.alpha[x]} << "): got " << int{actual[i]} << ", expected "
             << int{row.expected[i]};
    }
  }
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------
// The independent reference itself, and the facts that make the rule matter.

TEST(PremultiplyRuleTest, ReferenceDiffersFromIntegerDivisionWhereTheDoubleIsLow) {
  int below_alphas = 0;
  int lowered_pairs = 0;
  for (int a = 0; a < 256; ++a) {
    below_alphas += DoubleBelow(a) ? 1 : 0;
    for (int c = 0; c < 256; ++c) {
      const int exact = ExactPremultiply(c, a);
      const int divided = c * a / 255;
      ASSERT_TRUE(exact == divided || exact == divided - 1) << "c " << c << " a " << a;
      // One less exactly when c * a is a positive multiple of 255 and f rounds down.
      const bool lowered = c * a > 0 && c * a % 255 == 0 && DoubleBelow(a);
      EXPECT_EQ(exact == divided - 1, lowered) << "c " << c << " a " << a;
      lowered_pairs += exact != divided ? 1 : 0;
    }
  }
  EXPECT_EQ(below_alphas, 143);
  EXPECT_EQ(lowered_pairs, 711);
  for (int a : {1, 2, 31, 32, 85, 128, 170, 250}) EXPECT_TRUE(DoubleBelow(a)) << a;
  for (int a : {0, 33, 127, 254, 255}) EXPECT_FALSE(DoubleBelow(a)) << a;
}

TEST(PremultiplyRuleTest, ProductRoundedToDoubleIsNotTheRule) {
  // The shortcut floor(c * f) in plain double arithmetic rounds the product first.
  int wrong = 0;
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) {
      wrong += static_cast<int>(std::floor(c * (a / 255.0))) != ExactPremultiply(c, a) ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 699);
}

// ---------------------------------------------------------------------------------------
// PremultiplyChannel, the scalar statement of the rule.

TEST(PremultiplyChannelTest, MatchesExactReferenceForAllPairs) {
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) {
      ASSERT_EQ(PremultiplyChannel(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(a)),
                ExactPremultiply(c, a))
          << "c " << c << " a " << a;
    }
  }
}

struct ChannelCase {
  int c, a, expected;
};

// Values whose rounding the window would show: half alpha, alphas whose double rounds
// down (128, 250, 85 via 3 * 85 = 255) or up (127, 254, 51).
constexpr ChannelCase kEdgeCases[] = {
    {200, 128, 100}, {255, 128, 127}, {255, 127, 127}, {255, 254, 254},
    {255, 250, 249}, {255, 1, 0},     {85, 3, 0},      {5, 51, 1},
};

TEST(PremultiplyChannelTest, EdgeCases) {
  for (const auto& e : kEdgeCases) {
    EXPECT_EQ(PremultiplyChannel(static_cast<std::uint8_t>(e.c), static_cast<std::uint8_t>(e.a)),
              e.expected)
        << "c " << e.c << " a " << e.a;
  }
}

// ---------------------------------------------------------------------------------------
// PremultiplyRow and each of its variants.

// No path: PremultiplyRow itself, with the variant it picks.
using RowPath = std::optional<PremultiplyPath>;

class PremultiplyRowTest : public ::testing::TestWithParam<RowPath> {
 protected:
  void SetUp() override {
    if (GetParam() && !PremultiplyPathSupported(*GetParam())) {
      GTEST_SKIP() << "this CPU cannot run the " << PathName(*GetParam()) << " variant";
    }
  }

  void Run(const std::uint8_t* bgr, const std::uint8_t* alpha, std::uint8_t* out,
           std::size_t width) const {
    if (GetParam()) {
      PremultiplyRowWith(*GetParam(), bgr, alpha, out, width);
    } else {
      PremultiplyRow(bgr, alpha, out, width);
    }
  }

  std::vector<std::uint8_t> Run(const Row& row) const {
    std::vector<std::uint8_t> out(4 * row.width());
    Run(row.bgr.data(), row.alpha.data(), out.data(), row.width());
    return out;
  }
};

TEST_P(PremultiplyRowTest, MatchesExactReferenceForAllPairs) {
  const Row row = AllPairsRow();
  EXPECT_TRUE(SameBytes(Run(row), row));
}

TEST_P(PremultiplyRowTest, EdgeCases) {
  Row row;
  for (const auto& e : kEdgeCases) row.Add(e.c, e.c, e.c, e.a);
  const std::vector<std::uint8_t> out = Run(row);
  for (std::size_t i = 0; i < std::size(kEdgeCases); ++i) {
    const auto& e = kEdgeCases[i];
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_EQ(out[4 * i + channel], e.expected) << "c " << e.c << " a " << e.a;
    }
    EXPECT_EQ(out[4 * i + 3], e.a);
  }
}

TEST_P(PremultiplyRowTest, OpaqueCopiesAndTransparentIsZero) {
  Row row;
  for (int c = 0; c < 256; ++c) row.Add(c, 255 - c, c ^ 0xA5, 255);
  for (int c = 0; c < 256; ++c) row.Add(c, 255 - c, c ^ 0xA5, 0);
  const std::vector<std::uint8_t> out = Run(row);
  for (int c = 0; c < 256; ++c) {
    const std::uint8_t* opaque = &out[4 * c];
    const std::uint8_t* clear = &out[4 * (256 + c)];
    EXPECT_EQ(opaque[0], c);
    EXPECT_EQ(opaque[1], 255 - c);
    EXPECT_EQ(opaque[2], c ^ 0xA5);
    EXPECT_EQ(opaque[3], 255);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(clear[i], 0) << "colour " << c << " byte " << i;
  }
}

TEST_P(PremultiplyRowTest, WhiteLosesOneExactlyWhereTheDoubleIsLow) {
  Row row;
  for (int a = 0; a < 256; ++a) row.Add(255, 255, 255, a);
  const std::vector<std::uint8_t> out = Run(row);
  for (int a = 0; a < 256; ++a) {
    const int expected = DoubleBelow(a) ? a - 1 : a;
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_EQ(out[4 * a + channel], expected) << "alpha " << a;
    }
    EXPECT_EQ(out[4 * a + 3], a);
  }
}

TEST_P(PremultiplyRowTest, ChannelsKeepTheirBytes) {
  Row row;
  row.Add(10, 20, 30, 255);  // blue, green, red
  row.Add(40, 50, 60, 77);
  const std::vector<std::uint8_t> out = Run(row);
  const std::vector<std::uint8_t> expected = {10,
                                              20,
                                              30,
                                              255,
                                              static_cast<std::uint8_t>(ExactPremultiply(40, 77)),
                                              static_cast<std::uint8_t>(ExactPremultiply(50, 77)),
                                              static_cast<std::uint8_t>(ExactPremultiply(60, 77)),
                                              77};
  EXPECT_EQ(out, expected);
}

// Every width up to 70 (the SIMD variants work in blocks of 16 pixels and finish with an
// overlapping block) and a few wider ones, at every misalignment of every buffer. The inputs
// end exactly where the row ends, so the address sanitizer sees any read past them, and
// guard bytes around the output show any write outside it.
TEST_P(PremultiplyRowTest, AnyWidthAndAlignmentStaysInsideItsBuffers) {
  constexpr std::size_t kGuard = 64;
  constexpr std::uint8_t kGuardByte = 0xA7;
  std::mt19937 random(20240611);
  std::vector<std::size_t> widths;
  for (std::size_t width = 0; width <= 70; ++width) widths.push_back(width);
  for (std::size_t width : {127, 128, 129, 150}) widths.push_back(width);
  for (const std::size_t width : widths) {
    const Row row = RandomRow(width, random);
    for (std::size_t offset = 0; offset < 4; ++offset) {
      // Copies that start `offset` bytes into their allocation and end at its end.
      std::vector<std::uint8_t> bgr(offset + row.bgr.size());
      std::vector<std::uint8_t> alpha(offset + row.alpha.size());
      std::copy(row.bgr.begin(), row.bgr.end(), bgr.begin() + offset);
      std::copy(row.alpha.begin(), row.alpha.end(), alpha.begin() + offset);
      std::vector<std::uint8_t> out(kGuard + offset + 4 * width + kGuard, kGuardByte);
      Run(bgr.data() + offset, alpha.data() + offset, out.data() + kGuard + offset, width);

      const auto begin = out.begin() + kGuard + offset;
      EXPECT_TRUE(SameBytes(std::vector<std::uint8_t>(begin, begin + 4 * width), row))
          << "width " << width << " offset " << offset;
      for (auto it = out.begin(); it != begin; ++it) {
        ASSERT_EQ(*it, kGuardByte) << "written before the row, width " << width;
      }
      for (auto it = begin + 4 * width; it != out.end(); ++it) {
        ASSERT_EQ(*it, kGuardByte) << "written past the row, width " << width;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, PremultiplyRowTest,
                         ::testing::Values(RowPath(), RowPath(PremultiplyPath::kScalar),
                                           RowPath(PremultiplyPath::kSsse3),
                                           RowPath(PremultiplyPath::kAvx2)),
                         [](const ::testing::TestParamInfo<RowPath>& info) {
                           return info.param ? PathName(*info.param) : std::string("Chosen");
                         });

}  // namespace
}  // namespace luvek

#include "image/layers.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace luvek {
namespace {

TEST(LayersTest, ReducingAveragesEachBlockToNearest) {
  // A 4 x 2 mask reduced by 2: blocks of 0, 255 and a mix that rounds.
  const std::vector<std::uint8_t> mask = {0, 0, 255, 255,  //
                                          0, 0, 255, 254};
  EXPECT_EQ(ReduceCoverage(mask, 4, 2, 2), (std::vector<std::uint8_t>{0, 255}));
  const std::vector<std::uint8_t> quarter = {255, 0, 0, 0};
  EXPECT_EQ(ReduceCoverage(quarter, 2, 2, 2), (std::vector<std::uint8_t>{64}));
  EXPECT_EQ(ReduceCoverage(mask, 4, 2, 1), mask) << "factor 1 keeps the mask";
  // Every level a 4 x 4 block can give is reached, evenly spaced.
  for (int covered = 0; covered <= 16; ++covered) {
    std::vector<std::uint8_t> block(16, 0);
    for (int i = 0; i < covered; ++i) block[static_cast<std::size_t>(i)] = 255;
    EXPECT_EQ(ReduceCoverage(block, 4, 4, 4)[0], (covered * 255 + 8) / 16) << covered;
  }
}

TEST(LayersTest, ReducingRefusesMasksThatAreNotWholeBlocks) {
  EXPECT_THROW(ReduceCoverage(std::vector<std::uint8_t>(6), 3, 2, 2), std::invalid_argument);
  EXPECT_THROW(ReduceCoverage(std::vector<std::uint8_t>(5), 4, 2, 2), std::invalid_argument);
  EXPECT_THROW(ReduceCoverage(std::vector<std::uint8_t>(4), 2, 2, 0), std::invalid_argument);
}

TEST(LayersTest, LayersGoOverEachOtherInStraightAlpha) {
  const std::vector<std::uint8_t> none = {0}, half = {128}, full = {255};
  const auto compose = [](std::initializer_list<ColourLayer> layers) {
    const std::vector<ColourLayer> list(layers);
    const std::vector<std::uint8_t> out = ComposeLayers(1, 1, list);
    return std::array<std::uint8_t, 4>{out[0], out[1], out[2], out[3]};
  };
  using P = std::array<std::uint8_t, 4>;
  const struct {
    const char* what;
    P result;
    P expected;
  } cases[] = {
      {"nothing", compose({}), P{0, 0, 0, 0}},
      {"uncovered", compose({{0x102030, 255, &none}}), P{0, 0, 0, 0}},
      {"full cover is the colour exactly", compose({{0x102030, 255, &full}}),
       P{0x30, 0x20, 0x10, 255}},
      {"strength scales coverage", compose({{0xFFFFFF, 140, &full}}), P{255, 255, 255, 140}},
      {"half over nothing keeps its colour", compose({{0x804020, 255, &half}}),
       P{0x20, 0x40, 0x80, 128}},
      {"full over anything hides it", compose({{0x0000FF, 255, &full}, {0xFF0000, 255, &full}}),
       P{0, 0, 255, 255}},
      {"half white over opaque black is grey",
       compose({{0x000000, 255, &full}, {0xFFFFFF, 255, &half}}), P{128, 128, 128, 255}},
      {"half over half adds up", compose({{0x000000, 255, &half}, {0xFFFFFF, 255, &half}}),
       P{170, 170, 170, 192}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(LayersTest, CoverageOfTheWrongSizeIsRefused) {
  const std::vector<std::uint8_t> two = {1, 2};
  const ColourLayer layer{0, 255, &two};
  EXPECT_THROW(ComposeLayers(3, 1, std::span(&layer, 1)), std::invalid_argument);
  const ColourLayer missing{};
  EXPECT_THROW(ComposeLayers(1, 1, std::span(&missing, 1)), std::invalid_argument);
}

}  // namespace
}  // namespace luvek

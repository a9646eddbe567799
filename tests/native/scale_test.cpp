#include "image/scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace luvek {
namespace {

using Pixels = std::vector<std::uint8_t>;

Pixels Scale(const Pixels& source, int width, int height, int target_width, int target_height) {
  Pixels target(static_cast<std::size_t>(target_width) * target_height * 4, 0xCD);
  ScalePremultiplied(source.data(), width, height, static_cast<std::size_t>(width) * 4,
                     target.data(), target_width, target_height,
                     static_cast<std::size_t>(target_width) * 4);
  return target;
}

// Opaque grey pixels with the given levels: all four bytes of a pixel alike, so each
// byte must come out as the level the filter gives.
Pixels Levels(const std::vector<int>& levels) {
  Pixels pixels;
  for (int level : levels) pixels.insert(pixels.end(), 4, static_cast<std::uint8_t>(level));
  return pixels;
}

// Random premultiplied pixels: colour never above alpha.
Pixels RandomPremultiplied(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Pixels pixels;
  for (int i = 0; i < width * height; ++i) {
    const int alpha = static_cast<int>(random() % 256);
    for (int c = 0; c < 3; ++c) pixels.push_back(static_cast<std::uint8_t>(random() % (alpha + 1)));
    pixels.push_back(static_cast<std::uint8_t>(alpha));
  }
  return pixels;
}

TEST(ScaleTest, FitCentredFillsOneSideAndCentresTheOther) {
  struct Case {
    int box_width, box_height, picture_width, picture_height;
    Rect expected;
  };
  const Case cases[] = {
      {186, 121, 150, 150, {32, 0, 121, 121}},  // reduced, limited by the height
      {186, 121, 200, 100, {0, 14, 186, 93}},   // reduced, limited by the width
      {186, 121, 100, 200, {62, 0, 61, 121}},   // 60.5 rounds to 61
      {400, 300, 40, 30, {0, 0, 400, 300}},     // enlarged, same aspect ratio
      {410, 250, 410, 250, {0, 0, 410, 250}},   // already fits
      {300, 300, 1000, 1, {0, 149, 300, 1}},    // never thinner than one pixel
      {0, 100, 10, 10, {}},                     // empty box
      {100, 100, 0, 5, {}},                     // empty picture
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitCentred(c.box_width, c.box_height, c.picture_width, c.picture_height), c.expected)
        << c.picture_width << "x" << c.picture_height << " in " << c.box_width << "x"
        << c.box_height;
  }
}

// Exact results worked out by hand: area weights when reducing, linear interpolation
// between pixel centres (edges held) when enlarging, each axis on its own.
TEST(ScaleTest, ReducesByAreaAndEnlargesLinearly) {
  struct Case {
    const char* what;
    std::vector<int> source;
    int width, height, target_width, target_height;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"halving averages pairs", {10, 30, 200, 100}, 4, 1, 2, 1, {20, 150}},
      {"3 to 2 splits the middle pixel", {0, 90, 180}, 3, 1, 2, 1, {30, 150}},
      {"everything into one pixel", {0, 90, 180, 30}, 2, 2, 1, 1, {75}},
      {"2 to 4 between the centres", {0, 200}, 2, 1, 4, 1, {0, 50, 150, 200}},
      {"downwards too", {0, 200}, 1, 2, 1, 4, {0, 50, 150, 200}},
      {"one pixel enlarged is copied", {77}, 1, 1, 3, 2, {77, 77, 77, 77, 77, 77}},
      {"reduce down, enlarge across", {0, 200, 100, 100}, 2, 2, 4, 1, {50, 75, 125, 150}},
  };
  for (const Case& c : cases) {
    const Pixels shown =
        Scale(Levels(c.source), c.width, c.height, c.target_width, c.target_height);
    EXPECT_EQ(shown, Levels(c.expected)) << c.what;
  }
}

TEST(ScaleTest, KeepsUniformPicturesUniformAtEverySize) {
  const std::uint8_t pixel[4] = {40, 90, 200, 230};
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{150, 150}, {121, 121}, {186, 93}, {300, 7}, {1, 1}, {410, 250}, {13, 301}};
  for (const Size& from : sizes) {
    Pixels source;
    for (int i = 0; i < from.width * from.height; ++i)
      source.insert(source.end(), pixel, pixel + 4);
    for (const Size& to : sizes) {
      const Pixels shown = Scale(source, from.width, from.height, to.width, to.height);
      Pixels expected;
      for (int i = 0; i < to.width * to.height; ++i)
        expected.insert(expected.end(), pixel, pixel + 4);
      EXPECT_EQ(shown, expected) << from.width << "x" << from.height << " to " << to.width << "x"
                                 << to.height;
    }
  }
}

TEST(ScaleTest, EqualSizesCopyAndStridesAreHonoured) {
  const Pixels source = RandomPremultiplied(5, 3, 1);
  // Rows padded on both sides: the padding must be neither read into nor written.
  const std::size_t source_stride = 5 * 4 + 12;
  const std::size_t target_stride = 5 * 4 + 8;
  Pixels padded(source_stride * 3, 0xEE);
  for (int y = 0; y < 3; ++y)
    std::copy_n(source.data() + y * 20, 20, padded.data() + y * source_stride);
  Pixels target(target_stride * 3, 0xAB);
  ScalePremultiplied(padded.data(), 5, 3, source_stride, target.data(), 5, 3, target_stride);
  for (int y = 0; y < 3; ++y) {
    EXPECT_TRUE(std::equal(source.begin() + y * 20, source.begin() + (y + 1) * 20,
                           target.begin() + y * target_stride))
        << "row " << y;
    for (std::size_t i = 20; i < target_stride; ++i) EXPECT_EQ(target[y * target_stride + i], 0xAB);
  }
}

TEST(ScaleTest, ColourNeverExceedsAlphaAndTransparencyStaysClean) {
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{121, 121}, {37, 300}, {500, 11}, {2, 2}};
  // Transparent on the left, random on the right: reduced pixels wholly on the left
  // must stay fully transparent, black included.
  const int width = 150, height = 150;
  Pixels source = RandomPremultiplied(width, height, 7);
  for (int y = 0; y < height; ++y) {
    std::fill_n(source.begin() + y * width * 4, (width / 2) * 4, std::uint8_t{0});
  }
  for (const Size& to : sizes) {
    const Pixels shown = Scale(source, width, height, to.width, to.height);
    int wrong = 0;
    for (std::size_t i = 0; i < shown.size(); i += 4) {
      for (int c = 0; c < 3; ++c) wrong += shown[i + c] > shown[i + 3];
    }
    EXPECT_EQ(wrong, 0) << "to " << to.width << "x" << to.height;
    // Target columns whose footprint (area or both linear neighbours) lies wholly in
    // the transparent half, with a column to spare for the rounding of the edge.
    const int clean_columns = to.width * (width / 2) / width - 2;
    for (int y = 0; y < to.height; ++y) {
      for (int x = 0; x < clean_columns; ++x) {
        const std::uint8_t* px = shown.data() + (static_cast<std::size_t>(y) * to.width + x) * 4;
        ASSERT_EQ(px[0] | px[1] | px[2] | px[3], 0)
            << "to " << to.width << "x" << to.height << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace luvek

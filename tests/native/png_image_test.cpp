#include "image/png_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace luvek {
namespace {

using Bytes = std::vector<std::uint8_t>;

RawPixels OneRow(PixelLayout layout, std::uint32_t width, Bytes row,
                 std::vector<std::uint32_t> palette = {}) {
  RawPixels raw;
  raw.layout = layout;
  raw.width = width;
  raw.height = 1;
  raw.stride = row.size();
  raw.bytes = std::move(row);
  raw.palette = std::move(palette);
  return raw;
}

Bytes Colour(const PngImage& image, int y) {
  const std::uint8_t* row = image.Scanline(y);
  return Bytes(row, row + 3 * image.Width());
}

Bytes Alpha(const PngImage& image, int y) {
  const std::uint8_t* row = image.AlphaScanline(y);
  return Bytes(row, row + image.Width());
}

// Grey levels as the blue, green, red bytes they become.
Bytes Grey(std::initializer_list<std::uint8_t> levels) {
  Bytes bgr;
  for (std::uint8_t v : levels) bgr.insert(bgr.end(), {v, v, v});
  return bgr;
}

struct ExpandCase {
  const char* name;
  RawPixels raw;
  Bytes bgr;
  Bytes alpha;
};

TEST(PngImageTest, ExpandsEveryLayout) {
  const std::vector<std::uint32_t> two = {0xFF112233, 0x80445566};
  const ExpandCase cases[] = {
      // Pixel 9 sits in the second byte: the bit position restarts there from the top.
      {"black/white", OneRow(PixelLayout::kBlackWhite, 10, {0b1010'0000, 0b0100'0000}),
       Grey({255, 0, 255, 0, 0, 0, 0, 0, 0, 255}), Bytes(10, 255)},
      {"grey 2-bit", OneRow(PixelLayout::kGray2, 5, {0b00'01'10'11, 0b11'00'00'00}),
       Grey({0, 85, 170, 255, 255}), Bytes(5, 255)},
      {"grey 4-bit", OneRow(PixelLayout::kGray4, 3, {0x0F, 0x80}), Grey({0, 255, 136}),
       Bytes(3, 255)},
      {"grey 8-bit", OneRow(PixelLayout::kGray8, 2, {0x00, 0x7F}), Grey({0, 0x7F}), Bytes(2, 255)},
      {"grey 16-bit keeps the high byte", OneRow(PixelLayout::kGray16, 2, {0x34, 0x12, 0xFF, 0xAB}),
       Grey({0x12, 0xAB}), Bytes(2, 255)},
      {"indexed 1-bit with palette alpha",
       OneRow(PixelLayout::kIndexed1, 3, {0b0100'0000}, two),
       {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11},
       {0xFF, 0x80, 0xFF}},
      {"indexed 2-bit beyond the palette",
       OneRow(PixelLayout::kIndexed2, 4, {0b00'01'10'11}, two),
       {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0, 0, 0, 0, 0},
       {0xFF, 0x80, 0xFF, 0xFF}},
      {"indexed 4-bit",
       OneRow(PixelLayout::kIndexed4, 2, {0x1F}, two),
       {0x66, 0x55, 0x44, 0, 0, 0},
       {0x80, 0xFF}},
      {"indexed 8-bit, transparent entry",
       OneRow(PixelLayout::kIndexed8, 2, {1, 0}, {0xFF000000, 0x00FFFFFF}),
       {0xFF, 0xFF, 0xFF, 0, 0, 0},
       {0x00, 0xFF}},
      {"BGR 24",
       OneRow(PixelLayout::kBgr24, 2, {1, 2, 3, 4, 5, 6}),
       {1, 2, 3, 4, 5, 6},
       Bytes(2, 255)},
      {"RGB 48 keeps high bytes, reorders",
       OneRow(PixelLayout::kRgb48, 1, {0x01, 0xA0, 0x02, 0xB0, 0x03, 0xC0}),
       {0xC0, 0xB0, 0xA0},
       {255}},
      {"BGRA 32",
       OneRow(PixelLayout::kBgra32, 2, {1, 2, 3, 4, 5, 6, 7, 8}),
       {1, 2, 3, 5, 6, 7},
       {4, 8}},
      {"RGBA 64 keeps high bytes, reorders",
       OneRow(PixelLayout::kRgba64, 1, {0x01, 0xA0, 0x02, 0xB0, 0x03, 0xC0, 0x04, 0xD0}),
       {0xC0, 0xB0, 0xA0},
       {0xD0}},
  };
  for (const auto& c : cases) {
    const PngImage image = PngImage::FromRaw(c.raw);
    ASSERT_EQ(image.Width(), static_cast<int>(c.raw.width)) << c.name;
    ASSERT_EQ(image.Height(), 1) << c.name;
    EXPECT_EQ(Colour(image, 0), c.bgr) << c.name;
    EXPECT_EQ(Alpha(image, 0), c.alpha) << c.name;
  }
}

TEST(PngImageTest, RowsFollowTheStride) {
  // Two rows of two BGRA pixels with four bytes of padding after each row.
  RawPixels bgra;
  bgra.layout = PixelLayout::kBgra32;
  bgra.width = 2;
  bgra.height = 2;
  bgra.stride = 12;
  bgra.bytes = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0, 0};
  const PngImage image = PngImage::FromRaw(bgra);
  EXPECT_EQ(Colour(image, 1), (Bytes{9, 10, 11, 13, 14, 15}));
  EXPECT_EQ(Alpha(image, 1), (Bytes{12, 16}));

  // Packed rows start on a byte boundary: row 1 must not continue at bit 3.
  RawPixels bits;
  bits.layout = PixelLayout::kBlackWhite;
  bits.width = 3;
  bits.height = 2;
  bits.stride = 1;
  bits.bytes = {0b1110'0000, 0b0100'0000};
  const PngImage packed = PngImage::FromRaw(bits);
  EXPECT_EQ(Colour(packed, 1), (Bytes{0, 0, 0, 255, 255, 255, 0, 0, 0}));
}

TEST(PngImageTest, RefusesRowsShorterThanTheLayoutNeeds) {
  auto raw = [](PixelLayout layout, std::uint32_t width, std::uint32_t height, std::size_t stride,
                std::size_t size, std::vector<std::uint32_t> palette = {}) {
    RawPixels r;
    r.layout = layout;
    r.width = width;
    r.height = height;
    r.stride = stride;
    r.bytes.assign(size, 0);
    r.palette = std::move(palette);
    return r;
  };
  const struct {
    const char* name;
    RawPixels raw;
  } cases[] = {
      {"BGRA stride one byte short", raw(PixelLayout::kBgra32, 2, 1, 7, 7)},
      {"9 one-bit pixels in one byte", raw(PixelLayout::kBlackWhite, 9, 1, 1, 1)},
      {"RGBA 64 stride short", raw(PixelLayout::kRgba64, 1, 1, 7, 7)},
      {"buffer one byte short", raw(PixelLayout::kBgr24, 1, 2, 3, 5)},
      // 2 * 2^63 wraps to 0, which an unguarded size check would accept.
      {"stride * height overflows", raw(PixelLayout::kBgra32, 1, 2, std::size_t{1} << 63, 0)},
      {"indexed without palette", raw(PixelLayout::kIndexed8, 1, 1, 1, 1)},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(PngImage::FromRaw(c.raw), DecodeError) << c.name;
  }

  EXPECT_TRUE(PngImage::FromRaw(raw(PixelLayout::kBgra32, 0, 5, 0, 0)).Empty());
  EXPECT_TRUE(PngImage::FromRaw(raw(PixelLayout::kIndexed8, 5, 0, 5, 0)).Empty());
}

TEST(PngImageTest, AssignCopiesThePixels) {
  PngImage copy;
  {
    const PngImage source = PngImage::FromRaw(OneRow(PixelLayout::kBgra32, 1, {1, 2, 3, 4}));
    copy.Assign(source);
  }
  ASSERT_EQ(copy.Width(), 1);
  ASSERT_EQ(copy.Height(), 1);
  EXPECT_EQ(Colour(copy, 0), (Bytes{1, 2, 3}));
  EXPECT_EQ(Alpha(copy, 0), (Bytes{4}));
}

}  // namespace
}  // namespace luvek

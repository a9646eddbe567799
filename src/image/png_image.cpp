#include "image/png_image.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace luvek {
namespace {

struct Bgra {
  std::uint8_t b, g, r, a;
};

// Every layout of up to 8 bits per pixel is an index into a table of 256 entries:
// grey levels for the grey layouts, palette entries for the indexed ones.
using PixelTable = std::array<Bgra, 256>;

int BitsPerPixel(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::kBlackWhite:
    case PixelLayout::kIndexed1:
      return 1;
    case PixelLayout::kGray2:
    case PixelLayout::kIndexed2:
      return 2;
    case PixelLayout::kGray4:
    case PixelLayout::kIndexed4:
      return 4;
    case PixelLayout::kGray8:
    case PixelLayout::kIndexed8:
      return 8;
    case PixelLayout::kGray16:
      return 16;
    case PixelLayout::kBgr24:
      return 24;
    case PixelLayout::kRgb48:
      return 48;
    case PixelLayout::kBgra32:
      return 32;
    case PixelLayout::kRgba64:
      return 64;
  }
  throw DecodeError("unknown pixel layout");
}

bool IsIndexed(PixelLayout layout) {
  return layout == PixelLayout::kIndexed1 || layout == PixelLayout::kIndexed2 ||
         layout == PixelLayout::kIndexed4 || layout == PixelLayout::kIndexed8;
}

// Multiplying by 255 / (levels - 1) is the same as repeating the sample's bits.
PixelTable GreyTable(int bits) {
  PixelTable table{};
  const int levels = 1 << bits;
  const int scale = 255 / (levels - 1);
  for (int v = 0; v < levels; ++v) {
    const auto g = static_cast<std::uint8_t>(v * scale);
    table[static_cast<std::size_t>(v)] = {g, g, g, 255};
  }
  return table;
}

// Indices the palette does not cover give opaque black. libpng does the same, so the
// reference pixels agree, and a file cannot steer a read past the end of the palette.
PixelTable PaletteTable(const std::vector<std::uint32_t>& palette) {
  PixelTable table;
  table.fill({0, 0, 0, 255});
  const std::size_t count = palette.size() < table.size() ? palette.size() : table.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t argb = palette[i];
    table[i] = {static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
                static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 24)};
  }
  return table;
}

void ExpandPacked(const RawPixels& raw, int bits, const PixelTable& table, std::uint8_t* colour,
                  std::uint8_t* alpha) {
  const unsigned mask = (1u << bits) - 1;
  const auto ubits = static_cast<unsigned>(bits);
  for (std::uint32_t y = 0; y < raw.height; ++y) {
    const std::uint8_t* row = raw.bytes.data() + std::size_t{y} * raw.stride;
    for (std::uint32_t x = 0; x < raw.width; ++x) {
      const std::size_t bit = std::size_t{x} * ubits;
      const unsigned shift = 8 - ubits - static_cast<unsigned>(bit & 7);
      const Bgra& p = table[(row[bit >> 3] >> shift) & mask];
      colour[0] = p.b;
      colour[1] = p.g;
      colour[2] = p.r;
      colour += 3;
      *alpha++ = p.a;
    }
  }
}

// Byte offsets of each sample within a pixel; for 16-bit samples, of the high byte.
template <std::size_t kBytes, std::size_t kB, std::size_t kG, std::size_t kR, int kA>
void ExpandDirect(const RawPixels& raw, std::uint8_t* colour, std::uint8_t* alpha) {
  for (std::uint32_t y = 0; y < raw.height; ++y) {
    const std::uint8_t* p = raw.bytes.data() + std::size_t{y} * raw.stride;
    for (std::uint32_t x = 0; x < raw.width; ++x, p += kBytes) {
      colour[0] = p[kB];
      colour[1] = p[kG];
      colour[2] = p[kR];
      colour += 3;
      if constexpr (kA < 0) {
        *alpha++ = 255;
      } else {
        *alpha++ = p[kA];
      }
    }
  }
}

}  // namespace

PngImage PngImage::FromRaw(const RawPixels& raw) {
  if (raw.width == 0 || raw.height == 0) return PngImage();

  // Width() and Height() are int, and a picture this large is never a theme anyway.
  if (raw.width > INT_MAX || raw.height > INT_MAX) throw DecodeError("picture is too large");
  const int bits = BitsPerPixel(raw.layout);
  const std::uint64_t row_bytes = (std::uint64_t{raw.width} * static_cast<unsigned>(bits) + 7) / 8;
  if (raw.stride < row_bytes) throw DecodeError("row stride is shorter than a row of pixels");
  if (raw.stride > SIZE_MAX / raw.height || raw.bytes.size() < raw.stride * raw.height) {
    throw DecodeError("pixel buffer is shorter than its rows");
  }
  if (IsIndexed(raw.layout) && raw.palette.empty()) {
    throw DecodeError("indexed picture has no palette");
  }
  const std::size_t pixels = std::size_t{raw.width} * raw.height;
  if (raw.width > SIZE_MAX / raw.height || pixels > SIZE_MAX / 3) {
    throw DecodeError("picture is too large");
  }

  PngImage image;
  image.width_ = static_cast<int>(raw.width);
  image.height_ = static_cast<int>(raw.height);
  image.colour_.resize(pixels * 3);
  image.alpha_.resize(pixels);
  std::uint8_t* colour = image.colour_.data();
  std::uint8_t* alpha = image.alpha_.data();

  switch (raw.layout) {
    case PixelLayout::kBgra32:
      ExpandDirect<4, 0, 1, 2, 3>(raw, colour, alpha);
      break;
    case PixelLayout::kBgr24:
      ExpandDirect<3, 0, 1, 2, -1>(raw, colour, alpha);
      break;
    case PixelLayout::kGray16:
      ExpandDirect<2, 1, 1, 1, -1>(raw, colour, alpha);
      break;
    case PixelLayout::kRgb48:
      ExpandDirect<6, 5, 3, 1, -1>(raw, colour, alpha);
      break;
    case PixelLayout::kRgba64:
      ExpandDirect<8, 5, 3, 1, 7>(raw, colour, alpha);
      break;
    case PixelLayout::kIndexed1:
    case PixelLayout::kIndexed2:
    case PixelLayout::kIndexed4:
    case PixelLayout::kIndexed8:
      ExpandPacked(raw, bits, PaletteTable(raw.palette), colour, alpha);
      break;
    case PixelLayout::kBlackWhite:
    case PixelLayout::kGray2:
    case PixelLayout::kGray4:
    case PixelLayout::kGray8:
      ExpandPacked(raw, bits, GreyTable(bits), colour, alpha);
      break;
  }
  return image;
}

const std::uint8_t* PngImage::Scanline(int y) const {
  return colour_.data() + static_cast<std::size_t>(y) * 3 * static_cast<std::size_t>(width_);
}

const std::uint8_t* PngImage::AlphaScanline(int y) const {
  return alpha_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
}

}  // namespace luvek

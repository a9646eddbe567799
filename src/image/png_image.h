#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace luvek {

// How a decoder delivers rows before they are expanded. Multi-byte samples are
// little-endian 16-bit words; sub-byte samples are packed from the high bit down.
enum class PixelLayout {
  kBlackWhite,  // 1-bit grey
  kGray2,
  kGray4,
  kGray8,
  kGray16,
  kIndexed1,
  kIndexed2,
  kIndexed4,
  kIndexed8,
  kBgr24,
  kRgb48,
  kBgra32,
  kRgba64,
};

struct RawPixels {
  PixelLayout layout = PixelLayout::kBgra32;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t stride = 0;              // bytes per row in `bytes`
  std::vector<std::uint8_t> bytes;     // height * stride
  std::vector<std::uint32_t> palette;  // 0xAARRGGBB; indexed layouts only
};

class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A decoded picture as the overlay reads it: per row, one colour row of blue, green
// and red bytes and a separate alpha row. Every layout is expanded to this form: grey
// is copied into all three colours, palette entries give colour and alpha, 16-bit
// samples keep their most significant byte. Samples are taken as stored (no gamma).
class PngImage {
 public:
  PngImage() = default;

  // Throws DecodeError when the rows are shorter than the layout needs.
  static PngImage FromRaw(const RawPixels& raw);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // 3 * Width() bytes, row 0 at the top.
  const std::uint8_t* Scanline(int y) const;
  // Width() bytes.
  const std::uint8_t* AlphaScanline(int y) const;

  // Copies into fresh buffers: a copy assignment would keep the capacity of a larger
  // picture held before, so one 8K theme would stay in memory for good.
  void Assign(const PngImage& other) { *this = PngImage(other); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> colour_;
  std::vector<std::uint8_t> alpha_;
};

}  // namespace luvek

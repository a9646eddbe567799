#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace luvek {

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t bit_depth = 0;
  std::uint8_t colour_type = 0;
  std::uint8_t interlace = 0;
};

struct PngCheck {
  bool ok = false;
  PngHeader header;
  std::string problem;  // plain English, empty when ok
};

// Checks a whole PNG file before it reaches the platform decoder, which forgives
// some corruption (a wrong CRC) that must not turn into a shown picture: the
// signature, every chunk's length and CRC, a valid IHDR first, at least one IDAT,
// and IEND as the last chunk.
PngCheck CheckPngFile(std::span<const std::uint8_t> file);

}  // namespace luvek

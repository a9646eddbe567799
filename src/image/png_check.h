#pragma once

#include <cstddef>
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

// The largest picture taken as a theme: the largest screens in common use, 8K UHD
// (7680 x 4320), either way round. A larger picture could never be shown whole, and
// refusing it by its header keeps a hostile file from asking for gigabytes.
inline constexpr std::uint32_t kMaxPictureSide = 7680;
inline constexpr std::uint64_t kMaxPicturePixels = 7680ull * 4320;

// Whether a picture of this size is within both limits above.
bool IsAllowedPictureSize(std::uint64_t width, std::uint64_t height);

// The signature and the IHDR chunk: all a header check needs.
inline constexpr std::size_t kPngHeaderBytes = 33;

// PNG's CRC-32 of the bytes (a chunk's type and data).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
// A big-endian 32-bit number, as PNG stores lengths and CRCs.
std::uint32_t ReadU32(const std::uint8_t* p);

// Checks only the start of a file: the signature and a sound IHDR chunk (CRC
// included) within the size limit.
PngCheck CheckPngHeader(std::span<const std::uint8_t> start);

// The largest file that can hold a picture of this header: its pixel rows stored
// uncompressed, zlib's framing, and up to 4 MiB of other chunks. A larger file is
// refused before it is read.
std::uint64_t MaxPngFileBytes(const PngHeader& header);

// Checks a whole PNG file before it reaches the platform decoder, which forgives
// some corruption (a wrong CRC) that must not turn into a shown picture: the
// signature, every chunk's length and CRC, a valid IHDR first, at least one IDAT,
// and IEND as the last chunk.
PngCheck CheckPngFile(std::span<const std::uint8_t> file);

}  // namespace luvek

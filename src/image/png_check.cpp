#include "image/png_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace luvek {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;
// Length, type and CRC: the bytes every chunk has besides its data.
constexpr std::size_t kChunkOverhead = 12;

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < table.size(); ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool ValidDepth(std::uint8_t colour_type, std::uint8_t depth) {
  switch (colour_type) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

PngCheck Refuse(std::string problem) { return PngCheck{false, {}, std::move(problem)}; }

// Returns an empty string when the IHDR data is acceptable.
std::string ReadHeader(std::span<const std::uint8_t> data, PngHeader& header) {
  if (data.size() != 13) return "IHDR chunk has the wrong length";
  const std::uint32_t width = ReadU32(data.data());
  const std::uint32_t height = ReadU32(data.data() + 4);
  if (width == 0 || height == 0) return "image width or height is zero";
  if (!IsAllowedPictureSize(width, height)) {
    return "image of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels is too large (the limit is 7680 x 4320)";
  }
  const std::uint8_t depth = data[8];
  const std::uint8_t colour_type = data[9];
  if (colour_type != 0 && colour_type != 2 && colour_type != 3 && colour_type != 4 &&
      colour_type != 6) {
    return "unknown colour type " + std::to_string(colour_type);
  }
  if (!ValidDepth(colour_type, depth)) {
    return "bit depth " + std::to_string(depth) + " is not allowed for colour type " +
           std::to_string(colour_type);
  }
  if (data[10] != 0) return "unknown compression method";
  if (data[11] != 0) return "unknown filter method";
  if (data[12] > 1) return "unknown interlace method";
  header = PngHeader{width, height, depth, colour_type, data[12]};
  return {};
}

}  // namespace

bool IsAllowedPictureSize(std::uint64_t width, std::uint64_t height) {
  return width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

PngCheck CheckPngHeader(std::span<const std::uint8_t> start) {
  if (start.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), start.begin())) {
    return Refuse("not a PNG file (wrong signature)");
  }
  if (start.size() < kPngHeaderBytes) return Refuse("file ends inside the IHDR chunk");
  const std::uint8_t* chunk = start.data() + kSignature.size();
  if (ReadU32(chunk) != 13 || std::string(reinterpret_cast<const char*>(chunk + 4), 4) != "IHDR") {
    return Refuse("first chunk is not IHDR");
  }
  if (Crc32(start.subspan(kSignature.size() + 4, 4 + 13)) != ReadU32(chunk + 8 + 13)) {
    return Refuse("IHDR chunk has a wrong CRC");
  }
  PngHeader header;
  if (std::string problem = ReadHeader(start.subspan(kSignature.size() + 8, 13), header);
      !problem.empty()) {
    return Refuse(std::move(problem));
  }
  return PngCheck{true, header, {}};
}

std::uint64_t MaxPngFileBytes(const PngHeader& header) {
  const std::uint64_t channels = header.colour_type == 6   ? 4
                                 : header.colour_type == 2 ? 3
                                 : header.colour_type == 4 ? 2
                                                           : 1;
  const std::uint64_t row_bytes = (header.width * channels * header.bit_depth + 7) / 8;
  // One filter byte a row; an interlaced picture has up to seven passes of rows.
  const std::uint64_t rows = std::uint64_t{header.height} * (header.interlace ? 2 : 1) + 7;
  const std::uint64_t raw = rows * (row_bytes + 1);
  // zlib's stored blocks add 5 bytes per 65535; chunk framing is tiny beside 4 MiB.
  return raw + raw / 1000 + (std::uint64_t{4} << 20);
}

PngCheck CheckPngFile(std::span<const std::uint8_t> file) {
  if (file.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
    return Refuse("not a PNG file (wrong signature)");
  }

  PngHeader header;
  bool seen_header = false;
  bool seen_palette = false;
  bool seen_data = false;
  bool data_ended = false;

  std::size_t pos = kSignature.size();
  for (;;) {
    const std::size_t remaining = file.size() - pos;
    if (remaining == 0) return Refuse("file ends without an IEND chunk");
    if (remaining < kChunkOverhead) return Refuse("file ends inside a chunk header");

    const std::uint8_t* chunk = file.data() + pos;
    const std::uint32_t length = ReadU32(chunk);
    if (length > kMaxChunkLength) return Refuse("chunk length is larger than PNG allows");
    if (!IsLetter(chunk[4]) || !IsLetter(chunk[5]) || !IsLetter(chunk[6]) || !IsLetter(chunk[7])) {
      return Refuse("chunk type is not four letters");
    }
    const std::string type(reinterpret_cast<const char*>(chunk + 4), 4);
    if (length > remaining - kChunkOverhead) {
      return Refuse("file ends inside the " + type + " chunk");
    }

    const std::span<const std::uint8_t> data = file.subspan(pos + 8, length);
    if (Crc32(file.subspan(pos + 4, 4 + std::size_t{length})) != ReadU32(chunk + 8 + length)) {
      return Refuse(type + " chunk has a wrong CRC");
    }
    pos += kChunkOverhead + length;

    if (!seen_header && type != "IHDR") return Refuse("first chunk is not IHDR");
    if (seen_data && type != "IDAT") data_ended = true;

    if (type == "IHDR") {
      if (seen_header) return Refuse("more than one IHDR chunk");
      if (std::string problem = ReadHeader(data, header); !problem.empty()) {
        return Refuse(std::move(problem));
      }
      seen_header = true;
    } else if (type == "PLTE") {
      if (seen_palette) return Refuse("more than one PLTE chunk");
      if (seen_data) return Refuse("PLTE chunk comes after the image data");
      if (header.colour_type == 0 || header.colour_type == 4) {
        return Refuse("PLTE chunk in a grey image");
      }
      if (length == 0 || length % 3 != 0 || length > 256 * 3) {
        return Refuse("PLTE chunk has an invalid length");
      }
      seen_palette = true;
    } else if (type == "IDAT") {
      // A decoder reads one run of IDAT chunks; a second run would be either
      // ignored or appended, depending on the decoder.
      if (data_ended) return Refuse("IDAT chunks are not consecutive");
      if (header.colour_type == 3 && !seen_palette) {
        return Refuse("palette image has no PLTE chunk before its image data");
      }
      seen_data = true;
    } else if (type == "IEND") {
      if (length != 0) return Refuse("IEND chunk is not empty");
      if (!seen_data) return Refuse("no image data (IDAT chunk)");
      // Bytes after IEND are not looked at: no decoder reads past IEND, so they can't
      // change the picture, and files with a stray trailer (padding from a transfer,
      // appended metadata) are common enough that refusing them would only annoy.
      return PngCheck{true, header, {}};
    } else if (type[0] >= 'A' && type[0] <= 'Z') {
      // An upper-case first letter marks a chunk needed to show the picture properly.
      return Refuse("unknown critical chunk " + type);
    }
  }
}

}  // namespace luvek

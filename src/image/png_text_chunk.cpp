#include "image/png_text_chunk.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/png_check.h"

namespace luvek {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;
// Length, type and CRC: the bytes every chunk has besides its data.
constexpr std::size_t kChunkOverhead = 12;
constexpr std::size_t kMaxKeywordBytes = 79;
// After the keyword's NUL: compression flag and method, and the NULs that end the empty
// language tag and translated keyword.
constexpr std::array<std::uint8_t, 4> kUncompressedNoLanguage = {0, 0, 0, 0};

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One chunk of a file whose chunk walk has been checked: all of it lies inside the file.
struct Chunk {
  std::size_t start = 0;  // of its length field
  std::uint32_t length = 0;

  std::size_t End() const { return start + kChunkOverhead + length; }
  bool Is(std::span<const std::uint8_t> png, const char (&type)[5]) const {
    return std::memcmp(png.data() + start + 4, type, 4) == 0;
  }
  std::span<const std::uint8_t> Data(std::span<const std::uint8_t> png) const {
    return png.subspan(start + 8, length);
  }
  bool CrcIsRight(std::span<const std::uint8_t> png) const {
    return Crc32(png.subspan(start + 4, 4 + std::size_t{length})) ==
           ReadU32(png.data() + start + 8 + length);
  }
};

// The chunks after the signature up to and including the first IEND. Nothing when a chunk
// runs past the end, has a length PNG does not allow or a type that is not four letters,
// or when no empty IEND ends them. CRCs are not looked at here.
std::optional<std::vector<Chunk>> WalkChunks(std::span<const std::uint8_t> png) {
  if (png.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), png.begin())) {
    return std::nullopt;
  }
  std::vector<Chunk> chunks;
  std::size_t pos = kSignature.size();
  while (png.size() - pos >= kChunkOverhead) {
    const std::uint8_t* p = png.data() + pos;
    const Chunk chunk{pos, ReadU32(p)};
    if (chunk.length > kMaxChunkLength || chunk.length > png.size() - pos - kChunkOverhead ||
        !std::all_of(p + 4, p + 8, IsLetter)) {
      return std::nullopt;
    }
    chunks.push_back(chunk);
    if (chunk.Is(png, "IEND")) {
      if (chunk.length != 0) return std::nullopt;
      return chunks;
    }
    pos = chunk.End();
  }
  return std::nullopt;
}

// PNG's rule for keywords: what every reader can show and compare.
bool IsValidKeyword(std::string_view keyword) {
  if (keyword.empty() || keyword.size() > kMaxKeywordBytes) return false;
  if (keyword.front() == ' ' || keyword.back() == ' ') return false;
  if (keyword.find("  ") != std::string_view::npos) return false;
  return std::all_of(keyword.begin(), keyword.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x20 && u <= 0x7E) || u >= 0xA1;
  });
}

// The data of an iTXt chunk after its keyword and the keyword's NUL, or nothing when the
// chunk is not iTXt or has another keyword.
std::optional<std::span<const std::uint8_t>> AfterKeyword(std::span<const std::uint8_t> png,
                                                          const Chunk& chunk,
                                                          std::string_view keyword) {
  if (!chunk.Is(png, "iTXt") || chunk.length <= keyword.size()) return std::nullopt;
  const std::span<const std::uint8_t> data = chunk.Data(png);
  if (data[keyword.size()] != 0 ||
      !std::equal(keyword.begin(), keyword.end(), data.begin(),
                  [](char k, std::uint8_t d) { return static_cast<std::uint8_t>(k) == d; })) {
    return std::nullopt;
  }
  return data.subspan(keyword.size() + 1);
}

// The text of an iTXt chunk after its keyword: uncompressed, with a NUL after the
// language tag and after the translated keyword, whatever those two hold.
std::optional<std::string> UncompressedText(std::span<const std::uint8_t> rest) {
  if (rest.size() < 2 || rest[0] != 0 || rest[1] != 0) return std::nullopt;
  rest = rest.subspan(2);
  for (int field = 0; field < 2; ++field) {
    const auto nul = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    if (nul == rest.end()) return std::nullopt;
    rest = rest.subspan(static_cast<std::size_t>(nul - rest.begin()) + 1);
  }
  return std::string(rest.begin(), rest.end());
}

std::size_t TextDataLength(std::string_view keyword, std::string_view text) {
  return keyword.size() + 1 + kUncompressedNoLanguage.size() + text.size();
}

void AppendTextChunk(std::vector<std::uint8_t>& out, std::string_view keyword,
                     std::string_view text) {
  const std::size_t start = out.size();
  AppendU32(out, static_cast<std::uint32_t>(TextDataLength(keyword, text)));
  out.insert(out.end(), {'i', 'T', 'X', 't'});
  out.insert(out.end(), keyword.begin(), keyword.end());
  out.push_back(0);
  out.insert(out.end(), kUncompressedNoLanguage.begin(), kUncompressedNoLanguage.end());
  out.insert(out.end(), text.begin(), text.end());
  AppendU32(out, Crc32(std::span<const std::uint8_t>(out).subspan(start + 4)));
}

}  // namespace

std::vector<std::uint8_t> WithTextChunk(std::span<const std::uint8_t> png, std::string_view keyword,
                                        std::string_view utf8_text) {
  if (!IsValidKeyword(keyword) || TextDataLength(keyword, utf8_text) > kMaxChunkLength) return {};
  const std::optional<std::vector<Chunk>> chunks = WalkChunks(png);
  if (!chunks) return {};

  std::vector<std::uint8_t> out(png.begin(), png.begin() + kSignature.size());
  out.reserve(png.size() + kChunkOverhead + TextDataLength(keyword, utf8_text));
  for (const Chunk& chunk : *chunks) {
    if (chunk.Is(png, "IEND")) AppendTextChunk(out, keyword, utf8_text);
    if (AfterKeyword(png, chunk, keyword)) continue;
    out.insert(out.end(), png.begin() + chunk.start, png.begin() + chunk.End());
  }
  out.insert(out.end(), png.begin() + chunks->back().End(), png.end());
  return out;
}

std::optional<std::string> FindTextChunk(std::span<const std::uint8_t> png,
                                         std::string_view keyword) {
  if (!IsValidKeyword(keyword)) return std::nullopt;
  const std::optional<std::vector<Chunk>> chunks = WalkChunks(png);
  if (!chunks) return std::nullopt;
  for (const Chunk& chunk : *chunks) {
    const auto rest = AfterKeyword(png, chunk, keyword);
    if (!rest || !chunk.CrcIsRight(png)) continue;
    if (std::optional<std::string> text = UncompressedText(*rest)) return text;
  }
  return std::nullopt;
}

}  // namespace luvek

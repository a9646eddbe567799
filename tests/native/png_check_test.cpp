#include "image/png_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../common/png_bytes.h"

namespace luvek {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::GetU32;
using test::PutU32;

const fs::path kSuite = LUVEK_PNGSUITE_DIR;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t Crc(const Bytes& b, std::size_t from, std::size_t count) {
  return test::Crc(b.data() + from, count);
}

// The chunk starting at `at` gets a correct CRC for its current type and data.
void FixCrc(Bytes& b, std::size_t at) {
  const std::uint32_t length = GetU32(b, at);
  PutU32(b, at + 8 + length, Crc(b, at + 4, 4 + length));
}

void InsertChunk(Bytes& b, std::size_t at, const std::string& type, const Bytes& data) {
  Bytes chunk(12 + data.size());
  PutU32(chunk, 0, static_cast<std::uint32_t>(data.size()));
  std::copy(type.begin(), type.end(), chunk.begin() + 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  PutU32(chunk, 8 + data.size(), Crc(chunk, 4, 4 + data.size()));
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
}

// Names encode the picture: "basi3p02" is colour type 3, bit depth 2, interlaced. Sizes
// are 32x32 apart from the "sNN" series (NN square) and three of the "cd" files.
PngHeader HeaderFromName(const std::string& name) {
  PngHeader h;
  h.width = h.height = 32;
  if (name[0] == 's' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    h.width = h.height = static_cast<std::uint32_t>(std::stoi(name.substr(1, 2)));
  } else if (name.starts_with("cdf")) {
    h.width = 8;
  } else if (name.starts_with("cdh")) {
    h.height = 8;
  } else if (name.starts_with("cds")) {
    h.width = h.height = 8;
  }
  h.interlace = name[3] == 'i' ? 1 : 0;
  h.colour_type = static_cast<std::uint8_t>(name[4] - '0');
  h.bit_depth = static_cast<std::uint8_t>(std::stoi(name.substr(6, 2)));
  return h;
}

TEST(PngCheckTest, SuiteFilesPassAndCorruptOnesFail) {
  bool saw_valid = false;
  bool saw_corrupt = false;
  for (const auto& entry : fs::directory_iterator(kSuite)) {
    if (entry.path().extension() != ".png") continue;
    const std::string name = entry.path().stem().string();
    const PngCheck check = CheckPngFile(ReadFile(entry.path()));
    if (name[0] == 'x') {
      saw_corrupt = true;
      EXPECT_FALSE(check.ok) << name;
      EXPECT_FALSE(check.problem.empty()) << name;
      continue;
    }
    saw_valid = true;
    ASSERT_TRUE(check.ok) << name << ": " << check.problem;
    EXPECT_TRUE(check.problem.empty()) << name;
    const PngHeader want = HeaderFromName(name);
    EXPECT_EQ(check.header.width, want.width) << name;
    EXPECT_EQ(check.header.height, want.height) << name;
    EXPECT_EQ(check.header.bit_depth, want.bit_depth) << name;
    EXPECT_EQ(check.header.colour_type, want.colour_type) << name;
    EXPECT_EQ(check.header.interlace, want.interlace) << name;
    // The header alone gives the same answer, and the file fits the size its
    // picture allows.
    const Bytes file = ReadFile(entry.path());
    const PngCheck header = CheckPngHeader({file.data(), std::min(file.size(), kPngHeaderBytes)});
    EXPECT_TRUE(header.ok) << name << ": " << header.problem;
    EXPECT_EQ(header.header.width, want.width) << name;
    EXPECT_LE(file.size(), MaxPngFileBytes(header.header)) << name;
  }
  EXPECT_TRUE(saw_valid && saw_corrupt) << "no suite files in " << kSuite;
}

// basn0g01 is IHDR at 8, gAMA at 33, IDAT at 49, IEND in the last 12 bytes.
constexpr std::size_t kIhdr = 8;
constexpr std::size_t kGama = 33;
constexpr std::size_t kIdat = 49;

struct Mutation {
  const char* name;
  std::function<void(Bytes&)> apply;
  const char* problem;  // a word the refusal must contain; nullptr: the file passes
};

TEST(PngCheckTest, DamagedFilesAreRefusedForTheRightReason) {
  const Bytes original = ReadFile(kSuite / "basn0g01.png");
  ASSERT_EQ(GetU32(original, kIdat + 4), 0x49444154u) << "IDAT not where expected";

  const Mutation cases[] = {
      {"mid-signature", [](Bytes& b) { b.resize(5); }, "signature"},
      {"mid-chunk-header", [](Bytes& b) { b.resize(kGama + 6); }, "header"},
      {"mid-data", [](Bytes& b) { b.resize(kIdat + 8 + 10); }, "IDAT"},
      {"missing IEND", [](Bytes& b) { b.erase(b.end() - 12, b.end()); }, "IEND"},
      {"flipped IDAT CRC byte", [](Bytes& b) { b[b.size() - 13] ^= 0x01; }, "CRC"},
      {"length over 2^31-1", [](Bytes& b) { PutU32(b, kGama, 0xFFFFFFF0u); }, "length"},
      // One byte more than the file holds: the CRC would be read past the end.
      {"length one byte past the end",
       [](Bytes& b) { PutU32(b, kIdat, static_cast<std::uint32_t>(b.size() - kIdat - 12 + 1)); },
       "IDAT"},
      {"unknown critical chunk",
       [](Bytes& b) {
         InsertChunk(b, kIdat, "CRIT", {1, 2, 3});
       },
       "critical"},
      {"zero width",
       [](Bytes& b) {
         PutU32(b, kIhdr + 8, 0);
         FixCrc(b, kIhdr);
       },
       "width"},
      {"wider than the largest screen",
       [](Bytes& b) {
         PutU32(b, kIhdr + 8, 7681);
         PutU32(b, kIhdr + 12, 1);
         FixCrc(b, kIhdr);
       },
       "too large"},
      {"more pixels than the largest screen, either way round",
       [](Bytes& b) {
         PutU32(b, kIhdr + 8, 4321);
         PutU32(b, kIhdr + 12, 7680);
         FixCrc(b, kIhdr);
       },
       "too large"},
      {"palette type without PLTE",
       [](Bytes& b) {
         b[kIhdr + 8 + 9] = 3;
         FixCrc(b, kIhdr);
       },
       "PLTE"},
      {"unknown ancillary chunk", [](Bytes& b) { InsertChunk(b, kIdat, "prIv", {7}); }, nullptr},
      {"bytes after IEND",
       [](Bytes& b) {
         b.insert(b.end(), {0, 0, 0, 0, 'j', 'u', 'n', 'k'});
       },
       nullptr},
  };
  for (const auto& c : cases) {
    Bytes file = original;
    c.apply(file);
    const PngCheck check = CheckPngFile(file);
    if (c.problem == nullptr) {
      EXPECT_TRUE(check.ok) << c.name << ": " << check.problem;
    } else {
      EXPECT_FALSE(check.ok) << c.name;
      EXPECT_NE(check.problem.find(c.problem), std::string::npos)
          << c.name << ": \"" << check.problem << "\"";
    }
  }
}

// A picture the size of the largest screen passes the header check, one pixel more
// does not, and a header's answer never needs more than its first 33 bytes.
TEST(PngCheckTest, HeaderAloneDecidesTheSizeLimit) {
  const Bytes original = ReadFile(kSuite / "basn6a08.png");
  const auto with_size = [&](std::uint32_t width, std::uint32_t height) {
    Bytes b(original.begin(), original.begin() + kPngHeaderBytes);
    PutU32(b, kIhdr + 8, width);
    PutU32(b, kIhdr + 12, height);
    FixCrc(b, kIhdr);
    return b;
  };
  const struct {
    std::uint32_t width, height;
    bool ok;
  } cases[] = {
      {7680, 4320, true},
      {4320, 7680, true},
      {7680, 4321, false},
      {7681, 1, false},
      {1, 7681, false},
      {0, 1, false},
      {0xFFFFFFFFu, 0xFFFFFFFFu, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckPngHeader(with_size(c.width, c.height)).ok, c.ok)
        << c.width << " x " << c.height;
  }
  EXPECT_FALSE(CheckPngHeader({original.data(), kPngHeaderBytes - 1}).ok);
  Bytes broken = with_size(32, 32);
  broken[kIhdr + 8 + 13] ^= 1;
  EXPECT_FALSE(CheckPngHeader(broken).ok) << "IHDR CRC";

  // The largest picture may take its room, and a 1 x 1 picture no more than 4 MiB and a bit.
  PngHeader largest{7680, 4320, 16, 6, 1};
  EXPECT_GE(MaxPngFileBytes(largest), 7680ull * 4320 * 8);
  EXPECT_LT(MaxPngFileBytes(PngHeader{1, 1, 8, 6, 0}), (4u << 20) + 1024);
}

}  // namespace
}  // namespace luvek

#include "image/png_text_chunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../common/png_bytes.h"
#include "image/png_check.h"

namespace luvek {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using test::Bytes;
using test::GetU32;
using test::PutU32;

constexpr char kKeyword[] = "Luvek theme recipe";
// basn6a08: IHDR, then gAMA at 33, IDAT at 49 and IEND.
constexpr std::size_t kGama = 33;
constexpr std::size_t kIdat = 49;

Bytes Raw(std::string_view bytes) { return Bytes(bytes.begin(), bytes.end()); }

Bytes ReadSuiteFile(const char* name) {
  std::ifstream in(fs::path(LUVEK_PNGSUITE_DIR) / name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ChunkInfo {
  std::string type;
  std::size_t start;
  std::uint32_t length;
};

// The chunks of a file known to be sound, as the test reads them.
std::vector<ChunkInfo> Chunks(const Bytes& file) {
  std::vector<ChunkInfo> chunks;
  for (std::size_t pos = 8; pos + 12 <= file.size();) {
    const std::uint32_t length = GetU32(file, pos);
    chunks.push_back({std::string(file.begin() + pos + 4, file.begin() + pos + 8), pos, length});
    if (chunks.back().type == "IEND") break;
    pos += 12 + length;
  }
  return chunks;
}

std::vector<std::string> Types(const Bytes& file) {
  std::vector<std::string> types;
  for (const ChunkInfo& chunk : Chunks(file)) types.push_back(chunk.type);
  return types;
}

Bytes Chunk(std::string_view type, const Bytes& data) {
  Bytes chunk(12 + data.size());
  PutU32(chunk, 0, static_cast<std::uint32_t>(data.size()));
  std::copy(type.begin(), type.end(), chunk.begin() + 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  PutU32(chunk, 8 + data.size(), test::Crc(chunk.data() + 4, 4 + data.size()));
  return chunk;
}

// iTXt data with every field spelled out, as another program might write it.
Bytes TextData(std::string_view keyword, std::uint8_t compressed, std::uint8_t method,
               std::string_view language, std::string_view translated, std::string_view text) {
  Bytes data(keyword.begin(), keyword.end());
  data.insert(data.end(), {0, compressed, method});
  data.insert(data.end(), language.begin(), language.end());
  data.push_back(0);
  data.insert(data.end(), translated.begin(), translated.end());
  data.push_back(0);
  data.insert(data.end(), text.begin(), text.end());
  return data;
}

// The file with the chunks put directly before its IEND.
Bytes WithChunksBeforeEnd(Bytes file, const std::vector<Bytes>& chunks) {
  for (const Bytes& chunk : chunks) file.insert(file.end() - 12, chunk.begin(), chunk.end());
  return file;
}

TEST(PngTextChunkTest, TextComesBackByteForByteFromASoundFile) {
  const Bytes original = ReadSuiteFile("basn6a08.png");
  ASSERT_TRUE(CheckPngFile(original).ok);
  std::vector<std::string> types = Types(original);
  types.insert(types.end() - 1, "iTXt");
  const std::string texts[] = {
      "Drink water",
      "",
      "Trink Wasser \xE2\x80\x93 caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x8C\x99",
      "two\nlines\\ and = signs\n",
      std::string("nul \0 inside", 12),
      std::string(5000, 'x'),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    const Bytes saved = WithTextChunk(original, kKeyword, text);
    const PngCheck check = CheckPngFile(saved);
    EXPECT_TRUE(check.ok) << check.problem;
    EXPECT_EQ(Types(saved), types);
    // Everything before IEND is kept as it was.
    EXPECT_TRUE(std::equal(original.begin(), original.end() - 12, saved.begin()));
    EXPECT_EQ(FindTextChunk(saved, kKeyword), text);
  }
}

TEST(PngTextChunkTest, SavingAgainReplacesOnlyTheSameKeyword) {
  const Bytes original = ReadSuiteFile("basn6a08.png");
  const Bytes other = Chunk("iTXt", TextData("Author", 0, 0, "", "", "Ana"));
  const Bytes compressed_same = Chunk("iTXt", TextData(kKeyword, 1, 0, "", "", "x\x9c"));
  const Bytes plain_same = Chunk("tEXt", TextData(kKeyword, 0, 0, "", "", "old"));
  Bytes saved = WithChunksBeforeEnd(original, {other, compressed_same, plain_same});
  for (const char* text : {"first", "second", "third"})
    saved = WithTextChunk(saved, kKeyword, text);

  int ours = 0;
  for (const ChunkInfo& chunk : Chunks(saved)) {
    if (chunk.type != "iTXt") continue;
    const std::string keyword(saved.begin() + chunk.start + 8,
                              saved.begin() + chunk.start + 8 + sizeof(kKeyword) - 1);
    ours += keyword == kKeyword ? 1 : 0;
  }
  EXPECT_EQ(ours, 1);
  EXPECT_EQ(FindTextChunk(saved, kKeyword), "third");
  EXPECT_EQ(FindTextChunk(saved, "Author"), "Ana");
  // A tEXt chunk is another kind of chunk and stays.
  const std::vector<std::string> types = Types(saved);
  EXPECT_EQ(std::count(types.begin(), types.end(), "tEXt"), 1);
  EXPECT_TRUE(CheckPngFile(saved).ok);
}

TEST(PngTextChunkTest, FindsOnlyASoundUncompressedChunkUnderTheExactKeyword) {
  const Bytes original = ReadSuiteFile("basn6a08.png");
  const auto crc_off = [](Bytes chunk) {
    chunk.back() ^= 0x01;
    return chunk;
  };
  const Bytes good = Chunk("iTXt", TextData(kKeyword, 0, 0, "", "", "found"));
  const struct {
    const char* name;
    std::vector<Bytes> chunks;
    std::optional<std::string> text;
  } cases[] = {
      {"no text chunk", {}, std::nullopt},
      {"language tag and translated keyword",
       {Chunk("iTXt", TextData(kKeyword, 0, 0, "de", "Luvek Rezept", "found"))},
       "found"},
      {"wrong CRC", {crc_off(good)}, std::nullopt},
      {"wrong CRC, then a sound one",
       {crc_off(Chunk("iTXt", TextData(kKeyword, 0, 0, "", "", "bad"))), good},
       "found"},
      {"compressed", {Chunk("iTXt", TextData(kKeyword, 1, 0, "", "", "found"))}, std::nullopt},
      {"unknown compression method",
       {Chunk("iTXt", TextData(kKeyword, 0, 1, "", "", "found"))},
       std::nullopt},
      {"other keyword", {Chunk("iTXt", TextData("Comment", 0, 0, "", "", "found"))}, std::nullopt},
      {"keyword in other letter case",
       {Chunk("iTXt", TextData("luvek theme recipe", 0, 0, "", "", "found"))},
       std::nullopt},
      {"keyword longer",
       {Chunk("iTXt", TextData("Luvek theme recipes", 0, 0, "", "", "x"))},
       std::nullopt},
      {"keyword shorter",
       {Chunk("iTXt", TextData("Luvek theme", 0, 0, "", "", "x"))},
       std::nullopt},
      {"tEXt chunk", {Chunk("tEXt", TextData(kKeyword, 0, 0, "", "", "found"))}, std::nullopt},
      {"keyword without its NUL", {Chunk("iTXt", Raw("Luvek theme recipe"sv))}, std::nullopt},
      {"ends after the keyword", {Chunk("iTXt", Raw("Luvek theme recipe\0"sv))}, std::nullopt},
      {"ends after the flags", {Chunk("iTXt", Raw("Luvek theme recipe\0\0\0"sv))}, std::nullopt},
      {"language tag without its NUL",
       {Chunk("iTXt", Raw("Luvek theme recipe\0\0\0en"sv))},
       std::nullopt},
      {"translated keyword without its NUL",
       {Chunk("iTXt", Raw("Luvek theme recipe\0\0\0en\0Rezept"sv))},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindTextChunk(WithChunksBeforeEnd(original, c.chunks), kKeyword), c.text);
  }
}

// A broken chunk walk hides the text even when its own chunk is sound, and no length
// in the file makes the search read past its end (the sanitizers watch this).
TEST(PngTextChunkTest, BrokenFilesGiveNothing) {
  const Bytes original = ReadSuiteFile("basn6a08.png");
  const Bytes saved = WithTextChunk(original, kKeyword, "found");
  ASSERT_EQ(FindTextChunk(saved, kKeyword), "found");
  const std::size_t text_chunk = Chunks(saved).end()[-2].start;

  for (std::size_t size = 0; size < saved.size(); ++size) {
    const Bytes truncated(saved.begin(), saved.begin() + size);
    ASSERT_EQ(FindTextChunk(truncated, kKeyword), std::nullopt) << size;
    ASSERT_TRUE(WithTextChunk(truncated, kKeyword, "x").empty()) << size;
  }
  const struct {
    const char* name;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"text chunk's length past the end", [&](Bytes& b) { PutU32(b, text_chunk, 0x7FFFFFFFu); }},
      {"length over 2^31-1", [&](Bytes& b) { PutU32(b, text_chunk, 0xFFFFFFFFu); }},
      {"IDAT's length one too long", [](Bytes& b) { PutU32(b, kIdat, GetU32(b, kIdat) + 1); }},
      {"chunk type not letters", [](Bytes& b) { b[kGama + 4] = '1'; }},
      {"IEND with data",
       [](Bytes& b) {
         b.insert(b.end() - 4, 'x');
         PutU32(b, b.size() - 13, 1);
       }},
      {"IEND missing", [](Bytes& b) { b.erase(b.end() - 12, b.end()); }},
      {"signature damaged", [](Bytes& b) { b[1] = 'Q'; }},
      {"garbage", [](Bytes& b) { std::fill(b.begin(), b.end(), std::uint8_t{0xA5}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = saved;
    c.damage(file);
    EXPECT_EQ(FindTextChunk(file, kKeyword), std::nullopt);
    EXPECT_TRUE(WithTextChunk(file, kKeyword, "x").empty());
  }
}

TEST(PngTextChunkTest, BytesAfterIendAreKept) {
  Bytes trailing = ReadSuiteFile("basn6a08.png");
  trailing.insert(trailing.end(), {'p', 'a', 'd', 0});
  const Bytes saved = WithTextChunk(trailing, kKeyword, "found");
  ASSERT_GE(saved.size(), 4u);
  EXPECT_EQ(Bytes(saved.end() - 4, saved.end()), Bytes({'p', 'a', 'd', 0}));
  EXPECT_EQ(FindTextChunk(saved, kKeyword), "found");
}

TEST(PngTextChunkTest, OnlyKeywordsPngAllowsAreWritten) {
  const Bytes original = ReadSuiteFile("basn6a08.png");
  const struct {
    std::string keyword;
    bool ok;
  } cases[] = {
      {"a", true},
      {"A b", true},
      {std::string(79, 'k'), true},
      {"caf\xE9 \xA1\xFF", true},  // printable Latin-1
      {"", false},
      {std::string(80, 'k'), false},
      {" lead", false},
      {"trail ", false},
      {"double  space", false},
      {"tab\there", false},
      {std::string("nul\0here", 8), false},
      {"del\x7F", false},
      {"c1\x85", false},
      {"nbsp\xA0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    const Bytes saved = WithTextChunk(original, c.keyword, "t");
    EXPECT_EQ(!saved.empty(), c.ok);
    EXPECT_EQ(FindTextChunk(saved, c.keyword),
              c.ok ? std::optional<std::string>("t") : std::nullopt);
  }
}

}  // namespace
}  // namespace luvek

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvek {

// The PNG file with one uncompressed iTXt chunk (no language tag, no translated keyword)
// holding the UTF-8 text under the keyword, placed directly before IEND. Any iTXt chunk
// already there under the same keyword is dropped, so saving again never adds a second
// one; bytes after IEND are kept as they are. Empty when the file is not the PNG
// signature followed by well-formed chunks up to an empty IEND, when the keyword is not
// 1 to 79 printable Latin-1 characters without leading, trailing or double spaces, or
// when the text is too long for a chunk.
std::vector<std::uint8_t> WithTextChunk(std::span<const std::uint8_t> png, std::string_view keyword,
                                        std::string_view utf8_text);

// The text of the first uncompressed, well-formed iTXt chunk with exactly this keyword
// and a right CRC. Nothing when there is none or when the chunks up to IEND are not
// well-formed; the bytes are never read beyond the end, whatever they hold.
std::optional<std::string> FindTextChunk(std::span<const std::uint8_t> png,
                                         std::string_view keyword);

}  // namespace luvek

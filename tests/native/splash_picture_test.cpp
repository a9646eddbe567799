// The splash picture is drawn by resources/make_pictures.py with the version of
// project() in CMakeLists.txt, and keeps that version in a text chunk. A version
// changed in CMakeLists.txt without the picture drawn again would ship a splash that
// shows the old one, while the About page and the file's version fields show the new.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "image/png_text_chunk.h"

namespace luvek {
namespace {

TEST(SplashPictureTest, ShowsTheVersionOfTheBuild) {
  std::ifstream file(LUVEK_SPLASH_PICTURE, std::ios::binary);
  ASSERT_TRUE(file) << LUVEK_SPLASH_PICTURE;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  EXPECT_EQ(FindTextChunk(bytes, "Luvek version"), std::optional<std::string>(LUVEK_SHORT_VERSION))
      << "draw the pictures again: /usr/bin/python3 resources/make_pictures.py";
}

}  // namespace
}  // namespace luvek

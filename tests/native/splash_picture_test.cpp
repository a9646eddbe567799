// The splash pictures, one for each language, are drawn by resources/make_pictures.py
// with the version of project() in CMakeLists.txt, and keep that version in a text
// chunk. A version changed in CMakeLists.txt without the pictures drawn again would ship
// a splash that shows the old one, while the About page and the file's version fields
// show the new.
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

TEST(SplashPictureTest, ShowsTheVersionOfTheBuildInEveryLanguage) {
  const std::string english = LUVEK_SPLASH_PICTURE;
  const std::string folder = english.substr(0, english.find_last_of('/') + 1);
  for (const char* name : {"splash.png", "splash_de.png", "splash_fr.png", "splash_es.png"}) {
    SCOPED_TRACE(name);
    std::ifstream file(folder + name, std::ios::binary);
    ASSERT_TRUE(file) << folder + name;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    EXPECT_EQ(FindTextChunk(bytes, "Luvek version"),
              std::optional<std::string>(LUVEK_SHORT_VERSION))
        << "draw the pictures again: /usr/bin/python3 resources/make_pictures.py";
  }
}

}  // namespace
}  // namespace luvek

// The program's decoder (file, structure check, WIC, expansion) against libpng's
// pixels for every file of the PNG suite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process_helpers.h"
#include "win/error.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/png_loading.h"

namespace luvek {
namespace {

std::vector<std::wstring> SuiteFiles(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  win::FindHandle search(FindFirstFileW((folder + L"\\*.png").c_str(), &found));
  if (!search) return names;
  do {
    names.push_back(found.cFileName);
  } while (FindNextFileW(search.Get(), &found));
  return names;
}

struct Reference {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bgra;
};

Reference ReadReference(const std::wstring& path) {
  const std::vector<std::uint8_t> bytes = win::ReadWholeFile(path, 1u << 24);
  Reference ref;
  if (bytes.size() < 8) return ref;
  auto u32 = [&](std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
  };
  ref.width = u32(0);
  ref.height = u32(4);
  ref.bgra.assign(bytes.begin() + 8, bytes.end());
  return ref;
}

// First differing pixel as text, or empty when all agree.
std::string FirstDifference(const PngImage& image, const Reference& ref) {
  if (image.Width() != int(ref.width) || image.Height() != int(ref.height)) return "size differs";
  if (ref.bgra.size() != std::size_t(ref.width) * ref.height * 4) return "reference is short";
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const std::uint8_t* want = &ref.bgra[(std::size_t(y) * ref.width + x) * 4];
      const std::uint8_t* colour = image.Scanline(y) + 3 * x;
      const std::uint8_t alpha = image.AlphaScanline(y)[x];
      if (colour[0] != want[0] || colour[1] != want[1] || colour[2] != want[2] ||
          alpha != want[3]) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return {};
}

TEST(PngDecodeTest, SuiteDecodesLikeLibpngAndCorruptFilesFail) {
  const std::wstring suite = test::WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR");
  const std::wstring reference = test::WindowsPathFromEnv(L"LUVEK_PNG_REFERENCE_DIR");
  ASSERT_FALSE(suite.empty()) << "LUVEK_PNGSUITE_DIR is not set";
  ASSERT_FALSE(reference.empty()) << "LUVEK_PNG_REFERENCE_DIR is not set";
  const std::vector<std::wstring> names = SuiteFiles(suite);
  ASSERT_GT(names.size(), 150u);

  int valid = 0, corrupt = 0;
  for (const std::wstring& name : names) {
    const std::string shown(name.begin(), name.end());
    if (name[0] == L'x') {
      ++corrupt;
      EXPECT_THROW(LoadPngFromFile(suite + L"\\" + name), std::exception) << shown;
      continue;
    }
    ++valid;
    try {
      const PngImage image = LoadPngFromFile(suite + L"\\" + name);
      const std::string difference = FirstDifference(
          image, ReadReference(reference + L"\\" + name.substr(0, name.size() - 4) + L".bgra"));
      EXPECT_EQ(difference, "") << shown;
    } catch (const std::exception& e) {
      const std::wstring message = win::DescribeException(e);
      ADD_FAILURE() << shown << " does not decode: " << std::string(message.begin(), message.end());
    }
  }
  EXPECT_GT(valid, 0);
  EXPECT_GT(corrupt, 0);
}

}  // namespace
}  // namespace luvek

// Theme files from the internet, at their worst: the PNG suite and thousands of files
// made from it go through the real loading paths (the saved theme at start-up, a
// choice in the theme list, the installer's signature test). Each shows its picture
// or the built-in theme; nothing crashes, hangs, raises an error box or keeps memory.
//
// LUVEK_LONG=1 runs ten times as many bit flips.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../common/png_bytes.h"
#include "overlay/overlay_win.h"
#include "settings/settings_store_win.h"
#include "support/in_process_program.h"
#include "support/process_helpers.h"
#include "support/resource_usage.h"
#include "themes/builtin_theme_win.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_installer_win.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/png_loading.h"

namespace luvek::test {
namespace {

// --- making PNG files -----------------------------------------------------------------

void AppendChunk(Bytes& file, const char* type, const Bytes& data) {
  const std::size_t at = file.size();
  file.resize(at + 12 + data.size());
  PutU32(file, at, static_cast<std::uint32_t>(data.size()));
  std::copy(type, type + 4, file.begin() + static_cast<std::ptrdiff_t>(at + 4));
  std::copy(data.begin(), data.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8));
  PutU32(file, at + 8 + data.size(), Crc(file.data() + at + 4, 4 + data.size()));
}

// Where each chunk of a sound file starts.
std::vector<std::size_t> ChunkStarts(const Bytes& file) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 8; at + 12 <= file.size(); at += 12 + GetU32(file, at))
    starts.push_back(at);
  return starts;
}

// The chunk around `at` gets the CRC its bytes now call for, so that a change reaches
// the decoder instead of stopping at the CRC check.
void FixCrcAround(Bytes& file, std::size_t at) {
  for (std::size_t start : ChunkStarts(file)) {
    const std::size_t length = GetU32(file, start);
    if (at < start || at >= start + 12 + length) continue;
    if (start + 12 + length <= file.size()) {
      PutU32(file, start + 8 + length, Crc(file.data() + start + 4, 4 + length));
    }
    return;
  }
}

// A zlib stream of `count` zero bytes in fixed Huffman codes: one literal, then
// matches of 258 at distance 1, 13 bits each, so a few megabytes inflate to gigabytes.
Bytes ZerosDeflated(std::uint64_t count) {
  Bytes out = {0x78, 0x01};
  std::uint32_t bits = 0;
  int used = 0;
  const auto put = [&](std::uint32_t value, int length) {  // least significant bit first
    bits |= value << used;
    used += length;
    while (used >= 8) {
      out.push_back(static_cast<std::uint8_t>(bits));
      bits >>= 8;
      used -= 8;
    }
  };
  const auto code = [&](std::uint32_t value, int length) {  // Huffman codes go high bit first
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((value >> i) & 1u) << (length - 1 - i);
    put(reversed, length);
  };
  put(1, 1);  // the final block
  put(1, 2);  // fixed codes
  std::uint64_t left = count;
  if (left > 0) {
    code(0x30, 8);  // literal 0
    --left;
  }
  for (; left >= 258; left -= 258) {
    code(0xC5, 8);  // length 258
    code(0, 5);     // distance 1
  }
  for (; left > 0; --left) code(0x30, 8);
  code(0, 7);  // end of block
  if (used > 0) out.push_back(static_cast<std::uint8_t>(bits));
  const std::uint32_t adler = (static_cast<std::uint32_t>(count % 65521) << 16) | 1u;
  out.insert(out.end(),
             {static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
              static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)});
  return out;
}

// A truecolour-with-alpha PNG whose image data inflates to `inflated` zero bytes.
Bytes ZeroPicture(std::uint32_t width, std::uint32_t height, std::uint64_t inflated) {
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header(13);
  PutU32(header, 0, width);
  PutU32(header, 4, height);
  header[8] = 8;
  header[9] = 6;
  AppendChunk(file, "IHDR", header);
  AppendChunk(file, "IDAT", ZerosDeflated(inflated));
  AppendChunk(file, "IEND", {});
  return file;
}

struct Sample {
  std::string name;
  Bytes bytes;
};

bool LongRun() {
  const char* value = std::getenv("LUVEK_LONG");
  return value && *value && std::string(value) != "0";
}

// The suite, then every file cut at each chunk boundary and inside each chunk's
// header, flipped bits with and without a matching CRC, and headers claiming sizes
// beyond any screen.
std::vector<Sample> MutatedSuite(const std::wstring& suite) {
  std::vector<Sample> samples;
  std::mt19937 random(20261214);
  const int flips = LongRun() ? 100 : 10;
  WIN32_FIND_DATAW found{};
  win::FindHandle search(FindFirstFileW((suite + L"\\*.png").c_str(), &found));
  if (!search) return samples;
  do {
    const std::wstring name = found.cFileName;
    const std::string narrow(name.begin(), name.end());
    const Bytes original = win::ReadWholeFile(suite + L"\\" + name, 1u << 20);
    samples.push_back({narrow, original});
    if (narrow[0] == 'x') continue;
    for (std::size_t start : ChunkStarts(original)) {
      for (std::size_t cut : {start, start + 4, start + 8}) {
        samples.push_back(
            {narrow + " cut at " + std::to_string(cut),
             Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(cut))});
      }
    }
    for (int i = 0; i < flips; ++i) {
      Bytes flipped = original;
      const std::size_t at = 8 + random() % (flipped.size() - 8);
      flipped[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
      const bool fix = i % 2 == 0;
      if (fix) FixCrcAround(flipped, at);
      samples.push_back(
          {narrow + " bit flipped at " + std::to_string(at) + (fix ? ", CRC fixed" : ""), flipped});
    }
    for (std::uint32_t side : {7681u, 65535u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      Bytes huge = original;
      PutU32(huge, 16, side);
      PutU32(huge, 20, side);
      FixCrcAround(huge, 16);
      samples.push_back({narrow + " claiming " + std::to_string(side) + " square", huge});
    }
  } while (FindNextFileW(search.Get(), &found));
  return samples;
}

bool SamePicture(const PngImage& a, const PngImage& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (!std::equal(a.Scanline(y), a.Scanline(y) + a.Width() * 3, b.Scanline(y)) ||
        !std::equal(a.AlphaScanline(y), a.AlphaScanline(y) + a.Width(), b.AlphaScanline(y))) {
      return false;
    }
  }
  return true;
}

// What the start shows for a saved theme: its file's picture, or the built-in one when
// the file is missing or does not decode.
PngImage PictureAtStart(const std::wstring& id) {
  try {
    if (std::optional<Theme> theme = LoadTheme(ThemesDir(), id)) return std::move(theme->picture);
  } catch (const std::exception&) {
  }
  return DefaultTheme().picture;
}

void WriteBytes(const std::wstring& path, const Bytes& bytes) {
  win::FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                   nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (!bytes.empty()) {
    WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
}

// --- the runs ---------------------------------------------------------------------------

class ThemeTortureTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    RemoveTree(ThemesDir());
    ASSERT_TRUE(win::ForceDirectories(ThemesDir()));
    LoadBuiltInTheme(built_in_);
    suite_ = WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR");
    ASSERT_FALSE(suite_.empty()) << "LUVEK_PNGSUITE_DIR must name the PNG suite";
  }
  void TearDown() override {
    RemoveTree(ThemesDir());
    ClearSettings();
  }
  static void ClearSettings() { RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey); }

  // One file through all three paths: each must give the file's own picture when it
  // decodes and the built-in one when it does not.
  void Check(const Sample& sample, InProcessProgram& window, int entry) {
    SCOPED_TRACE(sample.name);
    const std::wstring path = ThemesDir() + L"T.lvkt";
    WriteBytes(path, sample.bytes);

    PngImage own;
    bool decodes = true;
    try {
      own = LoadPngFromFile(path);
    } catch (const std::exception&) {
      decodes = false;
    }
    const PngImage& expected = decodes ? own : built_in_;

    EXPECT_TRUE(SamePicture(PictureAtStart(L"T"), expected)) << "start-up";

    window.Choose(0);
    window.Choose(entry);
    EXPECT_EQ(window.Overlay().Width(), expected.Width()) << "choice";
    EXPECT_EQ(window.Overlay().Height(), expected.Height()) << "choice";
    EXPECT_EQ(window.Settings().reminders[0].theme_id, decodes ? L"T" : L"Default") << "choice";

    const bool signature = sample.bytes.size() >= 8 &&
                           std::equal(sample.bytes.begin(), sample.bytes.begin() + 8,
                                      Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}.begin());
    EXPECT_EQ(HasPngSignature(path), signature) << "installer";
    ++checked_;
    if (decodes) ++shown_;
  }

  PngImage built_in_;
  std::wstring suite_;
  int checked_ = 0;
  int shown_ = 0;
};

TEST_F(ThemeTortureTest, MutatedSuiteShowsItsPictureOrTheBuiltInOne) {
  const std::vector<Sample> samples = MutatedSuite(suite_);
  ASSERT_GT(samples.size(), 1000u);
  WriteBytes(ThemesDir() + L"T.lvkt", {});
  ErrorBoxWatch boxes;
  InProcessProgram window;
  window.DropDown();
  const int entry = window.IndexOf(L"T");
  ASSERT_EQ(entry, 1);

  // The first files load the codecs and grow the heap once; the figures start after.
  for (std::size_t i = 0; i < 500; ++i) Check(samples[i], window, entry);
  checked_ = shown_ = 0;
  const ResourceUsage before = CurrentResourceUsage();
  std::uint64_t peak_kib = before.private_kib;
  for (const Sample& sample : samples) {
    Check(sample, window, entry);
    if (HasFailure()) break;
    peak_kib = std::max(peak_kib, CurrentResourceUsage().private_kib);
  }
  window.Choose(0);
  const ResourceUsage after = CurrentResourceUsage();
  std::printf("%d files: %d shown, %d fell back to the built-in theme\n", checked_, shown_,
              checked_ - shown_);
  std::printf("before: %s\nafter:  %s\npeak private memory: %llu KiB\n", Describe(before).c_str(),
              Describe(after).c_str(), static_cast<unsigned long long>(peak_kib));
  const std::wstring box_text = boxes.LastText();
  EXPECT_EQ(boxes.Count(), 0) << std::string(box_text.begin(), box_text.end());
  // Next-slot figures wobble as the order of the free list changes: read every 500
  // steps, the GDI figure moves between two values 12 apart and back, never further. A
  // leak in any of thousands of steps moves it by far more.
  const std::uint32_t slack = before.counted ? 0 : 16;
  EXPECT_LE(after.gdi, before.gdi + slack);
  EXPECT_LE(after.user, before.user + slack);
  EXPECT_LT(after.private_kib, before.private_kib + 2048);
  // Suite pictures are at most 91 pixels wide: nothing here needs more than a few MiB.
  EXPECT_LT(peak_kib, before.private_kib + 8192);
}

// Where memory goes on each way a load can end: 5,000 loads of one file each. A file
// that decodes, or that our checks refuse before the decoder sees it, holds nothing
// afterwards. A file that passes the checks but fails inside the platform's decoder is
// only reported: Wine 8.0's decoder keeps a few hundred bytes for each such failure,
// with every object of ours released.
TEST_F(ThemeTortureTest, LoadsHoldNoMemoryAfterwards) {
  const Bytes good = win::ReadWholeFile(suite_ + L"\\basn6a08.png", 1u << 20);
  Bytes bad_crc = good;
  bad_crc[60] ^= 1;
  Bytes bad_data = good;  // damaged compressed data behind a matching CRC
  std::size_t idat = 8;
  while (GetU32(bad_data, idat + 4) != 0x49444154u) idat += 12 + GetU32(bad_data, idat);
  const std::uint32_t length = GetU32(bad_data, idat);
  bad_data[idat + 8 + 2] ^= 0xFF;
  PutU32(bad_data, idat + 8 + length, Crc(bad_data.data() + idat + 4, 4 + length));
  const struct {
    const char* what;
    Bytes bytes;
    bool checked;  // false: only reported
  } cases[] = {
      {"a sound picture", good, true},
      {"a wrong CRC", bad_crc, true},
      {"a file cut short", Bytes(good.begin(), good.begin() + 60), true},
      {"damaged data the decoder finds", bad_data, false},
  };
  const std::wstring path = ThemesDir() + L"T.lvkt";
  for (const auto& c : cases) {
    WriteBytes(path, c.bytes);
    const auto load = [&] {
      try {
        LoadPngFromFile(path);
      } catch (const std::exception&) {
      }
    };
    for (int i = 0; i < 300; ++i) load();
    const ResourceUsage before = CurrentResourceUsage();
    for (int i = 0; i < 5000; ++i) load();
    const ResourceUsage after = CurrentResourceUsage();
    std::printf("%s: %s -> %s\n", c.what, Describe(before).c_str(), Describe(after).c_str());
    if (c.checked) EXPECT_LT(after.private_kib, before.private_kib + 256) << c.what;
  }
}

// Small files that claim or inflate to much: a header over the limit is refused before
// any large read, an 8K picture of nothing is shown, and data that inflates far beyond
// its picture is cut off where the picture ends.
TEST_F(ThemeTortureTest, DecompressionBombsStayWithinTheirPicture) {
  const struct {
    const char* what;
    Bytes bytes;
    bool shown;
  } samples[] = {
      {"8K of nothing", ZeroPicture(7680, 4320, 4320ull * (1 + 7680 * 4)), true},
      {"one pixel over the limit", ZeroPicture(7680, 4321, 4321ull * (1 + 7680 * 4)), false},
      {"a million pixels square", ZeroPicture(1000000, 1000000, 1u << 20), false},
      {"a pixel inflating to half a gigabyte", ZeroPicture(1, 1, 500ull << 20), true},
  };
  WriteBytes(ThemesDir() + L"T.lvkt", {});
  ErrorBoxWatch boxes;
  InProcessProgram window;
  window.DropDown();
  const ResourceUsage before = CurrentResourceUsage();
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.what);
    Check({sample.what, sample.bytes}, window, 1);
    EXPECT_EQ(window.Settings().reminders[0].theme_id, sample.shown ? L"T" : L"Default");
    window.Choose(0);
  }
  const ResourceUsage after = CurrentResourceUsage();
  std::printf("before: %s\nafter:  %s\n", Describe(before).c_str(), Describe(after).c_str());
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_LT(after.private_kib, before.private_kib + 4096);
}

// The folder changes under a running program: entries that are empty, folders, or
// gone by the time they are chosen, and a shown theme replaced by garbage.
TEST_F(ThemeTortureTest, FolderChangingUnderTheProgramLosesNothing) {
  const Bytes theme = win::ReadWholeFile(suite_ + L"\\basn6a08.png", 1u << 20);
  const std::wstring path = ThemesDir() + L"T.lvkt";
  WriteBytes(path, theme);
  ErrorBoxWatch boxes;
  InProcessProgram window;
  window.DropDown();
  ASSERT_EQ(window.IndexOf(L"T"), 1);
  window.Choose(1);
  ASSERT_EQ(window.Overlay().Width(), 32);

  // Removed while shown: the overlay keeps its own copy and keeps drawing.
  ASSERT_TRUE(DeleteFileW(path.c_str()));
  window.SetOpacity(100);
  window.SetOpacity(255);
  EXPECT_EQ(window.Overlay().Width(), 32);
  // Chosen again with no file behind it: nothing changes but the saved name.
  window.Choose(0);
  window.Choose(1);
  EXPECT_EQ(window.Overlay().Width(), 150);
  EXPECT_EQ(window.Settings().reminders[0].theme_id, L"T");

  // Replaced by something that is not a picture, then chosen: the built-in theme.
  WriteBytes(path, theme);
  window.Choose(1);
  EXPECT_EQ(window.Overlay().Width(), 32);
  WriteBytes(path, Bytes(theme.begin(), theme.begin() + 40));
  window.Choose(0);
  window.Choose(1);
  EXPECT_EQ(window.Overlay().Width(), 150);
  EXPECT_EQ(window.Settings().reminders[0].theme_id, L"Default");

  // An empty file and a folder with more than its directory bit are listed; neither
  // is a picture.
  WriteBytes(path, {});
  ASSERT_TRUE(CreateDirectoryW((ThemesDir() + L"Dir.lvkt").c_str(), nullptr));
  SetFileAttributesW((ThemesDir() + L"Dir.lvkt").c_str(),
                     FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
  window.DropDown();
  for (const wchar_t* id : {L"T", L"Dir"}) {
    const int entry = window.IndexOf(id);
    if (entry < 0) continue;  // a file system that cannot keep the hidden bit of a folder
    window.Choose(entry);
    EXPECT_EQ(window.Overlay().Width(), 150) << std::string(id, id + wcslen(id));
  }
  EXPECT_EQ(PictureAtStart(L"Dir").Width(), 150);
  EXPECT_FALSE(HasPngSignature(ThemesDir() + L"Dir.lvkt"));
  EXPECT_FALSE(HasPngSignature(path));
  EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace
}  // namespace luvek::test

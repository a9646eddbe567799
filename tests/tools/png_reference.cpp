// Decodes every valid PngSuite file with libpng and writes its pixels as
// <name>.bgra: uint32 width, uint32 height (little-endian), then rows of B,G,R,A
// bytes, not premultiplied. The transforms mirror what the program does with the
// platform decoder's output: 16-bit samples keep their high byte, grey becomes three
// equal colours, palette and tRNS give alpha, and gamma chunks are ignored.
//
// usage: png_reference SUITE_DIR OUT_DIR

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void OnError(png_structp png, png_const_charp message) {
  std::fprintf(stderr, "%s: libpng error: %s\n", static_cast<const char*>(png_get_error_ptr(png)),
               message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
  std::fprintf(stderr, "%s: libpng warning: %s\n", static_cast<const char*>(png_get_error_ptr(png)),
               message);
}

// libpng reports errors by longjmp back into this function, so nothing here may
// need a destructor: the pixels go into the caller's vector, and `file` and the libpng
// structs are set before setjmp and released on both paths.
bool Decode(std::FILE* file, const char* name, std::uint32_t* width, std::uint32_t* height,
            std::vector<std::uint8_t>* pixels) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(name), OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }

  png_init_io(png, file);
  png_read_info(png, info);
  const png_byte colour_type = png_get_color_type(png, info);
  const bool has_alpha =
      (colour_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if (!has_alpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  const std::size_t row_bytes = std::size_t{w} * 4;
  if (png_get_rowbytes(png, info) != row_bytes) png_error(png, "rows are not 4 bytes per pixel");

  // Reading every row once per pass fills an interlaced picture in place, without an
  // array of row pointers.
  pixels->assign(row_bytes * h, 0);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, pixels->data() + y * row_bytes, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  *width = w;
  *height = h;
  return true;
}

void PutU32(std::ofstream& out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                         static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  out.write(bytes, 4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SUITE_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const fs::path suite = argv[1];
  const fs::path out_dir = argv[2];
  std::error_code ec;
  fs::create_directories(out_dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", out_dir.c_str(), ec.message().c_str());
    return 1;
  }

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(suite, ec)) {
    const fs::path& path = entry.path();
    if (entry.is_regular_file() && path.extension() == ".png" &&
        path.filename().string()[0] != 'x') {
      files.push_back(path);
    }
  }
  if (ec || files.empty()) {
    std::fprintf(stderr, "no PNG files in %s\n", suite.c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());

  bool failed = false;
  for (const fs::path& path : files) {
    const std::string name = path.stem().string();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
      std::fprintf(stderr, "%s: cannot open\n", path.c_str());
      failed = true;
      continue;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
    const bool decoded = Decode(file, name.c_str(), &width, &height, &pixels);
    std::fclose(file);
    if (!decoded) {
      failed = true;
      continue;
    }

    const fs::path target = out_dir / (name + ".bgra");
    std::ofstream out(target, std::ios::binary);
    PutU32(out, width);
    PutU32(out, height);
    out.write(reinterpret_cast<const char*>(pixels.data()),
              static_cast<std::streamsize>(pixels.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "%s: cannot write\n", target.c_str());
      failed = true;
      continue;
    }
    std::printf("%s %ux%u\n", target.c_str(), width, height);
  }
  return failed ? 1 : 0;
}

#include "win/dimmed_icon.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace luvek::win {
namespace {

bool HasAlpha(const std::vector<std::uint8_t>& bgra) {
  for (std::size_t i = 3; i < bgra.size(); i += 4) {
    if (bgra[i] != 0) return true;
  }
  return false;
}

}  // namespace

IconHandle DimmedIcon(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return IconHandle();
  GdiObject colour(info.hbmColor);
  GdiObject mask(info.hbmMask);
  BITMAP bitmap{};
  if (!info.hbmColor || !GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap)) return IconHandle();
  const int width = bitmap.bmWidth;
  const int height = bitmap.bmHeight;
  BITMAPINFO format{};
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  // An icon without an alpha channel (all alpha 0) is opaque where its mask is black.
  std::vector<std::uint8_t> coverage(pixels.size());
  HDC screen = GetDC(nullptr);
  bool read =
      GetDIBits(screen, info.hbmColor, 0, height, pixels.data(), &format, DIB_RGB_COLORS) == height;
  const bool alpha = HasAlpha(pixels);
  if (read && !alpha) {
    read = GetDIBits(screen, info.hbmMask, 0, height, coverage.data(), &format, DIB_RGB_COLORS) ==
           height;
  }
  ReleaseDC(nullptr, screen);
  if (!read) return IconHandle();
  // Icon colours are not premultiplied: grey at the same place, two fifths as opaque.
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const int grey = (pixels[i] * 29 + pixels[i + 1] * 150 + pixels[i + 2] * 77) >> 8;
    const int a = alpha ? pixels[i + 3] : (coverage[i] ? 0 : 255);
    for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<std::uint8_t>(grey);
    pixels[i + 3] = static_cast<std::uint8_t>(a * 2 / 5);
  }
  void* bits = nullptr;
  GdiObject dimmed(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dimmed || !bits) return IconHandle();
  std::copy(pixels.begin(), pixels.end(), static_cast<std::uint8_t*>(bits));
  ICONINFO made{TRUE, 0, 0, info.hbmMask, static_cast<HBITMAP>(dimmed.Get())};
  return IconHandle(CreateIconIndirect(&made));
}

}  // namespace luvek::win

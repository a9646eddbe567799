#include "win/dib_section.h"

#include <string>

#include "win/error.h"
#include "win/texts.h"

namespace luvek::win {

DibSection::DibSection() : dc_(CreateCompatibleDC(nullptr)) {
  if (!dc_) ThrowSystemError(Text(IDS_CANNOT_CREATE_DC), GetLastError());
}

DibSection::~DibSection() { Release(); }

void DibSection::Release() {
  if (original_bitmap_) SelectObject(dc_.Get(), original_bitmap_);
  original_bitmap_ = nullptr;
  bitmap_.Reset();
  bits_ = nullptr;
  width_ = height_ = 0;
}

void DibSection::Reset(int width, int height) {
  Release();
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: row 0 is the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiObject bitmap(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) {
    ThrowSystemError(
        Text(IDS_CANNOT_CREATE_BITMAP, {std::to_wstring(width), std::to_wstring(height)}),
        GetLastError());
  }
  bitmap_ = std::move(bitmap);
  original_bitmap_ = SelectObject(dc_.Get(), bitmap_.Get());
  bits_ = static_cast<std::uint8_t*>(bits);
  width_ = width;
  height_ = height;
}

}  // namespace luvek::win

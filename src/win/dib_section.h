#pragma once

#include <windows.h>

#include <cstdint>

#include "win/handles.h"

namespace luvek::win {

// A top-down 32-bit device-independent bitmap, selected into its own memory DC so it
// can be handed to UpdateLayeredWindow. A 0 x 0 bitmap holds no pixels but still has
// its DC.
class DibSection {
 public:
  DibSection();
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;
  ~DibSection();

  // Replaces size and pixels; the new pixels are zero. Throws Error when the
  // bitmap cannot be allocated, leaving an empty bitmap.
  void Reset(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // 4 * Width() bytes, row 0 at the top.
  std::uint8_t* Row(int y) { return bits_ + static_cast<std::size_t>(y) * width_ * 4; }
  HDC Dc() const { return dc_.Get(); }

 private:
  void Release();

  MemoryDc dc_;
  GdiObject bitmap_;
  HGDIOBJ original_bitmap_ = nullptr;
  std::uint8_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace luvek::win

#pragma once

#include <cstdint>
#include <span>

#include "image/png_image.h"

namespace luvek::win {

// Decodes the first frame of an encoded picture held in memory with the Windows
// Imaging Component, keeping the decoder's own pixel layout so that expanding it
// stays in code we control (no gamma, 16-bit samples cut to their high byte).
// Throws Error when the data does not decode. COM must be initialised on the thread.
RawPixels DecodeWithWic(std::span<const std::uint8_t> encoded);

}  // namespace luvek::win

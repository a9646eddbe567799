#pragma once

#include <cstdint>
#include <vector>

namespace luvek::win {

// Encodes a picture of 32-bit pixels (blue, green, red, alpha; straight alpha; rows
// from the top, 4 * width bytes each) as a PNG file of colour type 6 with WIC's PNG
// encoder. Throws Error when the encoder fails. COM must be initialised on the thread.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& bgra);

}  // namespace luvek::win

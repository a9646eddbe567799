#pragma once

#include <cstddef>
#include <cstdint>

#include "base/geometry.h"

namespace luvek {

// Where a picture goes when it is scaled to fit a box, enlarged or reduced, keeping its
// aspect ratio and centred: one side fills the box, the other is rounded to the nearest
// pixel (at least one) and centred with the odd pixel of slack after it. An empty box
// or picture gives an empty rectangle.
Rect FitCentred(int box_width, int box_height, int picture_width, int picture_height);

// Resamples premultiplied 32-bit pixels (4 bytes each; all four bytes are filtered
// alike, so the channel order does not matter) from the source size to the target
// size. Each axis is handled on its own: a reduction averages the source pixels that
// each target pixel covers, weighted by the covered area, so fine detail turns into
// its mean instead of aliasing; an enlargement interpolates linearly between the two
// nearest source pixel centres, with the edge pixels held beyond the outer centres.
// Equal sizes copy the pixels unchanged. Filtering premultiplied values keeps
// transparent pixels from bleeding their (meaningless) colour into their neighbours,
// and every target pixel keeps colour <= alpha.
// Strides are in bytes; nothing happens when either size is empty.
void ScalePremultiplied(const std::uint8_t* source, int source_width, int source_height,
                        std::size_t source_stride, std::uint8_t* target, int target_width,
                        int target_height, std::size_t target_stride);

}  // namespace luvek

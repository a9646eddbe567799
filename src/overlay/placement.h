#pragma once

#include "base/geometry.h"

namespace luvek {

// Gap between the overlay's right edge and the right edge of the work area.
inline constexpr int kOverlayRightMargin = 20;
// Gap between the overlay's bottom edge and the bottom of the work area: none, the
// overlay rests on the edge, just above a taskbar at the bottom.
inline constexpr int kOverlayBottomMargin = 0;

// Top-left corner of the overlay at the bottom right. Only the work area's size
// enters, not its origin, so a taskbar at the left or top shifts the overlay
// inwards by the taskbar's size. Nothing is clamped: a picture larger than the
// work area gets a negative corner.
Point BottomRightPlacement(int work_width, int work_height, int width, int height);

// Top-left corner of a window centred in the work area (the halves of the slack are
// rounded towards zero). A window larger than the work area starts at the work area's
// top-left instead, so its top-left part stays on the screen.
Point CenteredInWorkArea(int wa_left, int wa_top, int wa_width, int wa_height, int width,
                         int height);

}  // namespace luvek

#pragma once

#include <string>

#include "base/geometry.h"
#include "overlay/placement.h"
#include "settings/settings.h"

namespace luvek {

// The track bar position for a stored opacity text: a decimal integer held within
// 50..255. A text that is no integer (empty, letters, out of 32-bit range) counts as
// the default, so a damaged value never keeps the overlay from showing; the next
// save then writes a valid number.
int OpacityFromText(const std::u16string& text);

// The opacity as stored: decimal digits, no leading zeros.
std::u16string OpacityToText(int opacity);

// The stored alignment: "cr" (exactly) is centre right, "user" where the user put it,
// anything else bottom right.
Alignment AlignmentFromText(const std::u16string& text);
std::u16string AlignmentToText(Alignment alignment);

// Overlay corner for an alignment within a work area; "where I put it" places it as
// bottom right (the caller places a remembered place itself). Centre right rounds
// each half to nearest, ties to even.
Point AlignedPlacement(Alignment alignment, int work_width, int work_height, int width, int height);

}  // namespace luvek

#pragma once

#include <string>

#include "base/geometry.h"

namespace luvek {

inline constexpr int kMinOpacity = 50;
inline constexpr int kMaxOpacity = 255;
inline constexpr int kDefaultOpacity = 255;

// The track bar position for a stored opacity text: a decimal integer held within
// 50..255. A text that is no integer (empty, letters, out of 32-bit range) counts as
// the default, so a damaged value never keeps the overlay from showing; the next
// save then writes a valid number.
int OpacityFromText(const std::u16string& text);

// The opacity as stored: decimal digits, no leading zeros.
std::u16string OpacityToText(int opacity);

// Overlay corner for the stored alignment: "cr" (exactly) is centre right, anything
// else bottom right. Centre right rounds each half to nearest, ties to even.
Point AlignedPlacement(const std::u16string& alignment, int work_width, int work_height,
                       int width, int height);

// The program's title as the tray tooltip shows it: the file name of the executable
// without its folder, cut at its first dot, every character after the first in lower
// case ("C:\Tools\LUVEK.EXE" gives "Luvek").
std::u16string ApplicationTitleFromPath(const std::u16string& executable_path);

}  // namespace luvek

#pragma once

#include <windows.h>

namespace luvek::win {

// The primary monitor's work area, as SPI_GETWORKAREA reports it.
RECT WorkArea();
int WorkAreaWidth();
int WorkAreaHeight();
// Width of the primary screen in pixels.
int ScreenWidth();

}  // namespace luvek::win

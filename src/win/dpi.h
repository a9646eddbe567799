#pragma once

#include <windows.h>

namespace luvek::win {

// Windows lay themselves out in units of 1/96 inch, scaled to the DPI of the monitor
// they are on. The functions that give per-monitor DPI exist from Windows 10 1607 on;
// before, every window has the system's DPI.
inline constexpr UINT kBaseDpi = 96;

UINT SystemDpi();
UINT WindowDpi(HWND window);
// A length in 96-DPI units at `dpi`, rounded to nearest.
int Scaled(int value, UINT dpi);
inline double ScaleOf(UINT dpi) { return static_cast<double>(dpi) / kBaseDpi; }
// The outer size of a window of this style whose client area is width x height at `dpi`.
SIZE OuterSize(int client_width, int client_height, DWORD style, DWORD ex_style, UINT dpi);

// Moves `window` to the top-left corner the system suggests with WM_DPICHANGED
// (`lparam`); the size is left to the window's own layout for the new DPI.
void MoveToSuggestedPlace(HWND window, LPARAM lparam);

}  // namespace luvek::win

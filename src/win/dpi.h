#pragma once

#include <windows.h>

namespace luvek::win {

// Windows lay themselves out in units of 1/96 inch, scaled to the DPI of the monitor
// they are on. The functions that give per-monitor DPI exist from Windows 10 1607 on;
// before, every window has the system's DPI.
inline constexpr UINT kBaseDpi = 96;
// WM_GETDPISCALEDSIZE, sent from Windows 10 1703 on; the headers name it only when built
// for that version, and the program still starts on Windows 7.
inline constexpr UINT kGetDpiScaledSizeMessage = 0x02E4;

UINT SystemDpi();
// The primary monitor's DPI now; the system's DPI is the primary monitor's at sign-in,
// and stays so after the user changes the scaling until the next sign-in.
UINT PrimaryMonitorDpi();
// A monitor's DPI now (Windows 8.1 and later); the system's where Windows cannot say.
UINT MonitorDpi(HMONITOR monitor);
UINT WindowDpi(HWND window);
// A system metric (SM_...) at `dpi`, in pixels. GetSystemMetrics alone answers at the
// system's DPI already, so it is scaled only from there.
int SystemMetricAtDpi(int metric, UINT dpi);
// The width of a check box's box at `dpi`, in pixels.
inline int CheckBoxWidth(UINT dpi) { return SystemMetricAtDpi(SM_CXMENUCHECK, dpi); }
// A length in 96-DPI units at `dpi`, rounded to nearest.
int Scaled(int value, UINT dpi);
inline double ScaleOf(UINT dpi) { return static_cast<double>(dpi) / kBaseDpi; }
// The outer size of a window of this style whose client area is width x height at `dpi`.
SIZE OuterSize(int client_width, int client_height, DWORD style, DWORD ex_style, UINT dpi);

// Moves `window` to the top-left corner the system suggests with WM_DPICHANGED
// (`lparam`) and gives it `size`, its own size for the new DPI, in one step. Where the
// window answered kGetDpiScaledSizeMessage (AnswerDpiScaledSize) the system's suggestion
// has that size already.
void MoveToSuggestedPlace(HWND window, LPARAM lparam, SIZE size);
// Answers kGetDpiScaledSizeMessage with the window's outer size at the new DPI, so that the
// system suggests exactly that size and not a linear scaling of the frame.
LRESULT AnswerDpiScaledSize(SIZE size, LPARAM lparam);

}  // namespace luvek::win

#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base/geometry.h"

namespace luvek::win {

// A Win32 rectangle as corner and size.
inline Rect RectOf(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The primary monitor's work area, as SPI_GETWORKAREA reports it.
RECT WorkArea();
int WorkAreaWidth();
int WorkAreaHeight();
// Width of the primary screen in pixels.
int ScreenWidth();

// A monitor's device name ("\\.\DISPLAY1") and its work area. For the primary monitor
// the work area is WorkArea()'s, which follows a taskbar that moves.
struct MonitorWorkArea {
  std::wstring device;
  RECT work{};
};
// The monitor with this device name, or the primary monitor when none has it (it was
// unplugged) or the name is empty.
MonitorWorkArea WorkAreaOfMonitor(const std::wstring& device);
// The monitor that holds most of the window.
MonitorWorkArea WorkAreaOfWindow(HWND window);
// The monitor that holds the mouse cursor, or the nearest one.
MonitorWorkArea WorkAreaUnderCursor();

// Every monitor, as the system lists them, with whether it is the primary one.
struct MonitorSummary {
  MonitorWorkArea area;
  bool primary = false;
};
std::vector<MonitorSummary> Monitors();

}  // namespace luvek::win

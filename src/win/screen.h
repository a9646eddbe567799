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
// The monitor that holds most of the window.
MonitorWorkArea WorkAreaOfWindow(HWND window);
// The monitor that holds the mouse cursor, or the nearest one.
MonitorWorkArea WorkAreaUnderCursor();

// What a monitor tells of itself beside the device name, which Windows renumbers after
// a restart, a dock or a driver update: its device interface path, which stays with the
// monitor, and its friendly name ("DELL U2720Q"); each empty where the system does not
// tell.
struct MonitorDescription {
  std::wstring path;
  std::wstring name;
};
// The monitor shown through each device name, from one look at the display
// configuration, in the order given.
std::vector<MonitorDescription> DescribeMonitors(const std::vector<std::wstring>& devices);

// Every monitor, as the system lists them, with whether it is the primary one and what
// it tells of itself.
struct MonitorSummary {
  MonitorWorkArea area;
  bool primary = false;
  MonitorDescription description;
};
std::vector<MonitorSummary> Monitors();

}  // namespace luvek::win

#pragma once

#include <windows.h>

#include <vector>

#include "overlay/monitor_identity.h"
#include "win/screen.h"

namespace luvek {

// The system's monitors as the pure choice of a monitor sees them, in the same order.
std::vector<MonitorInfo> MonitorInfosOf(const std::vector<win::MonitorSummary>& monitors);

// How a listed monitor is stored, to be found again.
MonitorIdentity IdentityOf(const win::MonitorSummary& monitor);

// The monitor that holds most of the window, with its identity.
struct MonitorOfWindow {
  win::MonitorWorkArea area;
  MonitorIdentity identity;
};
MonitorOfWindow MonitorOfWindowWithIdentity(HWND window);

// The work area of the monitor a remembered place names (see FindMonitor), or the
// primary monitor's when it is not connected.
RECT WorkAreaOfRememberedMonitor(const MonitorIdentity& monitor);

}  // namespace luvek

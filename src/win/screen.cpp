#include "win/screen.h"

namespace luvek::win {

RECT WorkArea() {
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return area;
}

int WorkAreaWidth() {
  const RECT area = WorkArea();
  return area.right - area.left;
}

int WorkAreaHeight() {
  const RECT area = WorkArea();
  return area.bottom - area.top;
}

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

namespace {

MonitorWorkArea AreaOf(HMONITOR monitor) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  MonitorWorkArea area;
  if (!monitor || !GetMonitorInfoW(monitor, &info) || (info.dwFlags & MONITORINFOF_PRIMARY)) {
    area.work = WorkArea();
    if (monitor && info.szDevice[0]) area.device = info.szDevice;
    return area;
  }
  area.device = info.szDevice;
  area.work = info.rcWork;
  return area;
}

}  // namespace

MonitorWorkArea WorkAreaOfMonitor(const std::wstring& device) {
  struct Search {
    const std::wstring* device;
    HMONITOR found;
  } search{&device, nullptr};
  if (!device.empty()) {
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM param) -> BOOL {
          auto* s = reinterpret_cast<Search*>(param);
          MONITORINFOEXW info{};
          info.cbSize = sizeof(info);
          if (!GetMonitorInfoW(monitor, &info) || *s->device != info.szDevice) return TRUE;
          s->found = monitor;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
  }
  if (!search.found) search.found = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  return AreaOf(search.found);
}

MonitorWorkArea WorkAreaOfWindow(HWND window) {
  return AreaOf(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
}

MonitorWorkArea WorkAreaUnderCursor() {
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return AreaOf(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
  return AreaOf(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST));
}

std::vector<MonitorSummary> Monitors() {
  std::vector<MonitorSummary> monitors;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM param) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        const bool primary = GetMonitorInfoW(monitor, &info) && (info.dwFlags & MONITORINFOF_PRIMARY);
        reinterpret_cast<std::vector<MonitorSummary>*>(param)->push_back({AreaOf(monitor), primary});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

}  // namespace luvek::win

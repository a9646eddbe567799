#include "win/screen.h"

#include <algorithm>
#include <utility>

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

// The display configuration's monitors: each active path's GDI device name, with the
// interface path and friendly name of the monitor at its end.
struct DescribedDevice {
  std::wstring device;
  MonitorDescription description;
};

std::vector<DISPLAYCONFIG_PATH_INFO> ActiveDisplayPaths() {
  std::vector<DISPLAYCONFIG_PATH_INFO> paths;
  std::vector<DISPLAYCONFIG_MODE_INFO> modes;
  // A monitor plugged in between the two calls makes the buffers too small: ask again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    UINT32 path_count = 0;
    UINT32 mode_count = 0;
    if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &path_count, &mode_count) !=
        ERROR_SUCCESS)
      break;
    paths.resize(path_count);
    modes.resize(mode_count);
    const LONG result = QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &path_count, paths.data(),
                                           &mode_count, modes.data(), nullptr);
    if (result == ERROR_SUCCESS) {
      paths.resize(path_count);
      return paths;
    }
    if (result != ERROR_INSUFFICIENT_BUFFER) break;
  }
  return {};
}

std::vector<DescribedDevice> DisplayConfiguration() {
  std::vector<DescribedDevice> described;
  for (const DISPLAYCONFIG_PATH_INFO& path : ActiveDisplayPaths()) {
    DISPLAYCONFIG_SOURCE_DEVICE_NAME source{};
    source.header = {DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME, sizeof(source),
                     path.sourceInfo.adapterId, path.sourceInfo.id};
    DISPLAYCONFIG_TARGET_DEVICE_NAME target{};
    target.header = {DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME, sizeof(target),
                     path.targetInfo.adapterId, path.targetInfo.id};
    if (DisplayConfigGetDeviceInfo(&source.header) != ERROR_SUCCESS ||
        DisplayConfigGetDeviceInfo(&target.header) != ERROR_SUCCESS) {
      continue;
    }
    described.push_back(
        {source.viewGdiDeviceName, {target.monitorDevicePath, target.monitorFriendlyDeviceName}});
  }
  return described;
}

// Where the display configuration does not tell (a remote session may not): the first
// active monitor on the device, which has an interface path but only a generic name.
std::wstring InterfacePathOf(const std::wstring& device) {
  DISPLAY_DEVICEW monitor{};
  monitor.cb = sizeof(monitor);
  for (DWORD index = 0;
       EnumDisplayDevicesW(device.c_str(), index, &monitor, EDD_GET_DEVICE_INTERFACE_NAME);
       ++index) {
    if (monitor.StateFlags & DISPLAY_DEVICE_ACTIVE) return monitor.DeviceID;
    monitor.cb = sizeof(monitor);
  }
  return {};
}

}  // namespace

std::vector<MonitorDescription> DescribeMonitors(const std::vector<std::wstring>& devices) {
  const std::vector<DescribedDevice> configuration = DisplayConfiguration();
  std::vector<MonitorDescription> descriptions;
  for (const std::wstring& device : devices) {
    // Of a device showing on several monitors (a copy of the desktop), the first.
    const auto known =
        std::find_if(configuration.begin(), configuration.end(), [&](const DescribedDevice& d) {
          return !device.empty() &&
                 CompareStringOrdinal(d.device.c_str(), -1, device.c_str(), -1, TRUE) == CSTR_EQUAL;
        });
    MonitorDescription description =
        known == configuration.end() ? MonitorDescription{} : known->description;
    if (description.path.empty() && !device.empty()) description.path = InterfacePathOf(device);
    descriptions.push_back(std::move(description));
  }
  return descriptions;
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
        const bool primary =
            GetMonitorInfoW(monitor, &info) && (info.dwFlags & MONITORINFOF_PRIMARY);
        reinterpret_cast<std::vector<MonitorSummary>*>(param)->push_back(
            {AreaOf(monitor), primary, {}});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  std::vector<std::wstring> devices;
  for (const MonitorSummary& monitor : monitors) devices.push_back(monitor.area.device);
  const std::vector<MonitorDescription> descriptions = DescribeMonitors(devices);
  for (std::size_t index = 0; index < monitors.size(); ++index)
    monitors[index].description = descriptions[index];
  return monitors;
}

}  // namespace luvek::win

#include "support/fake_monitors.h"

#include <cwchar>
#include <map>

#include "support/import_override.h"

extern "C" decltype(&EnumDisplayMonitors) __imp_EnumDisplayMonitors;
extern "C" decltype(&GetMonitorInfoW) __imp_GetMonitorInfoW;
extern "C" decltype(&MonitorFromWindow) __imp_MonitorFromWindow;
extern "C" decltype(&GetDisplayConfigBufferSizes) __imp_GetDisplayConfigBufferSizes;
extern "C" decltype(&QueryDisplayConfig) __imp_QueryDisplayConfig;
extern "C" decltype(&DisplayConfigGetDeviceInfo) __imp_DisplayConfigGetDeviceInfo;

namespace luvek::test {
namespace {

// The fakes' handles and their display adapter, which no real one has.
constexpr INT_PTR kFirstHandle = 0x5EC000;
constexpr LUID kFakeAdapter{0x5EC0, 0x5EC0};

std::vector<FakeMonitor> g_monitors;
std::map<HWND, std::size_t> g_windows;
decltype(&EnumDisplayMonitors) g_real_enum = nullptr;
decltype(&GetMonitorInfoW) g_real_info = nullptr;
decltype(&MonitorFromWindow) g_real_from_window = nullptr;
decltype(&GetDisplayConfigBufferSizes) g_real_sizes = nullptr;
decltype(&QueryDisplayConfig) g_real_query = nullptr;
decltype(&DisplayConfigGetDeviceInfo) g_real_device_info = nullptr;

HMONITOR HandleOf(std::size_t index) {
  return reinterpret_cast<HMONITOR>(kFirstHandle + static_cast<INT_PTR>(index));
}

const FakeMonitor* FakeOf(HMONITOR monitor) {
  const INT_PTR index = reinterpret_cast<INT_PTR>(monitor) - kFirstHandle;
  if (index < 0 || index >= static_cast<INT_PTR>(g_monitors.size())) return nullptr;
  return &g_monitors[static_cast<std::size_t>(index)];
}

BOOL WINAPI Enumerate(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data) {
  if (!g_real_enum(dc, clip, callback, data)) return FALSE;
  for (std::size_t i = 0; i < g_monitors.size(); ++i) {
    RECT bounds = g_monitors[i].bounds;
    if (!callback(HandleOf(i), nullptr, &bounds, data)) break;
  }
  return TRUE;
}

BOOL WINAPI Info(HMONITOR monitor, LPMONITORINFO info) {
  const FakeMonitor* fake = FakeOf(monitor);
  if (!fake) return g_real_info(monitor, info);
  info->rcMonitor = fake->bounds;
  info->rcWork = fake->work;
  info->dwFlags = 0;
  if (info->cbSize >= sizeof(MONITORINFOEXW)) {
    wcsncpy(reinterpret_cast<MONITORINFOEXW*>(info)->szDevice, fake->device.c_str(),
            CCHDEVICENAME - 1);
  }
  return TRUE;
}

HMONITOR WINAPI FromWindow(HWND window, DWORD flags) {
  const auto on = g_windows.find(window);
  return on == g_windows.end() ? g_real_from_window(window, flags) : HandleOf(on->second);
}

// Only fakes with a path are in the display configuration, after the real paths.
UINT32 ConfiguredFakes() {
  UINT32 count = 0;
  for (const FakeMonitor& monitor : g_monitors) count += !monitor.path.empty();
  return count;
}

LONG WINAPI Sizes(UINT32 flags, UINT32* paths, UINT32* modes) {
  const LONG result = g_real_sizes(flags, paths, modes);
  if (result == ERROR_SUCCESS) *paths += ConfiguredFakes();
  return result;
}

LONG WINAPI Query(UINT32 flags, UINT32* path_count, DISPLAYCONFIG_PATH_INFO* paths,
                  UINT32* mode_count, DISPLAYCONFIG_MODE_INFO* modes,
                  DISPLAYCONFIG_TOPOLOGY_ID* topology) {
  const UINT32 room = *path_count;
  const UINT32 fakes = ConfiguredFakes();
  if (room < fakes) return ERROR_INSUFFICIENT_BUFFER;
  *path_count = room - fakes;
  const LONG result = g_real_query(flags, path_count, paths, mode_count, modes, topology);
  if (result != ERROR_SUCCESS) return result;
  for (std::size_t i = 0; i < g_monitors.size(); ++i) {
    if (g_monitors[i].path.empty()) continue;
    DISPLAYCONFIG_PATH_INFO& path = paths[(*path_count)++];
    path = {};
    path.sourceInfo.adapterId = kFakeAdapter;
    path.sourceInfo.id = static_cast<UINT32>(i);
    path.targetInfo.adapterId = kFakeAdapter;
    path.targetInfo.id = static_cast<UINT32>(i);
    path.flags = DISPLAYCONFIG_PATH_ACTIVE;
  }
  return ERROR_SUCCESS;
}

LONG WINAPI DeviceInfo(DISPLAYCONFIG_DEVICE_INFO_HEADER* request) {
  const bool fake = request->adapterId.LowPart == kFakeAdapter.LowPart &&
                    request->adapterId.HighPart == kFakeAdapter.HighPart;
  if (!fake) return g_real_device_info(request);
  if (request->id >= g_monitors.size()) return ERROR_INVALID_PARAMETER;
  const FakeMonitor& monitor = g_monitors[request->id];
  if (request->type == DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME) {
    auto* source = reinterpret_cast<DISPLAYCONFIG_SOURCE_DEVICE_NAME*>(request);
    wcsncpy(source->viewGdiDeviceName, monitor.device.c_str(), CCHDEVICENAME - 1);
    return ERROR_SUCCESS;
  }
  if (request->type == DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME) {
    auto* target = reinterpret_cast<DISPLAYCONFIG_TARGET_DEVICE_NAME*>(request);
    wcsncpy(target->monitorFriendlyDeviceName, monitor.name.c_str(), 63);
    wcsncpy(target->monitorDevicePath, monitor.path.c_str(), 127);
    target->flags.friendlyNameFromEdid = 1;
    return ERROR_SUCCESS;
  }
  return ERROR_NOT_SUPPORTED;
}

}  // namespace

struct FakeMonitors::Overrides {
  ImportOverride<decltype(&EnumDisplayMonitors)> enumerate{__imp_EnumDisplayMonitors, &Enumerate};
  ImportOverride<decltype(&GetMonitorInfoW)> info{__imp_GetMonitorInfoW, &Info};
  ImportOverride<decltype(&MonitorFromWindow)> from_window{__imp_MonitorFromWindow, &FromWindow};
  ImportOverride<decltype(&GetDisplayConfigBufferSizes)> sizes{__imp_GetDisplayConfigBufferSizes,
                                                               &Sizes};
  ImportOverride<decltype(&QueryDisplayConfig)> query{__imp_QueryDisplayConfig, &Query};
  ImportOverride<decltype(&DisplayConfigGetDeviceInfo)> device_info{
      __imp_DisplayConfigGetDeviceInfo, &DeviceInfo};
};

FakeMonitors::FakeMonitors(std::vector<FakeMonitor> monitors)
    : overrides_(std::make_unique<Overrides>()) {
  g_monitors = std::move(monitors);
  g_windows.clear();
  g_real_enum = overrides_->enumerate.Real();
  g_real_info = overrides_->info.Real();
  g_real_from_window = overrides_->from_window.Real();
  g_real_sizes = overrides_->sizes.Real();
  g_real_query = overrides_->query.Real();
  g_real_device_info = overrides_->device_info.Real();
}

FakeMonitors::~FakeMonitors() {
  overrides_.reset();
  g_monitors.clear();
  g_windows.clear();
}

void FakeMonitors::PutWindowOn(HWND window, std::size_t index) { g_windows[window] = index; }

}  // namespace luvek::test

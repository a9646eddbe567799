#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace luvek::test {

// A monitor Wine does not have, as the system would describe it.
struct FakeMonitor {
  std::wstring device;  // "\\.\DISPLAY2"
  RECT bounds;
  RECT work;
  std::wstring
      path;  // its device interface path; empty: the display configuration does not list it
  std::wstring name;  // its friendly name
};

// Wine has one monitor. While this lives, the system also reports `monitors` right of
// it, through every call the program lists and describes monitors with: the monitor
// list (EnumDisplayMonitors, GetMonitorInfoW), the display configuration
// (GetDisplayConfigBufferSizes, QueryDisplayConfig, DisplayConfigGetDeviceInfo) and,
// for a window of `on_fake` windows, MonitorFromWindow. The real monitor is still
// listed first, with what Wine tells of it. One at a time.
class FakeMonitors {
 public:
  explicit FakeMonitors(std::vector<FakeMonitor> monitors);
  ~FakeMonitors();
  FakeMonitors(const FakeMonitors&) = delete;
  FakeMonitors& operator=(const FakeMonitors&) = delete;

  // The windows MonitorFromWindow puts on fake monitor `index`.
  void PutWindowOn(HWND window, std::size_t index);

 private:
  struct Overrides;
  std::unique_ptr<Overrides> overrides_;
};

}  // namespace luvek::test

#include "overlay/monitors_win.h"

#include <optional>

#include "win/text.h"

namespace luvek {

std::vector<MonitorInfo> MonitorInfosOf(const std::vector<win::MonitorSummary>& monitors) {
  std::vector<MonitorInfo> infos;
  for (const win::MonitorSummary& monitor : monitors) {
    infos.push_back({win::ToU16(monitor.area.device), win::RectOf(monitor.area.work),
                     monitor.primary, win::ToU16(monitor.description.path)});
  }
  return infos;
}

MonitorIdentity IdentityOf(const win::MonitorSummary& monitor) {
  return {win::ToU16(monitor.area.device), win::ToU16(monitor.description.path),
          win::ToU16(monitor.description.name)};
}

MonitorOfWindow MonitorOfWindowWithIdentity(HWND window) {
  MonitorOfWindow found{win::WorkAreaOfWindow(window), {}};
  const std::vector<win::MonitorDescription> described = win::DescribeMonitors({found.area.device});
  found.identity = IdentityOf({found.area, false, described.front()});
  return found;
}

RECT WorkAreaOfRememberedMonitor(const MonitorIdentity& monitor) {
  const std::vector<win::MonitorSummary> listed = win::Monitors();
  const std::vector<MonitorInfo> infos = MonitorInfosOf(listed);
  std::optional<std::size_t> index = FindMonitor(monitor, infos);
  if (!index) {
    for (std::size_t i = 0; i < listed.size() && !index; ++i) {
      if (listed[i].primary) index = i;
    }
  }
  return index ? listed[*index].area.work : win::WorkArea();
}

}  // namespace luvek

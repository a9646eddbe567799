#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"

namespace luvek {

// How a monitor is found again. Windows renumbers the GDI device name ("\\.\DISPLAY2")
// after a restart, a dock, a driver update or a cable moved to another port; the
// monitor's device interface path stays with the monitor. Values stored by earlier
// versions know the device name only.
struct MonitorIdentity {
  std::u16string device;  // for example u"\\\\.\\DISPLAY2"; empty for the primary monitor
  // For example u"\\\\?\\DISPLAY#DEL40F6#5&1a2b3c4d&0&UID4357#{e6f07b5f-...}"; empty
  // where the system did not tell it.
  std::u16string path;
  std::u16string name;  // what the user knows it by, for example u"DELL U2720Q"; may be empty
  bool operator==(const MonitorIdentity&) const = default;
};

// A monitor as the system lists it: its device name, its work area, whether it is the
// primary one and its device interface path (empty where the system did not tell it).
struct MonitorInfo {
  std::u16string device;
  Rect work;
  bool primary = false;
  std::u16string path;
};

// The index in `monitors` of the monitor `wanted` names, none when it is not connected.
// Its interface path first. Then, as a cable moved to another port changes the path
// but not the model in it, the one connected monitor of that model, if only one is.
// Last its device name, only where one of the two paths is unknown (a value of an
// earlier version, or a system that did not tell): a device name whose monitor has
// another path is another monitor now. Names and paths compare with ASCII letters
// folded.
std::optional<std::size_t> FindMonitor(const MonitorIdentity& wanted,
                                       const std::vector<MonitorInfo>& monitors);

inline constexpr std::size_t kMaxMonitorDeviceLength = 64;
inline constexpr std::size_t kMaxMonitorPathLength = 260;
inline constexpr std::size_t kMaxMonitorNameLength = 64;

// The stored form: "<device>;<path>;<name>", the device 1 to 64 units without ";", the
// path starting "\\?\", up to 260 units without ";", the name up to 64 (it may hold
// ";"), none of them with control characters. Without a storable path it is the device
// name alone, as earlier versions wrote it (a name that cannot be stored is left out).
// Reading takes a text of any other shape whole as a device name, so that every value
// an earlier version wrote reads as before.
std::u16string MonitorIdentityToText(const MonitorIdentity& monitor);
MonitorIdentity MonitorIdentityFromText(std::u16string_view text);

}  // namespace luvek

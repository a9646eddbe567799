#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace luvek {

// Which monitor a reminder shows on: the primary one, the one under the cursor when it
// shows, or one named by its device.
enum class MonitorKind { kPrimary, kUnderCursor, kNamed };

struct MonitorChoice {
  MonitorKind kind = MonitorKind::kPrimary;
  std::u16string device;  // for kNamed, for example u"\\\\.\\DISPLAY2"; empty otherwise
  bool operator==(const MonitorChoice&) const = default;
};

// A monitor as the system lists it: its device name, its work area and whether it is
// the primary one.
struct MonitorInfo {
  std::u16string device;
  Rect work;
  bool primary = false;
};

// The index in `monitors` of the monitor to show on, none for an empty list. A named
// monitor that is gone gives the primary one, so the reminder goes back once the monitor
// returns; device names compare with ASCII letters folded. Under the cursor: the first
// work area holding the cursor, else the nearest one (a cursor on a taskbar lies outside
// every work area). The primary one is the one flagged so, or the first when none is.
std::optional<std::size_t> ChooseMonitor(const MonitorChoice& choice,
                                         const std::vector<MonitorInfo>& monitors, Point cursor);

inline constexpr std::size_t kMaxMonitorDeviceLength = 64;

// The stored form: "primary", "cursor" or "device;<name>", the name 1 to 64 units
// without control characters. Anything else reads as none; the caller then keeps the
// primary monitor. A named choice whose name could not be read back is written as
// "primary", which is what reading it would give.
std::u16string MonitorChoiceToText(const MonitorChoice& choice);
std::optional<MonitorChoice> MonitorChoiceFromText(const std::u16string& text);

}  // namespace luvek

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "overlay/monitor_identity.h"

namespace luvek {

// Which monitor a reminder shows on: the primary one, the one under the cursor when it
// shows, or one named by its identity.
enum class MonitorKind { kPrimary, kUnderCursor, kNamed };

struct MonitorChoice {
  MonitorKind kind = MonitorKind::kPrimary;
  MonitorIdentity monitor;  // for kNamed; empty otherwise
  bool operator==(const MonitorChoice&) const = default;
};

// The index in `monitors` of the monitor to show on, none for an empty list. A named
// monitor (see FindMonitor) that is not connected gives the primary one, so the
// reminder goes back once the monitor returns. Under the cursor: the first work area
// holding the cursor, else the nearest one (a cursor on a taskbar lies outside every
// work area). The primary one is the one flagged so, or the first when none is.
std::optional<std::size_t> ChooseMonitor(const MonitorChoice& choice,
                                         const std::vector<MonitorInfo>& monitors, Point cursor);

// The stored form: "primary", "cursor" or "device;<monitor>" (see MonitorIdentityToText),
// where a monitor stored by device name alone is 1 to 64 units without control
// characters, as earlier versions wrote it. Anything else reads as none; the caller
// then keeps the primary monitor. A named choice whose device name could not be read
// back is written as "primary", which is what reading it would give.
std::u16string MonitorChoiceToText(const MonitorChoice& choice);
std::optional<MonitorChoice> MonitorChoiceFromText(const std::u16string& text);

}  // namespace luvek

#pragma once

#include <windows.h>

#include <vector>

#include "base/covering_window.h"

namespace luvek::win {

// What the system tells of `window` for the choice of going back above it: its class,
// its styles, whether its thread is tracking a menu, whether DWM keeps it cloaked.
WindowFacts FactsOf(HWND window);

// What lies above `windows` in the z-order and overlaps one of them, other than
// themselves: a transient popup over one of them (whatever else covers them), an
// ordinary window, or nothing seen. Only an ordinary window is worth bringing them to
// the front for: the popup would end up under them.
Cover CoverOver(const std::vector<HWND>& windows);

// The lowest transient popup in the z-order (a menu, a tooltip, a flyout) that is shown
// over `bounds`, other than `self`; null when none is. A window of ours put just below
// it stays under every popup there.
HWND LowestTransientPopupOver(const RECT& bounds, HWND self);

}  // namespace luvek::win

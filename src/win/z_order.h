#pragma once

#include <windows.h>

#include <vector>

namespace luvek::win {

// Whether a visible top-level window that is none of `windows` lies above one of them
// in the z-order and overlaps it: only then does bringing them to the front change what
// the user sees.
bool AnyCoveredByAnotherWindow(const std::vector<HWND>& windows);

}  // namespace luvek::win

#pragma once

#include <windows.h>

#include "overlay/placement.h"

namespace luvek {

// Moves `window`, at its present size, to the centre of `work_area`, wholly inside it;
// its place in the z-order is left as it is.
inline void CentreInWorkArea(HWND window, const RECT& work_area) {
  RECT outer{};
  GetWindowRect(window, &outer);
  const Point corner = CenteredInWorkArea(work_area.left, work_area.top, work_area.right - work_area.left,
                                          work_area.bottom - work_area.top, outer.right - outer.left,
                                          outer.bottom - outer.top);
  SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace luvek

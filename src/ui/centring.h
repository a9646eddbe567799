#pragma once

#include <windows.h>

#include "overlay/placement.h"

namespace luvek {

// Moves `window` to the centre of `work_area`, wholly inside it, at the outer size
// `outer`; its place in the z-order is left as it is.
inline void CentreInWorkArea(HWND window, const RECT& work_area, SIZE outer) {
  const Point corner =
      CenteredInWorkArea(work_area.left, work_area.top, work_area.right - work_area.left,
                         work_area.bottom - work_area.top, outer.cx, outer.cy);
  SetWindowPos(window, nullptr, corner.x, corner.y, outer.cx, outer.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The same at the window's present size.
inline void CentreInWorkArea(HWND window, const RECT& work_area) {
  RECT outer{};
  GetWindowRect(window, &outer);
  CentreInWorkArea(window, work_area, SIZE{outer.right - outer.left, outer.bottom - outer.top});
}

}  // namespace luvek

#include "win/z_order.h"

#include <algorithm>

namespace luvek::win {

// From the top down, keeping the places of the other windows met so far, until each of
// `windows` has been met; topmost windows come first, so the walk is short.
bool AnyCoveredByAnotherWindow(const std::vector<HWND>& windows) {
  std::vector<RECT> above;
  std::size_t met = 0;
  for (HWND window = GetTopWindow(nullptr); window && met < windows.size();
       window = GetWindow(window, GW_HWNDNEXT)) {
    if (!IsWindowVisible(window)) continue;
    RECT bounds{};
    if (!GetWindowRect(window, &bounds)) continue;
    if (std::find(windows.begin(), windows.end(), window) == windows.end()) {
      above.push_back(bounds);
      continue;
    }
    ++met;
    for (const RECT& other : above) {
      RECT overlap{};
      if (IntersectRect(&overlap, &other, &bounds)) return true;
    }
  }
  return false;
}

}  // namespace luvek::win

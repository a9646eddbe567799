#include "win/z_order.h"

#include <dwmapi.h>

#include <algorithm>

namespace luvek::win {
namespace {

constexpr DWORD kMenuModes = GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE;

bool ThreadInMenuMode(HWND window) {
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return thread && GetGUIThreadInfo(thread, &info) && (info.flags & kMenuModes) != 0;
}

// Before Windows 8 nothing is cloaked and the attribute is refused.
bool Cloaked(HWND window) {
  DWORD cloaked = 0;
  return SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof(cloaked))) &&
         cloaked != 0;
}

bool Overlap(const RECT& a, const RECT& b) {
  RECT overlap{};
  return IntersectRect(&overlap, &a, &b) != FALSE;
}

bool OverlapsAny(const RECT& bounds, const std::vector<RECT>& ours) {
  return std::any_of(ours.begin(), ours.end(),
                     [&](const RECT& one) { return Overlap(bounds, one); });
}

}  // namespace

WindowFacts FactsOf(HWND window) {
  WindowFacts facts;
  wchar_t name[256] = {};
  const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
  facts.class_name.assign(reinterpret_cast<const char16_t*>(name),
                          static_cast<std::size_t>(std::max(length, 0)));
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  const LONG ex_style = GetWindowLongW(window, GWL_EXSTYLE);
  facts.popup = (style & WS_POPUP) != 0;
  facts.tool_window = (ex_style & WS_EX_TOOLWINDOW) != 0;
  facts.no_activate = (ex_style & WS_EX_NOACTIVATE) != 0;
  facts.thread_in_menu_mode = ThreadInMenuMode(window);
  facts.cloaked = Cloaked(window);
  return facts;
}

// From the top down, keeping what covers the windows met so far, until each of `windows`
// has been met; topmost windows come first, so the walk is short. Only the windows that
// overlap one of ours are asked what they are.
Cover CoverOver(const std::vector<HWND>& windows) {
  std::vector<RECT> ours;
  for (HWND window : windows) {
    RECT bounds{};
    if (GetWindowRect(window, &bounds)) ours.push_back(bounds);
  }
  struct Above {
    RECT bounds;
    Cover cover;
  };
  std::vector<Above> above;
  Cover cover = Cover::kNothing;
  std::size_t met = 0;
  for (HWND window = GetTopWindow(nullptr); window && met < windows.size();
       window = GetWindow(window, GW_HWNDNEXT)) {
    if (!IsWindowVisible(window)) continue;
    RECT bounds{};
    if (!GetWindowRect(window, &bounds)) continue;
    if (std::find(windows.begin(), windows.end(), window) == windows.end()) {
      if (OverlapsAny(bounds, ours)) above.push_back({bounds, CoverOf(FactsOf(window))});
      continue;
    }
    ++met;
    for (const Above& other : above) {
      if (Overlap(other.bounds, bounds)) cover = Combined(cover, other.cover);
    }
    if (cover == Cover::kTransientPopup) break;  // nothing outweighs it
  }
  return cover;
}

HWND LowestTransientPopupOver(const RECT& bounds, HWND self) {
  HWND lowest = nullptr;
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
    if (window == self || !IsWindowVisible(window)) continue;
    RECT other{};
    if (!GetWindowRect(window, &other) || !Overlap(other, bounds)) continue;
    if (CoverOf(FactsOf(window)) == Cover::kTransientPopup) lowest = window;
  }
  return lowest;
}

}  // namespace luvek::win

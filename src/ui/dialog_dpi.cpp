#include "ui/dialog_dpi.h"

#include "ui/centring.h"
#include "win/application.h"
#include "win/dpi.h"

namespace luvek {

void FinishDialogWindow(HWND window, UINT laid_out_dpi, const RelayoutForDpi& relayout) {
  win::Application::Current()->AddDialogWindow(window);
  if (const UINT dpi = win::WindowDpi(window); dpi != laid_out_dpi) {
    const SIZE outer = relayout(dpi);
    SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CentreForWorkArea(HWND window, const RECT& work_area, UINT laid_out_dpi,
                       const RelayoutForDpi& relayout) {
  const POINT middle{(work_area.left + work_area.right) / 2,
                     (work_area.top + work_area.bottom) / 2};
  const UINT dpi = win::MonitorDpi(MonitorFromPoint(middle, MONITOR_DEFAULTTONEAREST));
  if (dpi == laid_out_dpi) {
    CentreInWorkArea(window, work_area);
  } else {
    CentreInWorkArea(window, work_area, relayout(dpi));
  }
}

void FollowDpiChange(HWND window, WPARAM wparam, LPARAM lparam, const RelayoutForDpi& relayout) {
  const UINT dpi = HIWORD(wparam);
  win::MoveToSuggestedPlace(window, lparam, relayout(dpi));
}

}  // namespace luvek

#pragma once

#include <windows.h>

#include <functional>

namespace luvek {

// Lays a window of ours out for a DPI (its controls and font) and returns the outer size
// it then needs.
using RelayoutForDpi = std::function<SIZE(UINT dpi)>;

// The last step of making a dialog-like window: the dialog keys reach its controls, and
// a window made on a monitor of another DPI than `laid_out_dpi` is laid out and sized
// for that monitor's.
void FinishDialogWindow(HWND window, UINT laid_out_dpi, const RelayoutForDpi& relayout);

// Centres `window` in `work_area` at the size it has on that work area's monitor. Moved
// onto a monitor of another DPI, the system would resize it with WM_DPICHANGED from the
// corner it was put at, off the centre; laid out for that DPI first, it keeps the size
// and the place it was given.
void CentreForWorkArea(HWND window, const RECT& work_area, UINT laid_out_dpi,
                       const RelayoutForDpi& relayout);

// WM_DPICHANGED: laid out first, then moved and sized in one step, since a window left
// at its old size at the new place could sit mostly on the old monitor and change again.
void FollowDpiChange(HWND window, WPARAM wparam, LPARAM lparam, const RelayoutForDpi& relayout);

}  // namespace luvek

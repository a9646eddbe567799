#pragma once

#include <windows.h>

#include "win/window.h"

namespace luvek::win {

// One page of a tab control: a plain child of the tab control over its display area
// that holds the page's controls, so that they sit on one even background and show
// and hide together. The notifications of its controls, their questions of colour and
// their WM_DRAWITEM go on to the form that holds the tab control, which handles them
// as if the controls were its own; its background is the form's answer to WM_CTLCOLORDLG.
class TabSheet : public Window {
 public:
  TabSheet() = default;
  void Create(HWND tab_control, const RECT& area);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
};

}  // namespace luvek::win

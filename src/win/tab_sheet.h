#pragma once

#include <windows.h>

#include "win/window.h"

namespace luvek::win {

// One page of a tab control: a plain child window over the tab's display area that
// holds the page's controls, so that they sit on one even background and show and
// hide together. The notifications of its controls go on to the form that owns the
// tab control, which handles them as if the controls were its own.
class TabSheet : public Window {
 public:
  TabSheet() = default;
  void Create(HWND form, const RECT& area);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
};

}  // namespace luvek::win

#include "win/tab_sheet.h"

namespace luvek::win {

void TabSheet::Create(HWND tab_control, const RECT& area) {
  static const WindowClass window_class(L"LuvekTabSheet", &Window::Procedure);
  WindowParams params;
  params.class_name = window_class.Name();
  params.style = WS_CHILD | WS_CLIPSIBLINGS;
  // Lets the dialog keys move into the page's controls.
  params.ex_style = WS_EX_CONTROLPARENT;
  params.x = area.left;
  params.y = area.top;
  params.width = area.right - area.left;
  params.height = area.bottom - area.top;
  params.owner = tab_control;
  CreateHandle(params);
}

LRESULT TabSheet::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return SendMessageW(GetAncestor(Handle(), GA_ROOT), message, wparam, lparam);
    case WM_ERASEBKGND: {
      // The page's ground is the form's: its answer for a dialog's background.
      const auto brush =
          reinterpret_cast<HBRUSH>(SendMessageW(GetAncestor(Handle(), GA_ROOT), WM_CTLCOLORDLG,
                                                wparam, reinterpret_cast<LPARAM>(Handle())));
      if (!brush) break;
      RECT area{};
      GetClientRect(Handle(), &area);
      FillRect(reinterpret_cast<HDC>(wparam), &area, brush);
      return 1;
    }
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace luvek::win

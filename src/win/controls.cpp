#include "win/controls.h"

#include "win/error.h"

namespace luvek::win {

HWND CreateControl(HWND parent, const ControlSpec& spec, HFONT font, int dx, int dy) {
  HWND control = CreateWindowExW(0, spec.window_class, spec.text, WS_CHILD | WS_VISIBLE | spec.style,
                                 spec.x + dx, spec.y + dy, spec.width, spec.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)),
                                 GetModuleHandleW(nullptr), nullptr);
  if (!control) ThrowSystemError(L"Cannot create a control", GetLastError());
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

GdiObject CreateFormFont() {
  return GdiObject(CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, L"Tahoma"));
}

bool IsChecked(HWND check_box) {
  return SendMessageW(check_box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND check_box, bool checked) {
  SendMessageW(check_box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace luvek::win

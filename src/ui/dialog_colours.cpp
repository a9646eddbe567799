#include "ui/dialog_colours.h"

#include <commctrl.h>

#include <cwchar>

namespace luvek {
namespace {

bool IsBox(HWND control) {
  wchar_t name[32] = {};
  GetClassNameW(control, name, 32);
  if (std::wcscmp(name, WC_BUTTONW) != 0) return false;
  const LONG kind = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  return kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX || kind == BS_AUTORADIOBUTTON || kind == BS_RADIOBUTTON;
}

BOOL CALLBACK FollowForBox(HWND control, LPARAM scheme) {
  if (IsBox(control)) win::FollowScheme(control, static_cast<win::ColourScheme>(scheme));
  return TRUE;
}

}  // namespace

void ShowInColourScheme(HWND window, win::ColourScheme scheme) {
  win::ApplyTitleBar(window, scheme);
  EnumChildWindows(window, &FollowForBox, static_cast<LPARAM>(scheme));
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

}  // namespace luvek

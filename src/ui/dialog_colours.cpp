#include "ui/dialog_colours.h"

#include <commctrl.h>

#include <cwchar>

#include "win/scheme_drawing.h"

namespace luvek {
namespace {

bool HasClass(HWND control, const wchar_t* class_name) {
  wchar_t name[32] = {};
  GetClassNameW(control, name, 32);
  return std::wcscmp(name, class_name) == 0;
}

bool IsBox(HWND control) {
  if (!HasClass(control, WC_BUTTONW)) return false;
  const LONG kind = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  return kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX || kind == BS_AUTORADIOBUTTON ||
         kind == BS_RADIOBUTTON;
}

BOOL CALLBACK FollowForBox(HWND control, LPARAM scheme) {
  if (IsBox(control)) win::FollowScheme(control, static_cast<win::ColourScheme>(scheme));
  return TRUE;
}

BOOL CALLBACK DrawInColours(HWND control, LPARAM data) {
  const auto& colours = *reinterpret_cast<const win::SchemeColours*>(data);
  const bool dark = colours.Scheme() == win::ColourScheme::kDark;
  if (HasClass(control, WC_BUTTONW)) win::DrawPushButtonInWindow(control, dark);
  if (HasClass(control, WC_TABCONTROLW))
    win::PaintTabsInColours(control, dark ? &colours : nullptr);
  return TRUE;
}

}  // namespace

void ShowInColourScheme(HWND window, const win::SchemeColours& colours) {
  EnumChildWindows(window, &DrawInColours, reinterpret_cast<LPARAM>(&colours));
  ShowInColourScheme(window, colours.Scheme());
}

bool AnswerDrawItem(const DRAWITEMSTRUCT& item, const win::SchemeColours& colours) {
  if (item.CtlType != ODT_BUTTON || !win::IsPushButtonDrawnByWindow(item.hwndItem)) return false;
  win::DrawPushButton(item, colours);
  return true;
}

void ShowInColourScheme(HWND window, win::ColourScheme scheme) {
  win::ApplyTitleBar(window, scheme);
  EnumChildWindows(window, &FollowForBox, static_cast<LPARAM>(scheme));
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

}  // namespace luvek

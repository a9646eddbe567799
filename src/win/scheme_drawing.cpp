#include "win/scheme_drawing.h"

#include <commctrl.h>

#include <string>

#include "win/controls.h"

namespace luvek::win {
namespace {

// The kind of push button a button given to the window was (plus one, so that a
// property is never empty), and whether the pointer is over it.
constexpr wchar_t kPushKindProperty[] = L"LuvekPushKind";
constexpr wchar_t kHotProperty[] = L"LuvekHot";
constexpr UINT_PTR kHotTrackingId = 1;
constexpr UINT_PTR kTabPaintingId = 2;

bool IsPushKind(LONG kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }

LONG PushKind(HWND button) {
  return static_cast<LONG>(reinterpret_cast<INT_PTR>(GetPropW(button, kPushKindProperty))) - 1;
}

// The pointer's coming and going, which a button drawn by its window is not told of
// otherwise; and a change of kind the dialog keys make (the default button moving with
// the focus) is kept as the kind to draw, not as the button's own.
LRESULT CALLBACK TrackPointer(HWND control, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                              DWORD_PTR) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!GetPropW(control, kHotProperty)) {
        SetPropW(control, kHotProperty, reinterpret_cast<HANDLE>(1));
        TRACKMOUSEEVENT leave{sizeof(leave), TME_LEAVE, control, 0};
        TrackMouseEvent(&leave);
        InvalidateRect(control, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      RemovePropW(control, kHotProperty);
      InvalidateRect(control, nullptr, FALSE);
      break;
    case BM_SETSTYLE:
      if (IsPushKind(static_cast<LONG>(wparam & BS_TYPEMASK))) {
        SetPropW(control, kPushKindProperty,
                 reinterpret_cast<HANDLE>(static_cast<INT_PTR>((wparam & BS_TYPEMASK) + 1)));
        wparam = (wparam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW;
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(control, &TrackPointer, kHotTrackingId);
      RemovePropW(control, kHotProperty);
      RemovePropW(control, kPushKindProperty);
      break;
  }
  return DefSubclassProc(control, message, wparam, lparam);
}

void SetKind(HWND button, LONG kind) {
  const LONG style = GetWindowLongW(button, GWL_STYLE);
  SetWindowLongW(button, GWL_STYLE, (style & ~BS_TYPEMASK) | kind);
  InvalidateRect(button, nullptr, TRUE);
}

void Frame(HDC dc, const RECT& rect, COLORREF colour) {
  GdiObject brush(CreateSolidBrush(colour));
  FrameRect(dc, &rect, static_cast<HBRUSH>(brush.Get()));
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  GdiObject brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, static_cast<HBRUSH>(brush.Get()));
}

// Text in the control's own font, with its & mnemonic underlined unless the keyboard
// cues are hidden.
void DrawCaption(HDC dc, HWND control, const std::wstring& text, RECT rect, COLORREF colour,
                 bool hide_prefix) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  const HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | (hide_prefix ? DT_HIDEPREFIX : 0));
  if (previous) SelectObject(dc, previous);
}

// DrawFocusRect inverts the dots it draws, so they show on any face.
void DrawFocus(HDC dc, RECT rect) {
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  DrawFocusRect(dc, &rect);
}

}  // namespace

void DrawPushButtonInWindow(HWND button, bool own) {
  const LONG kind = GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
  if (own && IsPushKind(kind)) {
    SetPropW(button, kPushKindProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kind + 1)));
    SetWindowSubclass(button, &TrackPointer, kHotTrackingId, 0);
    SetKind(button, BS_OWNERDRAW);
  } else if (!own && IsPushButtonDrawnByWindow(button)) {
    const LONG was = PushKind(button);
    RemoveWindowSubclass(button, &TrackPointer, kHotTrackingId);
    RemovePropW(button, kPushKindProperty);
    RemovePropW(button, kHotProperty);
    SetKind(button, was);
  }
}

bool IsPushButtonDrawnByWindow(HWND button) {
  return (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW &&
         IsPushKind(PushKind(button));
}

void DrawPushButton(const DRAWITEMSTRUCT& item, const SchemeColours& colours) {
  const ControlColours& c = colours.Controls();
  const bool pressed = item.itemState & ODS_SELECTED;
  const bool disabled = item.itemState & ODS_DISABLED;
  const bool hot = !disabled && GetPropW(item.hwndItem, kHotProperty);
  const bool is_default = !disabled && PushKind(item.hwndItem) == BS_DEFPUSHBUTTON;
  RECT rect = item.rcItem;
  Fill(item.hDC, rect, pressed ? c.button_pressed : hot ? c.button_hot : c.button);
  Frame(item.hDC, rect, is_default ? c.accent : c.border);
  if (is_default) {
    RECT inner = rect;
    InflateRect(&inner, -1, -1);
    Frame(item.hDC, inner, c.accent);
  }
  RECT text_place = rect;
  if (pressed) OffsetRect(&text_place, 1, 1);
  DrawCaption(item.hDC, item.hwndItem, ControlText(item.hwndItem), text_place,
              disabled ? c.disabled_text : colours.Text(), item.itemState & ODS_NOACCEL);
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    InflateRect(&rect, -3, -3);
    DrawFocus(item.hDC, rect);
  }
}

namespace {

std::wstring TabText(HWND tabs, int index) {
  wchar_t text[128] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 128;
  SendMessageW(tabs, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
  return text;
}

constexpr wchar_t kHotTabProperty[] = L"LuvekHotTab";

int HotTab(HWND tabs) {
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(tabs, kHotTabProperty))) - 1;
}

// The strip and the border of the pages in the face colour, each tab a raised card:
// the chosen one in the pages' colour, joined to them, the others a step lighter.
void PaintTabs(HWND tabs, HDC dc, const SchemeColours& colours) {
  const ControlColours& c = colours.Controls();
  RECT client{};
  GetClientRect(tabs, &client);
  FillRect(dc, &client, colours.FaceBrush());
  const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
  const int chosen = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
  RECT pages = client;
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pages));
  InflateRect(&pages, 2, 2);
  Frame(dc, pages, c.border);
  const auto hide_cues = static_cast<UINT>(SendMessageW(tabs, WM_QUERYUISTATE, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT tab{};
    SendMessageW(tabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&tab));
    const bool is_chosen = i == chosen;
    if (is_chosen) InflateRect(&tab, 2, 2);
    Fill(dc, tab, is_chosen ? colours.Face() : i == HotTab(tabs) ? c.button_hot : c.button);
    Frame(dc, tab, c.border);
    if (is_chosen) {
      const RECT join{tab.left + 1, tab.bottom - 1, tab.right - 1, tab.bottom + 1};
      FillRect(dc, &join, colours.FaceBrush());
    }
    DrawCaption(dc, tabs, TabText(tabs, i), tab, colours.Text(), hide_cues & UISF_HIDEACCEL);
    if (is_chosen && GetFocus() == tabs && !(hide_cues & UISF_HIDEFOCUS)) {
      InflateRect(&tab, -3, -3);
      DrawFocus(dc, tab);
    }
  }
}

void FollowPointerOverTabs(HWND tabs, LPARAM at) {
  TCHITTESTINFO hit{{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))}, 0};
  const int over =
      static_cast<int>(SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (over == HotTab(tabs)) return;
  SetPropW(tabs, kHotTabProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(over + 1)));
  TRACKMOUSEEVENT leave{sizeof(leave), TME_LEAVE, tabs, 0};
  TrackMouseEvent(&leave);
  InvalidateRect(tabs, nullptr, FALSE);
}

LRESULT CALLBACK PaintTabsProcedure(HWND tabs, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                    DWORD_PTR data) {
  const auto& colours = *reinterpret_cast<const SchemeColours*>(data);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(tabs, &paint);
      PaintTabs(tabs, dc, colours);
      EndPaint(tabs, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintTabs(tabs, reinterpret_cast<HDC>(wparam), colours);
      return 0;
    case WM_MOUSEMOVE:
      FollowPointerOverTabs(tabs, lparam);
      break;
    case WM_MOUSELEAVE:
      RemovePropW(tabs, kHotTabProperty);
      InvalidateRect(tabs, nullptr, FALSE);
      break;
    // The focus rectangle comes and goes with the focus and the keyboard cues.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
      InvalidateRect(tabs, nullptr, FALSE);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(tabs, &PaintTabsProcedure, kTabPaintingId);
      RemovePropW(tabs, kHotTabProperty);
      break;
  }
  return DefSubclassProc(tabs, message, wparam, lparam);
}

}  // namespace

void PaintTabsInColours(HWND tabs, const SchemeColours* colours) {
  if (colours) {
    SetWindowSubclass(tabs, &PaintTabsProcedure, kTabPaintingId,
                      reinterpret_cast<DWORD_PTR>(colours));
  } else {
    RemoveWindowSubclass(tabs, &PaintTabsProcedure, kTabPaintingId);
    RemovePropW(tabs, kHotTabProperty);
  }
  InvalidateRect(tabs, nullptr, TRUE);
}

}  // namespace luvek::win

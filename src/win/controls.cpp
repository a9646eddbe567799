#include "win/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ui_text.h"
#include "win/dpi.h"
#include "win/error.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek::win {

namespace {

// Width the control needs to show its text in one line: labels size themselves to
// their text (but one that wraps as an edit control does, SS_EDITCONTROL, keeps its
// width and puts its lines below each other), a check box or a radio button needs room
// for its box besides, and a button for its edges. Fonts differ a little between
// systems and texts between languages, and a clipped word helps nobody.
int WidthForText(HWND control, const ControlSpec& row, HFONT font, int width, UINT dpi) {
  const bool label = std::wstring_view(row.window_class) == WC_STATICW;
  const bool push_button =
      std::wstring_view(row.window_class) == WC_BUTTONW &&
      ((row.style & 0xF) == BS_PUSHBUTTON || (row.style & 0xF) == BS_DEFPUSHBUTTON);
  const bool check_box =
      ((row.style & 0xF) == BS_AUTOCHECKBOX || (row.style & 0xF) == BS_AUTORADIOBUTTON) &&
      std::wstring_view(row.window_class) == WC_BUTTONW;
  if (!label && !check_box && !push_button) return width;
  if (label && (row.style & SS_EDITCONTROL)) return width;
  std::wstring text = ControlText(control);
  if (!(label && (row.style & SS_NOPREFIX))) text = ToWide(WithoutAccessKeyMark(ToU16(text)));
  WindowDc screen(nullptr);
  SelectGuard select(screen.Get(), font);
  int widest = 0;
  std::wstring_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(L'\r'), rest.size());
    SIZE extent{};
    GetTextExtentPoint32W(screen.Get(), rest.data(), static_cast<int>(end), &extent);
    widest = std::max<int>(widest, extent.cx);
    rest.remove_prefix(std::min(end + 2, rest.size()));
  }
  int needed = widest;
  if (check_box) needed += CheckBoxWidth(dpi) + Scaled(6, dpi);
  if (push_button) needed += Scaled(12, dpi);  // the button's edges
  return std::max(width, needed);
}

}  // namespace

HWND CreateControl(HWND parent, const ControlSpec& row, HFONT font, int dx, int dy, UINT dpi) {
  const std::wstring text = row.text ? Text(row.text) : std::wstring();
  HWND control = CreateWindowExW(
      0, row.window_class, text.c_str(), WS_CHILD | WS_VISIBLE | row.style, Scaled(row.x + dx, dpi),
      Scaled(row.y + dy, dpi), Scaled(row.width, dpi), Scaled(row.height, dpi), parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), GetModuleHandleW(nullptr), nullptr);
  if (!control) ThrowSystemError(Text(IDS_CANNOT_CREATE_CONTROL), GetLastError());
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetWindowPos(control, nullptr, 0, 0,
               WidthForText(control, row, font, Scaled(row.width, dpi), dpi),
               Scaled(row.height, dpi), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return control;
}

void PlaceControl(HWND control, const ControlSpec& row, HFONT font, UINT dpi) {
  SetWindowPos(control, nullptr, Scaled(row.x, dpi), Scaled(row.y, dpi),
               WidthForText(control, row, font, Scaled(row.width, dpi), dpi),
               Scaled(row.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void WidenToEntries(HWND list, UINT dpi) {
  WindowDc screen(nullptr);
  SelectGuard select(screen.Get(), reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
  int widest = 0;
  for (int i = 0; i < ComboItemCount(list); ++i) {
    const std::wstring entry = ComboItemText(list, i);
    SIZE extent{};
    GetTextExtentPoint32W(screen.Get(), entry.c_str(), static_cast<int>(entry.size()), &extent);
    widest = std::max<int>(widest, extent.cx);
  }
  RECT place{};
  GetWindowRect(list, &place);
  // The arrow is as wide as a scroll bar at the list's DPI; then the edges.
  const int needed = widest + SystemMetricAtDpi(SM_CXVSCROLL, dpi) + Scaled(12, dpi);
  if (needed > place.right - place.left) {
    SetWindowPos(list, nullptr, 0, 0, needed, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

namespace {

bool IsSpin(HWND control) {
  wchar_t name[32] = {};
  GetClassNameW(control, name, 32);
  return std::wstring_view(name) == UPDOWN_CLASSW;
}

// Where a control sits in its parent (a drop-down list's closed field).
RECT PlaceOf(HWND control, HWND parent) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

}  // namespace

int MakeRoomInRows(HWND parent, UINT dpi, HWND spanning) {
  std::vector<HWND> shown;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) && !IsSpin(child) && child != spanning) {
      shown.push_back(child);
    }
  }
  std::sort(shown.begin(), shown.end(),
            [parent](HWND a, HWND b) { return PlaceOf(a, parent).left < PlaceOf(b, parent).left; });
  const int gap = Scaled(4, dpi);
  int right = 0;
  std::vector<std::pair<HWND, int>> moved;  // each control and how far it went
  for (std::size_t i = 0; i < shown.size(); ++i) {
    RECT place = PlaceOf(shown[i], parent);
    const int was = place.left;
    for (std::size_t k = 0; k < i; ++k) {
      const RECT left_of = PlaceOf(shown[k], parent);
      const bool same_row = left_of.top < place.bottom && place.top < left_of.bottom;
      if (same_row && left_of.right > place.left && left_of.left < place.left) {
        OffsetRect(&place, left_of.right + gap - place.left, 0);
      }
    }
    if (place.left != was) {
      SetWindowPos(shown[i], nullptr, place.left, place.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      moved.emplace_back(shown[i], place.left - was);
    }
    right = std::max<int>(right, place.right);
  }
  // A spin box goes with the field it belongs to.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsSpin(child)) continue;
    RECT place = PlaceOf(child, parent);
    const HWND buddy = reinterpret_cast<HWND>(SendMessageW(child, UDM_GETBUDDY, 0, 0));
    for (const auto& [control, by] : moved) {
      if (control != buddy) continue;
      OffsetRect(&place, by, 0);
      SetWindowPos(child, nullptr, place.left, place.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    right = std::max<int>(right, place.right);
  }
  return right;
}

GdiObject CreateFormFont(UINT dpi) {
  return GdiObject(CreateFontW(-MulDiv(8, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE,
                               FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               L"Tahoma"));
}

bool IsChecked(HWND check_box) { return SendMessageW(check_box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND check_box, bool checked) {
  SendMessageW(check_box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::wstring ControlText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void ClearComboBox(HWND combo) { SendMessageW(combo, CB_RESETCONTENT, 0, 0); }

void AddComboItem(HWND combo, const std::wstring& text) {
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int ComboItemCount(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0)); }

std::wstring ComboItemText(HWND combo, int index) {
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
  return text;
}

int ComboSelection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

void SetComboSelection(HWND combo, int index) { SendMessageW(combo, CB_SETCURSEL, index, 0); }

void ClearListBox(HWND list) { SendMessageW(list, LB_RESETCONTENT, 0, 0); }

void AddListItem(HWND list, const std::wstring& text) {
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int ListItemCount(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); }

std::wstring ListItemText(HWND list, int index) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
  return text;
}

void SetListItemText(HWND list, int index, const std::wstring& text) {
  if (index < 0 || index >= ListItemCount(list)) return;
  const bool selected = ListSelection(list) == index;
  const int top = ListTopIndex(list);
  SendMessageW(list, LB_DELETESTRING, index, 0);
  SendMessageW(list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
  if (selected) SetListSelection(list, index);
  SetListTopIndex(list, top);
}

int ListSelection(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)); }

void SetListSelection(HWND list, int index) { SendMessageW(list, LB_SETCURSEL, index, 0); }

int ListTopIndex(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)); }

void SetListTopIndex(HWND list, int index) { SendMessageW(list, LB_SETTOPINDEX, index, 0); }

HWND AttachSpin(HWND parent, HWND buddy, int low, int high) {
  HWND spin = CreateWindowExW(
      0, UPDOWN_CLASSW, L"",
      WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0,
      0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  SendMessageW(spin, UDM_SETRANGE32, static_cast<WPARAM>(low), high);
  return spin;
}

int NumberIn(HWND control, int low, int high, int fallback) {
  BOOL ok = FALSE;
  const UINT value = GetDlgItemInt(GetParent(control), GetDlgCtrlID(control), &ok, FALSE);
  if (!ok) return fallback;
  return std::clamp(static_cast<int>(std::min<UINT>(value, 100000)), low, high);
}

}  // namespace luvek::win

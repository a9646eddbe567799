#pragma once

#include <windows.h>

#include <string>

#include "win/handles.h"

namespace luvek::win {

// Where a child control sits and what it shows, as one row of a form's layout table.
struct ControlSpec {
  int id;
  const wchar_t* window_class;
  UINT text;  // its identifier in the string tables (see Text), 0 for none
  int x, y, width, height;
  DWORD style;  // added to WS_CHILD | WS_VISIBLE
};

// Creates a child control of `parent` at the row's place, moved by (dx, dy), in the
// given font; places and sizes are in 96-DPI units, scaled to `dpi`. Controls take
// their tab order from the order of creation.
HWND CreateControl(HWND parent, const ControlSpec& row, HFONT font, int dx = 0, int dy = 0,
                   UINT dpi = 96);
// Moves and sizes an existing control to its row at `dpi`, in the given font.
void PlaceControl(HWND control, const ControlSpec& row, HFONT font, UINT dpi);

// Widens a drop-down list so that its widest entry shows whole, never narrower than it
// is: for lists of the program's own entries, whose length differs between languages.
void WidenToEntries(HWND list, UINT dpi);
// A form's layout, made for English, where a longer text has grown its control: moves
// each shown control of `parent` that a control to its left on the same row now covers
// to the right of it (a spin box with the field it belongs to), and returns the right
// edge of the rightmost control, so that the form can grow to hold it. `spanning`, when
// given, spans the form and is left alone.
int MakeRoomInRows(HWND parent, UINT dpi, HWND spanning = nullptr);

// The forms' font: Tahoma at 8 points (height -11 at 96 dots per inch).
GdiObject CreateFormFont(UINT dpi = 96);

bool IsChecked(HWND check_box);
void SetChecked(HWND check_box, bool checked);

// The text of a control: an edit field's contents, a label's or a button's caption.
std::wstring ControlText(HWND control);

// A spin box beside `buddy` (an edit field of numbers) that steps it within [low, high].
HWND AttachSpin(HWND parent, HWND buddy, int low, int high);
// The whole number in an edit field, brought within [low, high]; `fallback` when the
// field holds no number.
int NumberIn(HWND control, int low, int high, int fallback);

// Drop-down list helpers. Index -1 stands for "no entry".
void ClearComboBox(HWND combo);
void AddComboItem(HWND combo, const std::wstring& text);
int ComboItemCount(HWND combo);
std::wstring ComboItemText(HWND combo, int index);
int ComboSelection(HWND combo);
void SetComboSelection(HWND combo, int index);

// List box helpers, for a list of single selection. Index -1 stands for "no entry".
void ClearListBox(HWND list);
void AddListItem(HWND list, const std::wstring& text);
int ListItemCount(HWND list);
std::wstring ListItemText(HWND list, int index);
// Replaces an entry's text in place, keeping the selection.
void SetListItemText(HWND list, int index, const std::wstring& text);
int ListSelection(HWND list);
void SetListSelection(HWND list, int index);
int ListTopIndex(HWND list);
void SetListTopIndex(HWND list, int index);

}  // namespace luvek::win

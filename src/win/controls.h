#pragma once

#include <windows.h>

#include <string>

#include "win/handles.h"

namespace luvek::win {

// Where a child control sits and what it shows, as one row of a form's layout table.
struct ControlSpec {
  int id;
  const wchar_t* window_class;
  const wchar_t* text;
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

// The forms' font: Tahoma at 8 points (height -11 at 96 dots per inch).
GdiObject CreateFormFont(UINT dpi = 96);

bool IsChecked(HWND check_box);
void SetChecked(HWND check_box, bool checked);

// Drop-down list helpers. Index -1 stands for "no entry".
// A spin box beside `buddy` (an edit field of numbers) that steps it within [low, high].
HWND AttachSpin(HWND parent, HWND buddy, int low, int high);
// The whole number in an edit field, brought within [low, high]; `fallback` when the
// field holds no number.
int NumberIn(HWND control, int low, int high, int fallback);

void ClearComboBox(HWND combo);
void AddComboItem(HWND combo, const std::wstring& text);
int ComboItemCount(HWND combo);
std::wstring ComboItemText(HWND combo, int index);
int ComboSelection(HWND combo);
void SetComboSelection(HWND combo, int index);

}  // namespace luvek::win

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
// given font. Controls take their tab order from the order of creation.
HWND CreateControl(HWND parent, const ControlSpec& row, HFONT font, int dx = 0, int dy = 0);

// The forms' font: Tahoma at 8 points (height -11 at 96 dots per inch).
GdiObject CreateFormFont();

bool IsChecked(HWND check_box);
void SetChecked(HWND check_box, bool checked);

// Drop-down list helpers. Index -1 stands for "no entry".
void ClearComboBox(HWND combo);
void AddComboItem(HWND combo, const std::wstring& text);
int ComboItemCount(HWND combo);
std::wstring ComboItemText(HWND combo, int index);
int ComboSelection(HWND combo);
void SetComboSelection(HWND combo, int index);

}  // namespace luvek::win

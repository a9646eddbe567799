#include "win/control_rows.h"

#include <commctrl.h>

#include <algorithm>
#include <string_view>

namespace luvek::win {
namespace {

// A closed drop-down list, or drop-down field, in the forms' font at 96 DPI; its
// ControlSpec's height is that of the list it opens.
constexpr int kClosedDropDownHeight = 21;

int HeightInRow(const ControlSpec& control) {
  const bool drop_down = std::wstring_view(control.window_class) == WC_COMBOBOXW &&
                         (control.style & CBS_DROPDOWN) != 0;
  return drop_down ? kClosedDropDownHeight : control.height;
}

}  // namespace

LaidOutRows LayOutRows(const std::vector<ControlRow>& rows, int top) {
  LaidOutRows laid_out;
  laid_out.bottom = top;
  for (const ControlRow& row : rows) {
    const int row_top = laid_out.bottom + row.gap;
    int row_bottom = row_top;
    for (ControlSpec control : row.controls) {
      row_bottom = std::max(row_bottom, row_top + control.y + HeightInRow(control));
      control.y += row_top;
      laid_out.controls.push_back(control);
    }
    laid_out.bottom = row_bottom;
  }
  return laid_out;
}

}  // namespace luvek::win

#pragma once

#include <vector>

#include "win/controls.h"

namespace luvek::win {

// One row of a form: its controls side by side, left to right, each with its y counted
// from the row's top (a label beside a field sits a little lower, level with the field's
// text), and the room between this row and the bottom of the row above.
struct ControlRow {
  int gap;
  std::vector<ControlSpec> controls;
};

// Rows laid out from top to bottom: the controls at their places in the form, in the
// order of the rows, which is their tab order; and where the last row ends.
struct LaidOutRows {
  std::vector<ControlSpec> controls;
  int bottom = 0;
};

// Each row starts its gap below the bottom of the row before (the first below `top`) and
// is as tall as its tallest control; a drop-down list counts as its closed field, not as
// the list it opens. Places are in 96-DPI units, as ControlSpec's.
LaidOutRows LayOutRows(const std::vector<ControlRow>& rows, int top = 0);

}  // namespace luvek::win

#pragma once

// GDI+ for vector text. Its headers use min and max unqualified, which the build
// keeps out of <windows.h> (NOMINMAX), so they are handed the standard ones.
#include <windows.h>
#include <objidl.h>

#include <algorithm>

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

namespace luvek::win {

// Starts GDI+ once for the process, on first use, and shuts it down at exit. Every
// function that draws with GDI+ calls it first. Throws Error when GDI+ cannot start.
void EnsureGdiplus();

}  // namespace luvek::win

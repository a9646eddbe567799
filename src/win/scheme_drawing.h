#pragma once

#include <windows.h>

#include "win/colour_scheme.h"

namespace luvek::win {

// Push buttons and tab strips take no colours from their window: with visual styles
// they ignore WM_CTLCOLORBTN, and a tab control asks for none. In the dark scheme they
// are drawn here in the scheme's colours instead, the same on every Windows; the light
// and high contrast schemes keep the system's drawing.

// Makes a push button drawn by its window (BS_OWNERDRAW, each state reaching the
// window as WM_DRAWITEM, which it passes to DrawPushButton) or, with `own` false, by
// the system again as the kind of push button it was. The button still tells the
// pointer over it, and whether it is the default one.
void DrawPushButtonInWindow(HWND button, bool own);
// Whether `button` is a push button that DrawPushButtonInWindow made the window's.
bool IsPushButtonDrawnByWindow(HWND button);
// Draws a push button given over to the window, in `colours`: its face (lighter under
// the pointer, darker pressed), its border (the accent for the default button), its
// text (dimmed when disabled) and the keyboard focus rectangle where the keyboard cues
// show.
void DrawPushButton(const DRAWITEMSTRUCT& item, const SchemeColours& colours);

// Paints a tab control's strip, its tabs and the border of its pages in `colours`
// (which must outlive the control or the next call), or, with nullptr, leaves the
// painting to the control again. Only the painting changes: clicks and keys work as
// they always do.
void PaintTabsInColours(HWND tabs, const SchemeColours* colours);

}  // namespace luvek::win

#pragma once

#include <windows.h>

#include "win/colour_scheme.h"

namespace luvek {

// Gives a dialog-like window and every control in it the look of `scheme`: its title
// bar, its check boxes and radio buttons, and a redraw, in which the window answers the
// controls' WM_CTLCOLOR* messages with the scheme's colours.
void ShowInColourScheme(HWND window, win::ColourScheme scheme);
// The same, and in the dark scheme its push buttons and tab strips drawn in `colours`
// (see win/scheme_drawing.h), which must live as long as the window: the window then
// passes its buttons' WM_DRAWITEM to AnswerDrawItem.
void ShowInColourScheme(HWND window, const win::SchemeColours& colours);
// Draws an item the window was given to draw in ShowInColourScheme; false for any other.
bool AnswerDrawItem(const DRAWITEMSTRUCT& item, const win::SchemeColours& colours);

}  // namespace luvek

#pragma once

#include <windows.h>

#include "win/colour_scheme.h"

namespace luvek {

// Gives a dialog-like window and every control in it the look of `scheme`: its title
// bar, its check boxes and radio buttons, and a redraw, in which the window answers the
// controls' WM_CTLCOLOR* messages with the scheme's colours.
void ShowInColourScheme(HWND window, win::ColourScheme scheme);

}  // namespace luvek

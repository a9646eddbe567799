#pragma once

#include <windows.h>

#include <cstddef>

#include "settings/settings.h"

namespace luvek {

// The menu of a reminder's overlay, opened where the user right-clicked it (or, from the
// keyboard, at its corner): "Done", "Snooze for N minutes" with the reminder's own length
// first, then the others, "Pause this reminder" and "App Settings". The answers are
// offered while a showing is there to answer. Windows closes a popup menu on a click
// elsewhere only while its owner is in the foreground, so the overlay takes the
// foreground while the menu is open and gives it back to the window that had it. The
// TrayCommand chosen, 0 for none: the caller carries it out.
UINT ShowOverlayMenu(HWND overlay, POINT at, std::size_t index, const Reminder& reminder,
                     bool answerable);

}  // namespace luvek

#pragma once

#include <windows.h>

namespace luvek {

// Whether a full-screen program (a game, a video, a presentation) is in the foreground
// on the monitor that holds `overlay`; see FullScreenProgramInFront.
bool FullScreenProgramInFrontOf(HWND overlay);

// Hides `overlay` from screen capture and sharing where the system can: first as
// excluded from capture (Windows 10 2004 and later), else shown black in captures.
// False when the system refuses both. `hide` false gives the overlay back to capture.
bool HideFromCapture(HWND overlay, bool hide);

}  // namespace luvek

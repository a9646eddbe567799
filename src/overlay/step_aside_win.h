#pragma once

#include <windows.h>

namespace luvek {

// Whether a full-screen program (a game, a video, a presentation) is in the foreground
// on the monitor that holds `overlay`; see FullScreenProgramInFront.
bool FullScreenProgramInFrontOf(HWND overlay);

// Hides `overlay` from screen capture and sharing where the system can: it asks for
// exclusion from capture, else for the form shown black in captures. False, without
// asking, before Windows 10 version 2004 (see ExcludesFromCapture), and false when the
// system refuses both. `hide` false gives the overlay back to capture.
bool HideFromCapture(HWND overlay, bool hide);

}  // namespace luvek

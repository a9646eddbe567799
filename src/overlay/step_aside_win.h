#pragma once

#include <windows.h>

#include <vector>

namespace luvek {

// For each of `overlays`, whether a full-screen program (a game, a video, a
// presentation) is in the foreground on the monitor that holds it; see
// FullScreenProgramInFront. The shell and the foreground window are asked once for all.
std::vector<bool> FullScreenProgramInFrontOf(const std::vector<HWND>& overlays);

// Whether the shell says the user should not be disturbed now, on every monitor: nobody
// at the screen (QUNS_NOT_PRESENT), presentation mode, or the quiet time after a new
// user's first sign-in or an upgrade. Busy and a full-screen Direct3D program are no
// quiet: they make only the overlay on the foreground window's monitor step aside (see
// MeaningOfShellState). Focus Assist ("Do not disturb") has no documented API and is
// not asked. A failed call is "not quiet".
bool SystemAsksForQuiet();

// Hides `overlay` from screen capture and sharing where the system can: it asks for
// exclusion from capture, else for the form shown black in captures. False, without
// asking, before Windows 10 version 2004 (see ExcludesFromCapture), and false when the
// system refuses both. `hide` false gives the overlay back to capture.
bool HideFromCapture(HWND overlay, bool hide);

}  // namespace luvek

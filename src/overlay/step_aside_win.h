#pragma once

#include <windows.h>

#include <vector>

namespace luvek {

// For each of `overlays`, whether a full-screen program (a game, a video, a
// presentation) is in the foreground on the monitor that holds it; see
// FullScreenProgramInFront. The shell and the foreground window are asked once for all.
std::vector<bool> FullScreenProgramInFrontOf(const std::vector<HWND>& overlays);

// Hides `overlay` from screen capture and sharing where the system can: it asks for
// exclusion from capture, else for the form shown black in captures. False, without
// asking, before Windows 10 version 2004 (see ExcludesFromCapture), and false when the
// system refuses both. `hide` false gives the overlay back to capture.
bool HideFromCapture(HWND overlay, bool hide);

}  // namespace luvek

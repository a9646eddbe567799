#pragma once

#include "image/scale.h"

namespace luvek {

// What the shell says of the user's activity (SHQueryUserNotificationState's answer).
enum class UserActivity {
  kOther,
  kBusy,                  // a full-screen application, or the user set "busy"
  kDirect3dFullScreen,    // a game or video in exclusive full screen
  kPresentation,          // presentation mode: for every monitor
};

// The window in the foreground, as far as the decision needs it.
struct ForegroundWindow {
  bool exists = false;
  // The desktop, the taskbar, or one of our own windows: never a full-screen program.
  bool is_shell_or_ours = false;
  Rect bounds;
  Rect monitor;              // the whole monitor it is mostly on
  bool on_overlays_monitor = false;
};

// Whether the overlay should step aside for a full-screen program on its monitor: one
// that covers the whole monitor, or that the shell reports as full screen, busy or
// presenting.
bool FullScreenProgramInFront(UserActivity activity, const ForegroundWindow& foreground);

}  // namespace luvek

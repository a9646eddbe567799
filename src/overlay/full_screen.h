#pragma once

#include "base/geometry.h"

namespace luvek {

// What the shell says of the user's activity (SHQueryUserNotificationState's answer).
enum class UserActivity {
  kOther,
  kBusy,                // a full-screen application, or the user set "busy"
  kDirect3dFullScreen,  // a game or video in exclusive full screen
  kPresentation,        // presentation mode: for every monitor
};

// SHQueryUserNotificationState's answers (QUERY_USER_NOTIFICATION_STATE), by value.
enum class ShellNotificationState {
  kNotPresent = 1,
  kBusy = 2,
  kRunningDirect3dFullScreen = 3,
  kPresentationMode = 4,
  kAcceptsNotifications = 5,
  kQuietTime = 6,
  kApp = 7,  // a Windows Store app runs (Windows 8 and later)
};

// What one answer means: whether the reminders hold back as the system asks for quiet,
// and what the step-aside rule takes from it. Busy and Direct3D full screen are
// reported for a full-screen window on any monitor (busy even with nothing full screen
// at all, while some programs' in-game overlays run), so they only make the overlay on
// the foreground window's monitor step aside; presentation mode is for every monitor.
struct ShellStateMeaning {
  bool quiet = false;
  UserActivity activity = UserActivity::kOther;
};
// An answer of no known value (a failed call, a newer state) means neither.
ShellStateMeaning MeaningOfShellState(ShellNotificationState state);

// The window in the foreground, as far as the decision needs it.
struct ForegroundWindow {
  bool exists = false;
  // The desktop, the taskbar, or one of our own windows: never a full-screen program.
  bool is_shell_or_ours = false;
  Rect bounds;
  Rect monitor;  // the whole monitor it is mostly on
  bool on_overlays_monitor = false;
  // A caption or a sizing frame: an ordinary window, whose frame hangs past the work
  // area when maximised, and covers the whole monitor where no taskbar shows.
  bool has_frame = false;
};

// Whether the overlay should step aside for a full-screen program on its monitor: a
// borderless one that covers the whole monitor, or one that the shell reports as full
// screen, busy or presenting. An ordinary framed window is left to the shell's report.
bool FullScreenProgramInFront(UserActivity activity, const ForegroundWindow& foreground);

}  // namespace luvek

#pragma once

#include <windows.h>

#include <optional>

namespace luvek::win {

// While it lives, `window` hears of its session's changes as WM_WTSSESSION_CHANGE:
// locking (WTS_SESSION_LOCK) and unlocking (WTS_SESSION_UNLOCK) among them.
class SessionChangeNotifications {
 public:
  explicit SessionChangeNotifications(HWND window);
  ~SessionChangeNotifications();
  SessionChangeNotifications(const SessionChangeNotifications&) = delete;
  SessionChangeNotifications& operator=(const SessionChangeNotifications&) = delete;

  // False when the system refused (its session service not yet running, say): then
  // nothing comes.
  bool Registered() const { return registered_; }

 private:
  HWND window_;
  bool registered_;
};

// While it lives, `window` hears as WM_POWERBROADCAST (PBT_POWERSETTINGCHANGE) when the
// display goes off, comes on or is dimmed; once at once, with the present state.
class DisplayStateNotifications {
 public:
  explicit DisplayStateNotifications(HWND window);
  ~DisplayStateNotifications();
  DisplayStateNotifications(const DisplayStateNotifications&) = delete;
  DisplayStateNotifications& operator=(const DisplayStateNotifications&) = delete;

  bool Registered() const { return handle_ != nullptr; }

 private:
  HPOWERNOTIFY handle_;
};

// What a WM_POWERBROADCAST says of the display: whether it is on (a dimmed display is
// still seen), or nothing when it speaks of something else.
std::optional<bool> DisplayOnIn(WPARAM event, LPARAM data);

}  // namespace luvek::win

#pragma once

#include <windows.h>

#include "reminding/do_not_disturb.h"
#include "win/com.h"
#include "win/focus_sessions.h"
#include "win/handles.h"
#include "win/published_state.h"

namespace luvek {

// Posted to the window a DoNotDisturbWatch tells: lparam says what may have changed,
// wparam carries the new profile (ProfileToMessageNumber) for kProfileNews.
inline constexpr UINT kDoNotDisturbNews = WM_APP + 33;
inline constexpr LPARAM kProfileNews = 0;
inline constexpr LPARAM kFocusSessionNews = 1;

// Follows Windows' Do Not Disturb (Focus Assist) profile, which Windows publishes
// without documenting it, and Windows 11's focus sessions, which it documents, each
// where this Windows has it. Their news comes on threads of the system's; it is posted
// to `window` as kDoNotDisturbNews and taken on the window's thread (TakeNews). What
// cannot be read counts as off: nothing is held back on a guess.
class DoNotDisturbWatch {
 public:
  explicit DoNotDisturbWatch(HWND window);
  ~DoNotDisturbWatch();
  DoNotDisturbWatch(const DoNotDisturbWatch&) = delete;
  DoNotDisturbWatch& operator=(const DoNotDisturbWatch&) = delete;

  bool On() const { return profile_ == DoNotDisturbProfile::kOn || focus_active_; }
  DoNotDisturbProfile Profile() const { return profile_; }
  bool FocusSessionActive() const { return focus_active_; }
  // Whether the profile's changes and the focus sessions are followed here.
  bool FollowsProfile() const { return subscription_ != nullptr; }
  bool FollowsFocusSessions() const { return static_cast<bool>(focus_manager_); }
  // A kDoNotDisturbNews message's parameters: true when On() changed.
  bool TakeNews(WPARAM wparam, LPARAM lparam);

 private:
  void FollowProfile();
  void FollowFocusSessions();
  bool FocusActiveNow() const;

  HWND window_;
  DoNotDisturbProfile profile_ = DoNotDisturbProfile::kNotKnown;
  void* subscription_ = nullptr;
  win::UnsubscribeFromPublishedStateFunction unsubscribe_ = nullptr;
  // Held while the manager is: its code lives there.
  win::LoadedLibrary combase_;
  win::ComPtr<win::IFocusSessionManager> focus_manager_;
  EventRegistrationToken focus_token_{};
  bool focus_active_ = false;
};

}  // namespace luvek

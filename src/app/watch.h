#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/reminder_screen.h"
#include "reminding/call_watch_win.h"
#include "reminding/do_not_disturb_win.h"
#include "settings/settings.h"
#include "ui/settings_window.h"
#include "win/foreground_program.h"
#include "win/mouse_input_watch.h"
#include "win/session_notifications.h"
#include "win/window_event_watch.h"

namespace luvek {

// The application window's main timer: it keeps windows on top and watches what the
// overlay has to follow.
inline constexpr UINT_PTR kWatchTimer = 1;
// How often the open settings window is brought back in front.
inline constexpr UINT kWindowTopperMs = 750;
// How often the program in front is looked at while a reminder's rule for it holds the
// reminder back, should the system send no news of a change.
inline constexpr std::int64_t kProgramInFrontLookMs = 60000;

// What holds every reminder back, as PresenceInputs takes it.
struct UserState {
  bool session_away = false;
  bool quiet = false;
  bool in_call = false;
  bool outside_working_hours = false;
  bool paused = false;
  bool do_not_disturb = false;  // Windows' Do Not Disturb or a focus session
};

// What the presences of all reminders read alike: the time, the cursor (none when it
// cannot be read), how long the user has left the input alone and whether a program
// keeps the display on meanwhile; the local wall clock.
struct SharedReadings {
  std::int64_t now = 0;
  std::optional<POINT> cursor;
  std::int64_t idle_ms = 0;
  bool display_required = false;
  UserState user;
  std::int64_t local_ms = 0;  // the local wall clock (LocalMsNow)
  // The file name of the program in front, read only while some reminder has a rule for
  // it; empty when not read or not known.
  std::u16string program_in_front;
};

// What the watch asks of the program and tells it.
class WatchEvents {
 public:
  // The settings window as it is now (it is made anew in a new language).
  virtual SettingsWindow& CurrentWindow() = 0;
  virtual bool MakerOpen() const = 0;
  // The overlays were brought up to date: a showing that came may sound.
  virtual void OnOverlaysUpdated() = 0;
  // A tick of the timer went by, or a call began or ended: what holds the reminders
  // back may look different now.
  virtual void OnHoldBackMayHaveChanged(bool call_changed) = 0;

 protected:
  ~WatchEvents() = default;
};

// How the overlays keep out of the user's way: the system is read for their presences,
// the frames are drawn, and one timer on the application window wakes the program as
// often as the presences ask; not at all while the session is locked, the display off
// or the system suspended. Also the window-event, mouse and call watches, the
// restacking on top, the power throttling and the log of what holds the reminders back.
class Watch {
 public:
  Watch(HWND window, const Settings& settings, ReminderScreen& screen, WatchEvents& events);
  ~Watch();
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  // The camera and microphone's news; then, once the overlays exist, other programs'
  // windows.
  void StartCallWatch();
  // Windows' Do Not Disturb and focus sessions, followed from their news.
  void StartDoNotDisturbWatch();
  // A kDoNotDisturbNews message: the overlays follow at once where the choice is on.
  void OnDoNotDisturbNews(WPARAM wparam, LPARAM lparam);
  void StartWindowEvents();

  // Brings the overlays to what the presences say they show now; draws only when that
  // changed, or always when `redraw`. Then sets the watch timer for the next change.
  void UpdateOverlay(bool redraw = false);
  // `window_event`: another program's window was shown or came to the foreground, and
  // may cover an overlay now.
  void OnWatchTick(bool window_event = false);
  // For a change that is not a drawing (a window opened or closed, sleep).
  void ScheduleNextWatch();
  // The first mouse input after the user left it alone.
  void OnMouseInput();
  void OnClockChanged();
  // A reminder's rule for the program in front changed: the program in front is looked
  // at, since nobody asked while no rule needed it, and the overlays follow.
  void OnProgramRulesChanged();
  // The session locked or unlocked, the display off or on: the watch sleeps or wakes.
  bool OnSessionOrDisplayChange(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  void UpdatePowerThrottling();

  SharedReadings ReadSharedReadings() const;
  // What reminder `index`'s presence needs to know: `shared` and its overlay's own.
  PresenceInputs ReadPresenceInputs(const SharedReadings& shared, std::size_t index) const;
  UserState ReadUserState() const;
  bool Paused() const;
  // The program's clock, in milliseconds since it started.
  std::int64_t Now() const;
  // The program that uses the camera or microphone; empty when none is known.
  std::wstring CallProgram() const { return call_watch_ ? call_watch_->Program() : L""; }
  // How long the watch timer waits between ticks; 0 while it is stopped.
  UINT PeriodMs() const { return period_; }
  win::WindowEventWatch& WindowEvents() { return *window_event_watch_; }
  // Whether some enabled reminder has a rule for the program in front: only then is it
  // asked.
  bool AnyProgramRule() const;

 private:
  bool Asleep() const { return session_locked_ || display_off_ || suspended_; }
  void WatchTick(bool window_event);
  // Sets the watch timer for the soonest change of any overlay, each asked with the
  // inputs it was last brought up to date with (`inputs`, by reminder).
  void ScheduleNextWatch(const std::vector<PresenceInputs>& inputs);
  void ListenForInputIfWaited(const std::vector<PresenceInputs>& inputs);
  std::optional<UINT> NextWatchMs(const std::vector<PresenceInputs>& inputs) const;
  // How long until a pause ends or the working hours start or end: the watch wakes then.
  std::optional<std::int64_t> MsUntilTimingChange() const;
  void LogWhatHoldsBack(const SharedReadings& shared, const std::vector<PresenceInputs>& inputs);
  void RestackOnTop(std::int64_t now);

  HWND window_;
  const Settings& settings_;
  ReminderScreen& screen_;
  WatchEvents& events_;
  std::unique_ptr<win::WindowEventWatch> window_event_watch_;
  win::ForegroundProgram foreground_;
  ULONGLONG clock_origin_ = GetTickCount64();
  std::int64_t last_restack_ = 0;
  UINT period_ = 0;                      // 0: the timer is stopped
  std::optional<bool> power_throttled_;  // as last asked of Windows
  std::wstring logged_hold_back_;        // what holds the reminders back, as last logged
  bool failure_reported_ = false;
  win::MouseInputWatch mouse_input_watch_;
  // Nobody sees the overlay while the session is locked or the display is off.
  win::SessionChangeNotifications session_changes_;
  win::DisplayStateNotifications display_changes_;
  bool session_locked_ = false;
  bool display_off_ = false;
  bool suspended_ = false;  // between the system's suspend and resume news
  // A camera or microphone in use, from the registry's news; null when not wanted.
  std::unique_ptr<CallWatch> call_watch_;
  std::unique_ptr<DoNotDisturbWatch> do_not_disturb_watch_;
};

}  // namespace luvek

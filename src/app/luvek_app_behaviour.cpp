// How the overlay keeps out of the user's way: it fades under the cursor, steps aside
// for full-screen programs, hides from screen capture, and follows its schedule. What
// it shows when is decided by OverlayPresence; here the system is read for it, the
// frame is drawn, and one timer on the application window wakes the program as often
// as the presence asks: fast while something fades, slower while the cursor is near,
// otherwise only to keep the overlay on top, and not at all while the session is locked
// or the display is off.
#include <windows.h>
#include <powrprof.h>

#include <algorithm>
#include <vector>

#include "app/luvek_app.h"
#include "overlay/step_aside_win.h"
#include "win/application.h"
#include "win/error.h"
#include "win/log_file.h"
#include "win/power.h"
#include "win/text.h"
#include "win/z_order.h"

namespace luvek {
namespace {

DWORD MsSinceLastInput() {
  LASTINPUTINFO info{sizeof(LASTINPUTINFO), 0};
  if (!GetLastInputInfo(&info)) return 0;
  return GetTickCount() - info.dwTime;
}

// Whether some program asks Windows to keep the display on (ES_DISPLAY_REQUIRED in the
// system's execution state), as video and presentation players do while they play. A
// failed call is no request.
bool DisplayKeptOn() {
  EXECUTION_STATE state = 0;
  if (CallNtPowerInformation(SystemExecutionState, nullptr, 0, &state, sizeof(state)) != 0) return false;
  return (state & ES_DISPLAY_REQUIRED) != 0;
}

// Whether a window or box of this process has the keyboard: the theme maker, a box
// it raised, the settings window. The user is working with it, so it must not be
// covered by another of ours.
bool OwnWindowInFront() {
  HWND front = GetForegroundWindow();
  DWORD process = 0;
  return front && GetWindowThreadProcessId(front, &process) && process == GetCurrentProcessId();
}

}  // namespace

std::int64_t LuvekApp::Now() const { return static_cast<std::int64_t>(GetTickCount64() - clock_origin_); }

// A system that cannot hide from capture keeps the stored choice as the user made it,
// for a system that can.
void LuvekApp::OnBehaviourChanged(const BehaviourChoices& choices) {
  const bool capture_changed = choices.hidden_from_capture != settings_.behaviour.hidden_from_capture;
  const bool keep_capture_choice = capture_hiding_failed_;
  const bool stored_capture_choice = settings_.behaviour.hidden_from_capture;
  const BehaviourChoices before = settings_.behaviour;
  settings_.behaviour = choices;
  if (keep_capture_choice) settings_.behaviour.hidden_from_capture = stored_capture_choice;
  for (const auto& overlay : overlays_) {
    if (overlay) overlay->Presence().SetRules(choices);
  }
  if (capture_changed) ApplyCaptureHiding();
  UpdateOverlay();
  PlaySoundIfChosenNow(before);
}

// A change of schedule starts its time again.
void LuvekApp::OnScheduleChanged(const ReminderSchedule& schedule) {
  Selected().schedule = schedule;
  if (ReminderOverlay* overlay = SelectedOverlay()) overlay->Presence().SetSchedule(schedule, Now());
  UpdateOverlay();
}

void LuvekApp::ApplyCaptureHiding() {
  for (const auto& overlay : overlays_) {
    if (overlay && !ApplyCaptureHidingTo(*overlay)) return;
  }
}

// A system that cannot hide the overlays leaves them visible and says so on the page;
// false then.
bool LuvekApp::ApplyCaptureHidingTo(ReminderOverlay& overlay) {
  if (capture_hiding_failed_) return false;
  const bool hide = settings_.behaviour.hidden_from_capture;
  if (HideFromCapture(overlay.Window().Handle(), hide) || !hide) return true;
  capture_hiding_failed_ = true;
  settings_window_->SetCaptureHidingAvailable(false);
  return false;
}

// Every enabled reminder once, each with its next text.
void LuvekApp::OnShowReminderNow() {
  for (const auto& overlay : overlays_) {
    if (overlay) overlay->Presence().ShowNow(Now());
  }
  UpdateOverlay();
}

PresenceInputs LuvekApp::ReadPresenceInputs(const SharedReadings& shared, std::size_t index) const {
  const Reminder& reminder = settings_.reminders[index];
  PresenceInputs inputs;
  inputs.now_ms = shared.now;
  inputs.opacity = reminder.opacity;
  inputs.click_through = reminder.click_through;
  if (ReminderOverlay* overlay = overlays_[index].get()) {
    inputs.full_screen_in_front = overlay->full_screen_in_front;
    if (shared.cursor) {
      inputs.cursor_over = overlay->CursorNear(*shared.cursor, 0);
      inputs.cursor_near = overlay->CursorNear(*shared.cursor, kCursorNearMargin);
    }
  }
  inputs.idle_ms = shared.idle_ms;
  inputs.display_required = shared.display_required;
  inputs.session_away = shared.user.session_away;
  inputs.quiet = shared.user.quiet;
  inputs.in_call = shared.user.in_call;
  inputs.outside_working_hours = shared.user.outside_working_hours;
  inputs.paused = shared.user.paused;
  return inputs;
}

// What every overlay's presence reads alike is asked of the system once.
LuvekApp::SharedReadings LuvekApp::ReadSharedReadings() const {
  SharedReadings shared;
  shared.now = Now();
  if (POINT cursor{}; GetCursorPos(&cursor)) shared.cursor = cursor;
  shared.idle_ms = MsSinceLastInput();
  // Asked only where away is on and the input has rested as long as the shortest time
  // away: before that the answer changes nothing, and the DLL that gives it stays unloaded.
  shared.display_required = settings_.behaviour.away_enabled &&
                            shared.idle_ms >= std::int64_t{kMinAwayMinutes} * 60000 && DisplayKeptOn();
  shared.user = ReadUserState();
  return shared;
}

void LuvekApp::UpdateOverlay(bool redraw) {
  if (!overlay_ready_) return;
  const SharedReadings shared = ReadSharedReadings();
  const std::int64_t now = shared.now;
  std::vector<PresenceInputs> inputs(overlays_.size());
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (!overlays_[i]) continue;
    inputs[i] = ReadPresenceInputs(shared, i);
    if (overlays_[i]->Update(inputs[i], redraw)) last_restack_ = now;
  }
  LogWhatHoldsBack(shared, inputs);
  SoundForScheduledShowings();
  for (const auto& overlay : overlays_) {
    if (overlay && overlay->TakeShowingToAnnounce() && settings_.behaviour.read_by_screen_readers) {
      overlay->Window().Announce();
    }
  }
  ScheduleNextWatch(inputs);
}

// Why the reminders are off the screen goes into the log as it changes, in English for
// whoever reads it to help.
void LuvekApp::LogWhatHoldsBack(const SharedReadings& shared, const std::vector<PresenceInputs>& inputs) {
  const BehaviourChoices& rules = settings_.behaviour;
  bool away = false;
  bool stepped_aside = false;
  for (std::size_t i = 0; i < overlays_.size() && i < inputs.size(); ++i) {
    if (!overlays_[i]) continue;
    away = away || (rules.away_enabled && overlays_[i]->Presence().Away(inputs[i]));
    stepped_aside = stepped_aside || overlays_[i]->Presence().SteppedAside(inputs[i]);
  }
  std::wstring why;
  const auto add = [&](const wchar_t* reason) { why += (why.empty() ? L"" : L", ") + std::wstring(reason); };
  if (shared.user.paused) add(L"paused");
  if (away) add(L"away");
  if (rules.call_enabled && shared.user.in_call) {
    const std::wstring program = call_watch_ ? call_watch_->Program() : L"";
    add((program.empty() ? std::wstring(L"in a call") : L"in a call (" + program + L")").c_str());
  }
  if (rules.quiet_enabled && shared.user.quiet) add(L"the system asks not to disturb");
  if (rules.working_hours.enabled && shared.user.outside_working_hours) add(L"outside working hours");
  if (stepped_aside) add(L"a full-screen program in front");
  if (why == logged_hold_back_) return;
  logged_hold_back_ = why;
  win::Log(why.empty() ? L"reminders: nothing holds them back now" : L"reminders held back: " + why);
}

// Topmost windows still fall behind other topmost windows that come later: the open
// settings window, or else the overlay, is brought back to the front. It never takes
// the keyboard, and leaves the z-order alone while one of our own windows or boxes is
// in front (the maker, its boxes, a box of the settings window), so that it stays
// uncovered, and while another program's menu, tooltip or flyout lies over it: going
// to the front would cover that. The next event or tick after the popup has gone
// brings it back.
void LuvekApp::RestackOnTop(std::int64_t now) {
  last_restack_ = now;
  if (OwnWindowInFront()) return;
  HWND window = settings_window_->Handle();
  if (settings_window_->IsOpen()) {
    if (IsWindowEnabled(window) && win::CoverOver({window}) != Cover::kTransientPopup) {
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  } else {
    // Asking the z-order is cheaper than changing it, and it changes seldom.
    std::vector<HWND> shown;
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
      if (OverlayShown(i)) shown.push_back(overlays_[i]->Window().Handle());
    }
    if (win::CoverOver(shown) != Cover::kOrdinaryWindow) return;
    for (HWND overlay : shown) {
      SetWindowPos(overlay, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

// The tick comes from a timer and from a system callback: nothing it throws may leave,
// and a failure is told once, not at every tick (a box's own message loop would go on
// ticking and stack boxes).
void LuvekApp::OnWatchTick(bool window_event) {
  if (Asleep()) return;  // the window events may still come; waking ticks at once
  try {
    WatchTick(window_event);
  } catch (const std::exception& e) {
    if (watch_failure_reported_) return;
    watch_failure_reported_ = true;
    win::ShowErrorBox(win::DescribeException(e));
  }
}

void LuvekApp::WatchTick(bool window_event) {
  const std::int64_t now = Now();
  if (overlay_ready_) {
    std::vector<HWND> windows;
    for (const auto& overlay : overlays_) {
      if (overlay) windows.push_back(overlay->Window().Handle());
    }
    std::vector<bool> in_front(windows.size(), false);
    if (settings_.behaviour.out_of_the_way) in_front = FullScreenProgramInFrontOf(windows);
    std::size_t next = 0;
    for (const auto& overlay : overlays_) {
      if (overlay) overlay->full_screen_in_front = in_front[next++];
    }
    UpdateOverlay();
    // A timed pause that ended, or one begun elsewhere, shows in the tray's icon.
    if (Paused() != tray_shows_paused_) UpdateTrayLook();
  } else {
    ScheduleNextWatch();  // only the open settings window to keep in front
  }
  // Between the window events, which bring the overlays back at once, the timer's
  // ticks look no more often than the topper's rate: a fade ticks many times a second.
  if (window_event || settings_window_->IsOpen() || now - last_restack_ >= kWindowTopperMs) {
    RestackOnTop(now);
  }
}

// The presence's wait, or the settings window's topper while it is open; none while
// nobody can see anything. `inputs` are those of the moment the overlay was last
// brought up to date: a wait worked out for a later moment could step past the end of a
// fade that the drawing has not reached.
std::optional<UINT> LuvekApp::NextWatchMs(const std::vector<PresenceInputs>& inputs) const {
  if (Asleep()) return std::nullopt;
  if (settings_window_->IsOpen()) return kWindowTopperMs;
  if (!overlay_ready_) return std::nullopt;
  std::optional<std::int64_t> wait;
  for (std::size_t i = 0; i < overlays_.size() && i < inputs.size(); ++i) {
    if (!overlays_[i]) continue;
    if (const std::optional<std::int64_t> own = overlays_[i]->Presence().NextWakeMs(inputs[i])) {
      wait = std::min(wait.value_or(*own), *own);
    }
  }
  if (const std::optional<std::int64_t> timing = MsUntilTimingChange()) {
    wait = std::min(wait.value_or(*timing), *timing);
  }
  if (!wait) return std::nullopt;
  return static_cast<UINT>(std::clamp<std::int64_t>(*wait, 1, 0x7FFFFFFF));
}

// Nothing needs to happen on time while nobody can see it: the watch sleeps, and its
// tick at waking brings the overlay to what it should show by then, a showing of the
// schedule that came meanwhile included. Only a change between awake and asleep counts.
bool LuvekApp::OnSessionOrDisplayChange(UINT message, WPARAM wparam, LPARAM lparam,
                                        LRESULT& result) {
  const bool was_asleep = Asleep();
  if (message == WM_WTSSESSION_CHANGE) {
    if (wparam != WTS_SESSION_LOCK && wparam != WTS_SESSION_UNLOCK) return false;
    session_locked_ = wparam == WTS_SESSION_LOCK;
  } else if (wparam == PBT_APMSUSPEND || wparam == PBT_APMRESUMEAUTOMATIC || wparam == PBT_APMRESUMESUSPEND) {
    suspended_ = wparam == PBT_APMSUSPEND;
    result = TRUE;
  } else {
    const std::optional<bool> display_on = win::DisplayOnIn(wparam, lparam);
    if (!display_on) return false;
    display_off_ = !*display_on;
    result = TRUE;
  }
  if (Asleep() == was_asleep) return true;
  if (Asleep()) {
    // The reminders learn that the user went away, so that the time away can count as a
    // break; the watch then sleeps.
    UpdateOverlay();
  } else {
    OnWatchTick();
  }
  return true;
}

// For a change that is not a drawing (a window opened or closed, sleep): each overlay
// asked for the moment it was last brought up to date is as good as now.
void LuvekApp::ScheduleNextWatch() {
  const SharedReadings shared = ReadSharedReadings();
  std::vector<PresenceInputs> inputs(overlays_.size());
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (overlays_[i]) inputs[i] = ReadPresenceInputs(shared, i);
  }
  ScheduleNextWatch(inputs);
}

void LuvekApp::ScheduleNextWatch(const std::vector<PresenceInputs>& inputs) {
  HWND window = application_.Handle();
  ListenForInputIfWaited(inputs);
  const UINT period = NextWatchMs(inputs).value_or(0);
  if (period == watch_period_) return;  // a running timer keeps its rhythm
  if (period == 0) {
    KillTimer(window, kWatchTimer);
  } else {
    win::SetCoalescableWindowTimer(window, kWatchTimer, period, win::TimerToleranceMs(period));
  }
  watch_period_ = period;
}

// The cursor is not watched while the user leaves the input alone; the first mouse
// input after that wakes the watch (WM_INPUT), which then looks at the cursor again.
void LuvekApp::ListenForInputIfWaited(const std::vector<PresenceInputs>& inputs) {
  bool waited = false;
  for (std::size_t i = 0; i < overlays_.size() && i < inputs.size(); ++i) {
    if (overlays_[i] && overlays_[i]->Presence().WaitsForInput(inputs[i])) waited = true;
  }
  if (waited && !Asleep()) {
    mouse_input_watch_.Listen(application_.Handle());
  } else {
    mouse_input_watch_.Stop();
  }
}

}  // namespace luvek

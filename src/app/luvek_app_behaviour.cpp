// How the overlay keeps out of the user's way: it fades under the cursor, steps aside
// for full-screen programs, hides from screen capture, and follows its schedule. What
// it shows when is decided by OverlayPresence; here the system is read for it, the
// frame is drawn, and one timer on the application window wakes the program as often
// as the presence asks: fast while something fades, slower while the cursor is near,
// otherwise only to keep the overlay on top, and not at all while the session is locked
// or the display is off.
#include <algorithm>
#include <vector>

#include "app/luvek_app.h"
#include "overlay/step_aside_win.h"
#include "win/application.h"
#include "win/error.h"
#include "win/text.h"

namespace luvek {
namespace {

DWORD MsSinceLastInput() {
  LASTINPUTINFO info{sizeof(LASTINPUTINFO), 0};
  if (!GetLastInputInfo(&info)) return 0;
  return GetTickCount() - info.dwTime;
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
  settings_.behaviour = choices;
  if (keep_capture_choice) settings_.behaviour.hidden_from_capture = stored_capture_choice;
  for (const auto& overlay : overlays_) {
    if (overlay) overlay->Presence().SetRules(choices);
  }
  if (capture_changed) ApplyCaptureHiding();
  UpdateOverlay();
}

// A change of schedule starts its time again.
void LuvekApp::OnScheduleChanged(const ReminderSchedule& schedule) {
  Selected().schedule = schedule;
  if (ReminderOverlay* overlay = SelectedOverlay()) overlay->Presence().SetSchedule(schedule, Now());
  UpdateOverlay();
}

// A system that cannot hide the overlays leaves them visible and says so on the page.
void LuvekApp::ApplyCaptureHiding() {
  if (capture_hiding_failed_) return;
  const bool hide = settings_.behaviour.hidden_from_capture;
  for (const auto& overlay : overlays_) {
    if (!overlay || HideFromCapture(overlay->Window().Handle(), hide) || !hide) continue;
    capture_hiding_failed_ = true;
    settings_window_->SetCaptureHidingAvailable(false);
    return;
  }
}

// Every enabled reminder once, each with its next text.
void LuvekApp::OnShowReminderNow() {
  for (const auto& overlay : overlays_) {
    if (overlay) overlay->Presence().ShowNow(Now());
  }
  UpdateOverlay();
}

PresenceInputs LuvekApp::ReadPresenceInputs(std::int64_t now, std::size_t index) const {
  const Reminder& reminder = settings_.reminders[index];
  PresenceInputs inputs;
  inputs.now_ms = now;
  inputs.opacity = reminder.opacity;
  inputs.click_through = reminder.click_through;
  if (ReminderOverlay* overlay = overlays_[index].get()) {
    inputs.full_screen_in_front = overlay->full_screen_in_front;
    inputs.cursor_over = overlay->CursorNear(0);
    inputs.cursor_near = overlay->CursorNear(kCursorNearMargin);
  }
  inputs.idle_ms = MsSinceLastInput();
  return inputs;
}

void LuvekApp::UpdateOverlay(bool redraw) {
  if (!overlay_ready_) return;
  const std::int64_t now = Now();
  std::vector<PresenceInputs> inputs(overlays_.size());
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (!overlays_[i]) continue;
    inputs[i] = ReadPresenceInputs(now, i);
    if (overlays_[i]->Update(inputs[i], redraw)) last_restack_ = now;
  }
  ScheduleNextWatch(inputs);
}

// Topmost windows still fall behind other topmost windows that come later: the open
// settings window, or else the overlay, is brought back to the front. It never takes
// the keyboard, and leaves the z-order alone while one of our own windows or boxes is
// in front (the maker, its boxes, a box of the settings window), so that it stays
// uncovered.
void LuvekApp::RestackOnTop(std::int64_t now) {
  last_restack_ = now;
  if (OwnWindowInFront()) return;
  HWND window = settings_window_->Handle();
  if (settings_window_->IsOpen()) {
    if (IsWindowEnabled(window)) {
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  } else {
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
      if (!OverlayShown(i)) continue;
      SetWindowPos(overlays_[i]->Window().Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

// The tick comes from a timer and from a system callback: nothing it throws may leave,
// and a failure is told once, not at every tick (a box's own message loop would go on
// ticking and stack boxes).
void LuvekApp::OnWatchTick() {
  if (Asleep()) return;  // the foreground hook may still call; waking ticks at once
  try {
    WatchTick();
  } catch (const std::exception& e) {
    if (watch_failure_reported_) return;
    watch_failure_reported_ = true;
    win::ShowErrorBox(win::DescribeException(e));
  }
}

void LuvekApp::WatchTick() {
  const std::int64_t now = Now();
  if (overlay_ready_) {
    for (const auto& overlay : overlays_) {
      if (!overlay) continue;
      overlay->full_screen_in_front =
          settings_.behaviour.out_of_the_way && FullScreenProgramInFrontOf(overlay->Window().Handle());
    }
    UpdateOverlay();
  } else {
    ScheduleNextWatch();  // only the open settings window to keep in front
  }
  if (settings_window_->IsOpen() || now - last_restack_ >= kWindowTopperMs) RestackOnTop(now);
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
  } else {
    const std::optional<bool> display_on = win::DisplayOnIn(wparam, lparam);
    if (!display_on) return false;
    display_off_ = !*display_on;
    result = TRUE;
  }
  if (Asleep() == was_asleep) return true;
  if (Asleep()) {
    ScheduleNextWatch();
  } else {
    OnWatchTick();
  }
  return true;
}

// For a change that is not a drawing (a window opened or closed, sleep): each overlay
// asked for the moment it was last brought up to date is as good as now.
void LuvekApp::ScheduleNextWatch() {
  std::vector<PresenceInputs> inputs(overlays_.size());
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (overlays_[i]) inputs[i] = ReadPresenceInputs(Now(), i);
  }
  ScheduleNextWatch(inputs);
}

void LuvekApp::ScheduleNextWatch(const std::vector<PresenceInputs>& inputs) {
  HWND window = application_.Handle();
  const UINT period = NextWatchMs(inputs).value_or(0);
  if (period == watch_period_) return;  // a running timer keeps its rhythm
  if (period == 0) {
    KillTimer(window, kWatchTimer);
  } else {
    SetTimer(window, kWatchTimer, period, nullptr);
  }
  watch_period_ = period;
}

}  // namespace luvek

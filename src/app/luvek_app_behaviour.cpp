// How the overlay keeps out of the user's way: it fades under the cursor, steps aside
// for full-screen programs, hides from screen capture, and follows its schedule. One
// timer on the application window does all the watching, and runs only as often as
// what it watches needs: fast while something fades, slower while the cursor is near,
// otherwise only to keep the overlay on top, and not at all while the session is locked
// or the display is off.
#include <algorithm>
#include <cmath>

#include "app/luvek_app.h"
#include "overlay/step_aside_win.h"
#include "win/application.h"
#include "win/error.h"
#include "win/text.h"

namespace luvek {
namespace {

constexpr UINT kFadeStepMs = 30;
// The cursor is looked at this often while it is near the overlay...
constexpr UINT kCursorNearMs = 100;
constexpr int kNearMargin = 96;
// ...this often while the user is busy elsewhere...
constexpr UINT kCursorAwayMs = 400;
// ...and only as often as the topper runs once the user has left the input alone.
constexpr DWORD kUserAwayAfterMs = 10000;
// While a full-screen program is in front, how often to look whether it has gone.
constexpr UINT kSteppedAsideMs = 1000;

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

std::int64_t LuvekApp::Now() const {
  return static_cast<std::int64_t>(static_cast<double>(GetTickCount64() - clock_origin_) * clock_speed_);
}

void LuvekApp::SetClockSpeedForTesting(double speed) {
  clock_origin_ = GetTickCount64();
  clock_speed_ = speed;
  schedule_started_ = 0;
  shown_now_at_.reset();
  UpdateOverlay();
}

// A change of schedule starts its time again; any other choice keeps it running.
void LuvekApp::ApplyBehaviour(const BehaviourChoices& choices) {
  const bool schedule_changed = choices.schedule != behaviour_.schedule;
  const bool capture_changed = choices.hidden_from_capture != behaviour_.hidden_from_capture;
  behaviour_ = choices;
  if (schedule_changed) {
    schedule_started_ = Now();
    shown_now_at_.reset();
  }
  if (capture_changed) ApplyCaptureHiding();
  UpdateOverlay();
}

// A system that cannot hide the overlay leaves it visible and says so on the page;
// the stored choice stays as the user made it, for a system that can.
void LuvekApp::ApplyCaptureHiding() {
  if (!overlay_ || capture_hiding_failed_) return;
  HWND window = overlay_->Window().Handle();
  if (HideFromCapture(window, behaviour_.hidden_from_capture) || !behaviour_.hidden_from_capture) return;
  capture_hiding_failed_ = true;
  settings_window_->SetCaptureHidingAvailable(false);
}

void LuvekApp::OnBehaviourChanged() {
  const BehaviourChoices choices = settings_window_->Behaviour();
  settings_.fadeundercursor = choices.fade_under_cursor;
  settings_.outoftheway = choices.out_of_the_way;
  settings_.schedule = win::ToWide(ScheduleToText(choices.schedule));
  if (!capture_hiding_failed_) settings_.hiddenfromcapture = choices.hidden_from_capture;
  ApplyBehaviour(choices);
}

void LuvekApp::OnShowReminderNow() {
  shown_now_at_ = Now();
  UpdateOverlay();
}

double LuvekApp::ScheduleLevel(std::int64_t now) const {
  double level = reminder_hidden_ ? 0.0 : ScheduledLevel(behaviour_.schedule, now - schedule_started_);
  if (shown_now_at_) {
    level = std::max(level, ShowingLevel(now - *shown_now_at_, behaviour_.schedule.for_seconds));
  }
  return level;
}

bool LuvekApp::OneOffShowing(std::int64_t now) const {
  return shown_now_at_ && ShowingLevel(now - *shown_now_at_, behaviour_.schedule.for_seconds) > 0;
}

bool LuvekApp::CursorNearOverlay(int margin) const {
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return false;
  RECT bounds{};
  GetWindowRect(overlay_->Window().Handle(), &bounds);
  InflateRect(&bounds, margin, margin);
  return PtInRect(&bounds, cursor) != FALSE;
}

void LuvekApp::UpdateOverlay(bool redraw) {
  if (!overlay_ready_) return;
  const std::int64_t now = Now();
  const bool click_through = settings_window_->ClickThrough();
  const bool watch_cursor = behaviour_.fade_under_cursor && click_through && overlay_shown_;
  cursor_fade_.SetTarget(watch_cursor && CursorNearOverlay(0) ? kUnderCursorLevel : 1.0, now);
  const double level = ScheduleLevel(now);
  if (level <= 0.0 || stepped_aside_) {
    if (overlay_shown_) overlay_->Hide();
    overlay_shown_ = false;
    ScheduleNextWatch(now);
    return;
  }
  const int alpha = FadedAlpha(settings_window_->Opacity(), level * cursor_fade_.LevelAt(now));
  if (redraw || !overlay_shown_ || alpha != drawn_alpha_ || click_through != drawn_click_through_) {
    overlay_->Draw(alpha, click_through);
    drawn_alpha_ = alpha;
    drawn_click_through_ = click_through;
    last_restack_ = now;
  }
  if (!overlay_shown_) {
    overlay_->Window().Show();
    overlay_shown_ = true;
  }
  ScheduleNextWatch(now);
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
  } else if (overlay_shown_) {
    SetWindowPos(overlay_->Window().Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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
    stepped_aside_ = behaviour_.out_of_the_way && FullScreenProgramInFrontOf(overlay_->Window().Handle());
    if (shown_now_at_ && !OneOffShowing(now)) shown_now_at_.reset();
    UpdateOverlay();
  } else {
    ScheduleNextWatch(now);  // no overlay: only the open settings window to keep in front
  }
  if (settings_window_->IsOpen() || now - last_restack_ >= kWindowTopperMs * clock_speed_) {
    RestackOnTop(now);
  }
}

// The longest wait that still notices every change in time; none when nothing can
// change without the user, who then wakes the program through the tray or a window.
// `now` is the moment the overlay was last brought up to date: a wait worked out for a
// later moment could step past the end of a fade that the drawing has not reached.
std::optional<UINT> LuvekApp::NextWatchMs(std::int64_t now) {
  if (Asleep()) return std::nullopt;
  if (settings_window_->IsOpen()) return kWindowTopperMs;
  if (!overlay_ready_) return std::nullopt;
  const auto real_ms = [&](std::int64_t clock_ms) {
    return static_cast<UINT>(std::clamp<double>(std::ceil(clock_ms / clock_speed_), 1, 0x7FFFFFFF));
  };
  std::optional<UINT> wait;
  const auto at_most = [&](UINT ms) { wait = std::min(wait.value_or(ms), ms); };
  // A level that is fading is stepped; one that holds is woken when it next changes.
  const auto until_change = [&](std::optional<std::int64_t> change) {
    if (change) at_most(*change == 0 ? kFadeStepMs : real_ms(*change));
  };
  if (cursor_fade_.MovingAt(now)) at_most(kFadeStepMs);
  if (shown_now_at_) {
    until_change(MsUntilShowingChange(now - *shown_now_at_, behaviour_.schedule.for_seconds));
  }
  if (!reminder_hidden_) {
    until_change(MsUntilScheduleChange(behaviour_.schedule, now - schedule_started_));
  }
  if (stepped_aside_) at_most(kSteppedAsideMs);
  if (overlay_shown_) {
    at_most(kOverlayTopperMs);
    if (behaviour_.fade_under_cursor && drawn_click_through_) {
      if (CursorNearOverlay(kNearMargin)) at_most(kCursorNearMs);
      else if (MsSinceLastInput() < kUserAwayAfterMs) at_most(kCursorAwayMs);
    }
  }
  return wait;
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
    ScheduleNextWatch(Now());
  } else {
    OnWatchTick();
  }
  return true;
}

void LuvekApp::ScheduleNextWatch(std::int64_t now) {
  HWND window = application_.Handle();
  const std::optional<UINT> next = NextWatchMs(now);
  const UINT period = next.value_or(0);
  if (period == watch_period_) return;  // a running timer keeps its rhythm
  if (period == 0) {
    KillTimer(window, kWatchTimer);
  } else {
    SetTimer(window, kWatchTimer, period, nullptr);
  }
  watch_period_ = period;
}

}  // namespace luvek

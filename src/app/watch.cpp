// What the overlays show when is decided by OverlayPresence; here the system is read for
// it, the frame is drawn, and one timer on the application window wakes the program as
// often as the presence asks: fast while something fades, slower while the cursor is
// near, otherwise only to keep the overlay on top, and not at all while the session is
// locked or the display is off.
#include "app/watch.h"

#include <powrprof.h>

#include <algorithm>
#include <exception>

#include "app/clock.h"
#include "overlay/step_aside_win.h"
#include "reminding/pause.h"
#include "reminding/working_hours.h"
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
  if (CallNtPowerInformation(SystemExecutionState, nullptr, 0, &state, sizeof(state)) != 0)
    return false;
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

Watch::Watch(HWND window, const Settings& settings, ReminderScreen& screen, WatchEvents& events)
    : window_(window),
      settings_(settings),
      screen_(screen),
      events_(events),
      session_changes_(window),
      display_changes_(window) {}

Watch::~Watch() { KillTimer(window_, kWatchTimer); }

void Watch::StartCallWatch() {
  call_watch_ = std::make_unique<CallWatch>([this](bool) {
    UpdateOverlay();
    events_.OnHoldBackMayHaveChanged(true);
  });
}

// A window brought to the foreground is the program in front at once, before the
// overlays are brought up to date for it.
void Watch::StartWindowEvents() {
  window_event_watch_ = std::make_unique<win::WindowEventWatch>(
      [this] { OnWatchTick(true); }, [this](HWND window) { foreground_.BroughtToFront(window); });
  if (AnyProgramRule()) foreground_.LookAgain();
}

void Watch::OnProgramRulesChanged() {
  if (AnyProgramRule()) foreground_.LookAgain();
  UpdateOverlay();
}

bool Watch::AnyProgramRule() const {
  return std::any_of(settings_.reminders.begin(), settings_.reminders.end(),
                     [](const Reminder& reminder) {
                       return reminder.enabled && ProgramRuleActive(reminder.program_rule);
                     });
}

std::int64_t Watch::Now() const {
  return static_cast<std::int64_t>(GetTickCount64() - clock_origin_);
}

bool Watch::Paused() const { return IsPaused(settings_.pause, UtcSecondsNow()); }

void Watch::StartDoNotDisturbWatch() {
  do_not_disturb_watch_ = std::make_unique<DoNotDisturbWatch>(window_);
  win::Log(do_not_disturb_watch_->FollowsProfile()
               ? L"do not disturb: Windows' profile is followed"
               : L"do not disturb: Windows publishes no profile here");
  if (do_not_disturb_watch_->FollowsFocusSessions())
    win::Log(L"do not disturb: focus sessions are followed");
}

void Watch::OnDoNotDisturbNews(WPARAM wparam, LPARAM lparam) {
  if (!do_not_disturb_watch_ || !do_not_disturb_watch_->TakeNews(wparam, lparam)) return;
  if (!settings_.behaviour.do_not_disturb_enabled) return;
  UpdateOverlay();
  events_.OnHoldBackMayHaveChanged(true);  // the tooltip says it at once, as for a call
}

UserState Watch::ReadUserState() const {
  UserState state;
  state.session_away = Asleep();
  const BehaviourChoices& rules = settings_.behaviour;
  state.quiet = rules.quiet_enabled && SystemAsksForQuiet();
  // A capture the store does not tell of, or a program ended without writing its end,
  // is noticed at the program's own wakes.
  if (rules.call_enabled && call_watch_) call_watch_->LookAgainIfDue();
  state.in_call = rules.call_enabled && call_watch_ && call_watch_->InCall();
  state.outside_working_hours =
      rules.working_hours.enabled && !WithinWorkingHours(rules.working_hours, LocalNow());
  state.paused = Paused();
  state.do_not_disturb =
      rules.do_not_disturb_enabled && do_not_disturb_watch_ && do_not_disturb_watch_->On();
  return state;
}

std::optional<std::int64_t> Watch::MsUntilTimingChange() const {
  std::optional<std::int64_t> wait;
  if (const std::optional<std::int64_t> seconds =
          SecondsUntilPauseEnds(settings_.pause, UtcSecondsNow())) {
    wait = *seconds * 1000;
  }
  const WorkingHours& hours = settings_.behaviour.working_hours;
  int seconds_into_minute = 0;
  const LocalTime now = LocalNow(&seconds_into_minute);
  if (hours.enabled) {
    const int minutes = MinutesUntilChange(hours, now);
    if (minutes != kWorkingHoursNeverChange) {
      const std::int64_t ms = (std::int64_t{minutes} * 60 - seconds_into_minute) * 1000;
      wait = std::min(wait.value_or(ms), ms);
    }
  }
  return wait;
}

PresenceInputs Watch::ReadPresenceInputs(const SharedReadings& shared, std::size_t index) const {
  const Reminder& reminder = settings_.reminders[index];
  PresenceInputs inputs;
  inputs.now_ms = shared.now;
  inputs.opacity = reminder.opacity;
  inputs.click_through = reminder.click_through;
  if (ReminderOverlay* overlay = screen_.At(index)) {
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
  inputs.do_not_disturb = shared.user.do_not_disturb;
  inputs.in_call = shared.user.in_call;
  inputs.outside_working_hours = shared.user.outside_working_hours;
  inputs.paused = shared.user.paused;
  inputs.local_ms = shared.local_ms;
  inputs.program_rule_holds = ProgramRuleHolds(reminder.program_rule, shared.program_in_front);
  return inputs;
}

// What every overlay's presence reads alike is asked of the system once.
SharedReadings Watch::ReadSharedReadings() const {
  SharedReadings shared;
  shared.now = Now();
  shared.local_ms = LocalMsNow();
  if (POINT cursor{}; GetCursorPos(&cursor)) shared.cursor = cursor;
  shared.idle_ms = MsSinceLastInput();
  // Asked only where away is on and the input has rested as long as the shortest time
  // away: before that the answer changes nothing, and the DLL that gives it stays unloaded.
  shared.display_required = settings_.behaviour.away_enabled &&
                            shared.idle_ms >= std::int64_t{kMinAwayMinutes} * 60000 &&
                            DisplayKeptOn();
  shared.user = ReadUserState();
  if (AnyProgramRule()) shared.program_in_front = win::ToU16(foreground_.Name());
  return shared;
}

void Watch::UpdateOverlay(bool redraw) {
  if (!screen_.Ready()) return;
  const SharedReadings shared = ReadSharedReadings();
  std::vector<PresenceInputs> inputs(screen_.Count());
  for (std::size_t i = 0; i < screen_.Count(); ++i) {
    ReminderOverlay* overlay = screen_.At(i);
    if (!overlay) continue;
    inputs[i] = ReadPresenceInputs(shared, i);
    if (overlay->Update(inputs[i], redraw)) last_restack_ = shared.now;
  }
  LogWhatHoldsBack(shared, inputs);
  events_.OnOverlaysUpdated();
  for (std::size_t i = 0; i < screen_.Count(); ++i) {
    ReminderOverlay* overlay = screen_.At(i);
    if (overlay && overlay->TakeShowingToAnnounce() && settings_.behaviour.read_by_screen_readers) {
      overlay->Window().Announce();
    }
  }
  ScheduleNextWatch(inputs);
}

// Why the reminders are off the screen goes into the log as it changes, in English for
// whoever reads it to help.
void Watch::LogWhatHoldsBack(const SharedReadings& shared,
                             const std::vector<PresenceInputs>& inputs) {
  const BehaviourChoices& rules = settings_.behaviour;
  bool away = false;
  bool stepped_aside = false;
  bool program_rule_holds = false;
  for (std::size_t i = 0; i < screen_.Count() && i < inputs.size(); ++i) {
    const ReminderOverlay* overlay = screen_.At(i);
    if (!overlay) continue;
    away = away || (rules.away_enabled && overlay->Presence().Away(inputs[i]));
    stepped_aside = stepped_aside || overlay->Presence().SteppedAside(inputs[i]);
    program_rule_holds = program_rule_holds || inputs[i].program_rule_holds;
  }
  std::wstring why;
  const auto add = [&](const wchar_t* reason) {
    why += (why.empty() ? L"" : L", ") + std::wstring(reason);
  };
  if (shared.user.paused) add(L"paused");
  if (away) add(L"away");
  if (rules.call_enabled && shared.user.in_call) {
    const std::wstring program = CallProgram();
    add((program.empty() ? std::wstring(L"in a call") : L"in a call (" + program + L")").c_str());
  }
  if (rules.quiet_enabled && shared.user.quiet) add(L"the system asks not to disturb");
  if (rules.do_not_disturb_enabled && shared.user.do_not_disturb) {
    const bool profile = do_not_disturb_watch_->Profile() == DoNotDisturbProfile::kOn;
    const bool focus = do_not_disturb_watch_->FocusSessionActive();
    add(profile && focus ? L"Do Not Disturb and a focus session"
        : profile        ? L"Do Not Disturb"
                         : L"a focus session");
  }
  if (rules.working_hours.enabled && shared.user.outside_working_hours)
    add(L"outside working hours");
  if (stepped_aside) add(L"a full-screen program in front");
  if (program_rule_holds) {
    const std::wstring program = win::ToWide(shared.program_in_front);
    add(((program.empty() ? std::wstring(L"no program known") : program) +
         L" in front (a reminder's rule)")
            .c_str());
  }
  if (why == logged_hold_back_) return;
  logged_hold_back_ = why;
  win::Log(why.empty() ? L"reminders: nothing holds them back now"
                       : L"reminders held back: " + why);
}

// Topmost windows still fall behind other topmost windows that come later: the open
// settings window, or else the overlay, is brought back to the front. It never takes
// the keyboard, and leaves the z-order alone while one of our own windows or boxes is
// in front (the maker, its boxes, a box of the settings window), so that it stays
// uncovered, and while another program's menu, tooltip or flyout lies over it: going
// to the front would cover that. The next event or tick after the popup has gone
// brings it back.
void Watch::RestackOnTop(std::int64_t now) {
  last_restack_ = now;
  if (OwnWindowInFront()) return;
  SettingsWindow& settings_window = events_.CurrentWindow();
  HWND window = settings_window.Handle();
  if (settings_window.IsOpen()) {
    if (IsWindowEnabled(window) && win::CoverOver({window}) != Cover::kTransientPopup) {
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  } else {
    // Asking the z-order is cheaper than changing it, and it changes seldom.
    std::vector<HWND> shown;
    for (std::size_t i = 0; i < screen_.Count(); ++i) {
      if (screen_.OverlayShown(i)) shown.push_back(screen_.At(i)->Window().Handle());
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
void Watch::OnWatchTick(bool window_event) {
  if (Asleep()) return;  // the window events may still come; waking ticks at once
  try {
    WatchTick(window_event);
  } catch (const std::exception& e) {
    if (failure_reported_) return;
    failure_reported_ = true;
    win::ShowErrorBox(win::DescribeException(e));
  }
}

void Watch::WatchTick(bool window_event) {
  const std::int64_t now = Now();
  // The timer's look at the program in front stands in for a foreground event missed.
  if (!window_event && AnyProgramRule()) foreground_.LookAgain();
  if (screen_.Ready()) {
    const std::vector<HWND> windows = screen_.Windows();
    std::vector<bool> in_front(windows.size(), false);
    if (settings_.behaviour.out_of_the_way) in_front = FullScreenProgramInFrontOf(windows);
    std::size_t next = 0;
    for (std::size_t i = 0; i < screen_.Count(); ++i) {
      if (ReminderOverlay* overlay = screen_.At(i))
        overlay->full_screen_in_front = in_front[next++];
    }
    UpdateOverlay();
    // A timed pause that ended, or one begun elsewhere, shows in the tray's icon.
    events_.OnHoldBackMayHaveChanged(false);
  } else {
    ScheduleNextWatch();  // only the open settings window to keep in front
  }
  // Between the window events, which bring the overlays back at once, the timer's
  // ticks look no more often than the topper's rate: a fade ticks many times a second.
  if (window_event || events_.CurrentWindow().IsOpen() || now - last_restack_ >= kWindowTopperMs) {
    RestackOnTop(now);
  }
}

// The presence's wait, or the settings window's topper while it is open; none while
// nobody can see anything. `inputs` are those of the moment the overlay was last
// brought up to date: a wait worked out for a later moment could step past the end of a
// fade that the drawing has not reached.
std::optional<UINT> Watch::NextWatchMs(const std::vector<PresenceInputs>& inputs) const {
  if (Asleep()) return std::nullopt;
  if (events_.CurrentWindow().IsOpen()) return kWindowTopperMs;
  if (!screen_.Ready()) return std::nullopt;
  std::optional<std::int64_t> wait;
  for (std::size_t i = 0; i < screen_.Count() && i < inputs.size(); ++i) {
    const ReminderOverlay* overlay = screen_.At(i);
    if (!overlay) continue;
    if (const std::optional<std::int64_t> own = overlay->Presence().NextWakeMs(inputs[i])) {
      wait = std::min(wait.value_or(*own), *own);
    }
    if (inputs[i].program_rule_holds)
      wait = std::min(wait.value_or(kProgramInFrontLookMs), kProgramInFrontLookMs);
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
bool Watch::OnSessionOrDisplayChange(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  const bool was_asleep = Asleep();
  if (message == WM_WTSSESSION_CHANGE) {
    if (wparam != WTS_SESSION_LOCK && wparam != WTS_SESSION_UNLOCK) return false;
    session_locked_ = wparam == WTS_SESSION_LOCK;
  } else if (wparam == PBT_APMSUSPEND || wparam == PBT_APMRESUMEAUTOMATIC ||
             wparam == PBT_APMRESUMESUSPEND) {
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

// Each overlay asked for the moment it was last brought up to date is as good as now.
void Watch::ScheduleNextWatch() {
  const SharedReadings shared = ReadSharedReadings();
  std::vector<PresenceInputs> inputs(screen_.Count());
  for (std::size_t i = 0; i < screen_.Count(); ++i) {
    if (screen_.At(i)) inputs[i] = ReadPresenceInputs(shared, i);
  }
  ScheduleNextWatch(inputs);
}

void Watch::ScheduleNextWatch(const std::vector<PresenceInputs>& inputs) {
  ListenForInputIfWaited(inputs);
  const UINT period = NextWatchMs(inputs).value_or(0);
  if (period == period_) return;  // a running timer keeps its rhythm
  if (period == 0) {
    KillTimer(window_, kWatchTimer);
  } else {
    win::SetCoalescableWindowTimer(window_, kWatchTimer, period, win::TimerToleranceMs(period));
  }
  period_ = period;
}

// The cursor is not watched while the user leaves the input alone; the first mouse
// input after that wakes the watch (WM_INPUT), which then looks at the cursor again.
void Watch::ListenForInputIfWaited(const std::vector<PresenceInputs>& inputs) {
  bool waited = false;
  for (std::size_t i = 0; i < screen_.Count() && i < inputs.size(); ++i) {
    const ReminderOverlay* overlay = screen_.At(i);
    if (overlay && overlay->Presence().WaitsForInput(inputs[i])) waited = true;
  }
  if (waited && !Asleep()) {
    mouse_input_watch_.Listen(window_);
  } else {
    mouse_input_watch_.Stop();
  }
}

void Watch::OnMouseInput() {
  mouse_input_watch_.Stop();
  OnWatchTick();
}

// A schedule counted from its start runs on the tick count, which a new time, time zone
// or daylight saving leaves alone, so nothing fires at once; but times of day, periods
// kept to the clock, a pause's end and the working hours are read from the clock, and
// the watch's wait for them was worked out from the old time.
void Watch::OnClockChanged() {
  KillTimer(window_, kWatchTimer);
  period_ = 0;
  UpdateOverlay();
}

// Nobody waits on a program that only keeps a picture on the screen: Windows may run it
// slowly and frugally, but not while one of its windows is open and answers the user.
void Watch::UpdatePowerThrottling() {
  const bool window_open = events_.CurrentWindow().IsOpen() || events_.MakerOpen();
  if (power_throttled_ == !window_open) return;
  power_throttled_ = !window_open;
  win::AskForPowerThrottling(*power_throttled_);
}

}  // namespace luvek

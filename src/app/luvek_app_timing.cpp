// When the reminders hold back for the user: away, do not disturb, a call, outside the
// working hours, paused; the tray's pause menu, icon and tooltip.
#include <algorithm>
#include <optional>
#include <string>

#include "app/luvek_app.h"
#include "base/path_names.h"
#include "reminding/status_text.h"
#include "overlay/step_aside_win.h"
#include "reminding/working_hours.h"
#include "win/dimmed_icon.h"
#include "win/files.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

// The local wall clock as the working hours read it: weeks from Monday, minutes of the day.
LocalTime LocalNow(int* seconds_into_minute = nullptr) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (seconds_into_minute) *seconds_into_minute = now.wSecond;
  return {(now.wDayOfWeek + 6) % 7, now.wHour * 60 + now.wMinute};
}

// Seconds since 1970 in UTC: a pause's end, which holds across a restart and a new time zone.
std::int64_t UtcSecondsNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const auto ticks = (static_cast<std::int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return ticks / 10000000 - 11644473600;
}

// A pause's end as the user reads times ("14:30" or "2:30 PM"), today or another day.
std::u16string LocalTimeText(std::int64_t utc_seconds) {
  const std::int64_t ticks = (utc_seconds + 11644473600) * 10000000;
  const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME universal{};
  SYSTEMTIME local{};
  if (!FileTimeToSystemTime(&utc, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return u"";
  }
  wchar_t text[64] = {};
  if (!GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &local, nullptr, text, 64)) return u"";
  return win::ToU16(text);
}

StatusWords TooltipWords() {
  const auto text = [](UINT id) { return win::ToU16(win::Text(id)); };
  return {text(IDS_STATUS_NEXT_REMINDER_IN),      text(IDS_STATUS_PAUSED),
          text(IDS_STATUS_PAUSED_UNTIL),          text(IDS_STATUS_AWAY),
          text(IDS_STATUS_IN_CALL),               text(IDS_STATUS_IN_CALL_WITH),
          text(IDS_STATUS_QUIET),                 text(IDS_STATUS_OUTSIDE_WORKING_HOURS),
          text(IDS_STATUS_SHOWING)};
}

}  // namespace

bool LuvekApp::Paused() const { return IsPaused(settings_.pause, UtcSecondsNow()); }

LuvekApp::UserState LuvekApp::ReadUserState() const {
  UserState state;
  state.session_away = Asleep();
  const BehaviourChoices& rules = settings_.behaviour;
  state.quiet = rules.quiet_enabled && SystemAsksForQuiet();
  // A capture the store does not tell of, or a program ended without writing its end,
  // is noticed at the program's own wakes.
  if (rules.call_enabled && call_watch_) call_watch_->LookAgainIfDue();
  state.in_call = rules.call_enabled && call_watch_ && call_watch_->InCall();
  state.outside_working_hours = rules.working_hours.enabled && !WithinWorkingHours(rules.working_hours, LocalNow());
  state.paused = Paused();
  return state;
}

std::optional<std::int64_t> LuvekApp::MsUntilTimingChange() const {
  std::optional<std::int64_t> wait;
  if (const std::optional<std::int64_t> seconds = SecondsUntilPauseEnds(settings_.pause, UtcSecondsNow())) {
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

// Saved at once: a pause must outlast the program being ended.
void LuvekApp::OnPause(PauseChoice choice) {
  settings_.pause = PauseFrom(choice, UtcSecondsNow(),
                              MinutesUntilNextStart(settings_.behaviour.working_hours, LocalNow()));
  SaveReportingErrors();
  UpdateOverlay();
  UpdateTrayLook();
}

void LuvekApp::OnResume() {
  settings_.pause = Pause{};
  SaveReportingErrors();
  UpdateOverlay();
  UpdateTrayLook();
}

// The schedule runs on the tick count, which a new time, time zone or daylight saving
// leaves alone, so nothing fires at once; but a pause's end and the working hours are
// read from the clock, and the watch's wait for them was worked out from the old time.
void LuvekApp::OnClockChanged() {
  KillTimer(application_.Handle(), kWatchTimer);
  watch_period_ = 0;
  UpdateOverlay();
  UpdateTrayLook();
}

void LuvekApp::UpdateTrayLook() {
  if (!tray_) return;
  const UserState state = ReadUserState();
  StatusFacts facts;
  facts.title = ApplicationTitleFromPath(win::ToU16(win::ProgramPath()));
  facts.paused = state.paused;
  if (state.paused && settings_.pause.kind == PauseKind::kUntilTime) {
    facts.paused_until = LocalTimeText(settings_.pause.until_utc_seconds);
  }
  const SharedReadings shared = ReadSharedReadings();
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (!overlays_[i]) continue;
    const OverlayPresence& presence = overlays_[i]->Presence();
    facts.away = facts.away || presence.Away(ReadPresenceInputs(shared, i));
    facts.shown = facts.shown || presence.Frame().shown;
    if (const std::optional<std::int64_t> next = presence.MsUntilNextShowing(shared.now)) {
      facts.next_reminder_ms = std::min(facts.next_reminder_ms.value_or(*next), *next);
    }
  }
  facts.in_call = state.in_call;
  if (state.in_call) facts.call_program = win::ToU16(call_watch_->Program());
  facts.quiet = state.quiet;
  facts.outside_working_hours = state.outside_working_hours;
  tray_shows_paused_ = state.paused;
  if (state.paused && !paused_icon_) paused_icon_ = win::DimmedIcon(ProgramIcon());
  HICON icon = state.paused && paused_icon_ ? paused_icon_.Get() : ProgramIcon();
  tray_->Change(icon, win::ToWide(StatusText(facts, TooltipWords())));
}

}  // namespace luvek

#include "reminding/overlay_presence.h"

#include <algorithm>
#include <utility>

namespace luvek {
namespace {

constexpr std::int64_t kFadeStepMs = 30;
// The cursor is looked at this often while it is near the overlay...
constexpr std::int64_t kCursorNearMs = 100;
// ...this often while the user is busy elsewhere...
constexpr std::int64_t kCursorAwayMs = 400;
// ...and not at all once the user has left the input alone: the next input wakes it.
constexpr std::int64_t kUserAwayAfterMs = 10000;
// While a full-screen program is in front, how often to look whether it has gone.
constexpr std::int64_t kSteppedAsideMs = 1000;
constexpr std::int64_t kMsPerMinute = 60000;

std::int64_t PeriodMs(const ReminderSchedule& schedule) {
  return std::int64_t{schedule.every_minutes} * kMsPerMinute;
}

}  // namespace

PresenceFrame OverlayPresence::Start(const BehaviourChoices& rules,
                                     const ReminderSchedule& schedule,
                                     const PresenceInputs& inputs) {
  rules_ = rules;
  schedule_ = schedule;
  schedule_started_ = inputs.now_ms;
  scheduled_showing_ = 0;
  showing_skipped_ = false;
  shown_now_at_.reset();
  frame_ = {true, FadedAlpha(inputs.opacity, ScheduleLevel(inputs.now_ms, false)),
            inputs.click_through};
  held_back_ = HeldBack(inputs);
  away_ = Away(inputs);
  showing_skipped_ = showing_unseen_ = held_back_;
  frame_.shown = !held_back_;
  return frame_;
}

// The new schedule's first showing begins at once, or is skipped while held back.
void OverlayPresence::SetSchedule(const ReminderSchedule& schedule, std::int64_t now_ms) {
  if (schedule == schedule_) return;
  schedule_ = schedule;
  schedule_started_ = now_ms;
  scheduled_showing_ = 0;
  showing_skipped_ = held_back_;
  appearance_due_ = false;
  if (!held_back_) CountShowing();
  shown_now_at_.reset();
}

void OverlayPresence::SetHidden(bool hidden) {
  hidden_ = hidden;
  shown_now_at_.reset();
}

void OverlayPresence::ShowNow(std::int64_t now_ms) {
  shown_now_at_ = now_ms;
  appearance_due_ = false;
  CountShowing();
}

bool OverlayPresence::Answerable() const { return frame_.shown; }

bool OverlayPresence::AnswerShowing(Answer, const PresenceInputs&, int) { return false; }

HoldReason OverlayPresence::HeldBackBy(const PresenceInputs&) const { return HoldReason::kNone; }

bool OverlayPresence::Away(const PresenceInputs& inputs) const {
  return rules_.away_enabled &&
         (inputs.session_away || (!inputs.display_required && inputs.idle_ms >= AwayAfterMs()));
}

bool OverlayPresence::HeldBack(const PresenceInputs& inputs) const {
  return Away(inputs) || (rules_.quiet_enabled && inputs.quiet) ||
         (rules_.call_enabled && inputs.in_call) ||
         (rules_.working_hours.enabled && inputs.outside_working_hours) || inputs.paused;
}

std::int64_t OverlayPresence::AwayAfterMs() const {
  return std::int64_t{std::clamp(rules_.away_minutes, kMinAwayMinutes, kMaxAwayMinutes)} *
         kMsPerMinute;
}

// A skipped showing stays off to its end, except where the schedule never ends.
double OverlayPresence::ScheduleLevel(std::int64_t now_ms, bool held_back) const {
  const bool off = hidden_ || held_back || (showing_skipped_ && !ShowsWithoutEnd(schedule_));
  double level = off ? 0.0 : ScheduledLevel(schedule_, now_ms - schedule_started_);
  if (shown_now_at_) {
    level = std::max(level, ShowingLevel(now_ms - *shown_now_at_, schedule_.for_seconds));
  }
  return level;
}

// The first showing seen after a start held back takes the start's number, and so the
// text chosen for it.
void OverlayPresence::CountShowing() {
  if (!showing_unseen_) ++showings_;
}

// A period reached after the last Update found the reminder held back began, as far as
// anyone can tell, while it was: the program updates as soon as that ends (see the
// class), so at most the time of one look is taken for it.
bool OverlayPresence::FollowSchedule(std::int64_t now_ms, bool held_back) {
  if (schedule_.always) return false;
  const std::int64_t showing = (now_ms - schedule_started_) / PeriodMs(schedule_);
  if (showing <= scheduled_showing_) return false;
  scheduled_showing_ = showing;
  showing_skipped_ = held_back;
  if (hidden_ || held_back) return false;
  CountShowing();
  return true;
}

// Back from a break, the next showing is a whole period away; one that never ends just
// shows again.
void OverlayPresence::StartAgainAfterBreak(std::int64_t now_ms) {
  if (ShowsWithoutEnd(schedule_)) return;
  schedule_started_ = now_ms;
  scheduled_showing_ = 0;
  showing_skipped_ = true;
}

// The cursor is watched only over a shown overlay that lets clicks through: one that
// takes clicks must stay visible under the cursor to be grabbed.
bool OverlayPresence::WatchesCursor(bool click_through) const {
  return rules_.fade_under_cursor && click_through && frame_.shown;
}

PresenceFrame OverlayPresence::Update(const PresenceInputs& inputs) {
  const std::int64_t now = inputs.now_ms;
  const bool held_back = HeldBack(inputs);
  const bool away = Away(inputs);
  if (away_ && !away && rules_.away_counts_as_break) StartAgainAfterBreak(now);
  if (FollowSchedule(now, held_back || held_back_)) appearance_due_ = !ShowsWithoutEnd(schedule_);
  held_back_ = held_back;
  away_ = away;
  // A one-off showing that is over is forgotten.
  if (shown_now_at_ && !MsUntilShowingChange(now - *shown_now_at_, schedule_.for_seconds)) {
    shown_now_at_.reset();
  }
  const bool faded_by_cursor = WatchesCursor(inputs.click_through) && inputs.cursor_over;
  cursor_fade_.SetTarget(faded_by_cursor ? kUnderCursorLevel : 1.0, now);
  const double level = ScheduleLevel(now, held_back);
  if (level <= 0.0 || SteppedAside(inputs)) {
    frame_.shown = false;
    return frame_;
  }
  frame_ = {true, FadedAlpha(inputs.opacity, level * cursor_fade_.LevelAt(now)),
            inputs.click_through};
  showing_unseen_ = false;
  if (std::exchange(appearance_due_, false)) ++scheduled_appearances_;
  return frame_;
}

// A skipped showing changes nothing until the next period begins.
std::optional<std::int64_t> OverlayPresence::MsUntilScheduledChange(std::int64_t now_ms) const {
  if (showing_skipped_ && !ShowsWithoutEnd(schedule_)) return MsUntilNextShowing(now_ms);
  return MsUntilScheduleChange(schedule_, now_ms - schedule_started_);
}

std::optional<std::int64_t> OverlayPresence::MsUntilNextShowing(std::int64_t now_ms) const {
  if (hidden_ || ShowsWithoutEnd(schedule_)) return std::nullopt;
  return PeriodMs(schedule_) - (now_ms - schedule_started_) % PeriodMs(schedule_);
}

// No news comes of the idle time, quiet or calls: while they hold the reminder back they
// are looked at again and again, and the idle time reaching away is waited for where it
// matters: while the reminder shows, which must then go, and where coming back will
// start a schedule again. A session that is away sends news when it returns; a pause
// and the working hours end at a time the program wakes for.
std::optional<std::int64_t> OverlayPresence::MsUntilStateLook(const PresenceInputs& inputs,
                                                              bool held_back) const {
  // Each of these ends with news or at a time the program wakes for, and the reminder
  // stays off whatever else happens meanwhile.
  if (inputs.session_away || inputs.paused ||
      (rules_.working_hours.enabled && inputs.outside_working_hours)) {
    return std::nullopt;
  }
  if (Away(inputs) || (rules_.quiet_enabled && inputs.quiet) ||
      (rules_.call_enabled && inputs.in_call)) {
    return kHeldBackLookMs;
  }
  const bool away_matters =
      frame_.shown || (rules_.away_counts_as_break && !hidden_ && !ShowsWithoutEnd(schedule_));
  if (!rules_.away_enabled || held_back || !away_matters) return std::nullopt;
  const std::int64_t until_away = AwayAfterMs() - inputs.idle_ms;
  // Past the away time only a program keeping the display on holds away off, and its
  // request ends without news.
  return until_away > 0 ? until_away : kHeldBackLookMs;
}

std::optional<std::int64_t> OverlayPresence::NextWakeMs(const PresenceInputs& inputs) const {
  const std::int64_t now = inputs.now_ms;
  const bool held_back = HeldBack(inputs);
  std::optional<std::int64_t> wait;
  const auto at_most = [&](std::int64_t ms) { wait = std::min(wait.value_or(ms), ms); };
  // A level that is fading is stepped; one that holds is woken when it next changes.
  const auto until_change = [&](std::optional<std::int64_t> change) {
    if (change) at_most(*change == 0 ? kFadeStepMs : *change);
  };
  if (cursor_fade_.MovingAt(now)) at_most(kFadeStepMs);
  if (shown_now_at_) {
    until_change(MsUntilShowingChange(now - *shown_now_at_, schedule_.for_seconds));
  }
  if (!hidden_ && !held_back) until_change(MsUntilScheduledChange(now));
  if (SteppedAside(inputs) && (!held_back || shown_now_at_)) at_most(kSteppedAsideMs);
  if (frame_.shown) {
    at_most(kOverlayTopperMs);
    if (WatchesCursor(frame_.click_through)) {
      if (inputs.cursor_near) {
        at_most(kCursorNearMs);
      } else if (inputs.idle_ms < kUserAwayAfterMs) {
        at_most(kCursorAwayMs);
      }
    }
  }
  if (const auto look = MsUntilStateLook(inputs, held_back)) at_most(*look);
  return wait;
}

bool OverlayPresence::WaitsForInput(const PresenceInputs& inputs) const {
  return WatchesCursor(frame_.click_through) && !inputs.cursor_near &&
         inputs.idle_ms >= kUserAwayAfterMs;
}

}  // namespace luvek

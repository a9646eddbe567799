#include "overlay/overlay_presence.h"

#include <algorithm>

namespace luvek {
namespace {

constexpr std::int64_t kFadeStepMs = 30;
// The cursor is looked at this often while it is near the overlay...
constexpr std::int64_t kCursorNearMs = 100;
// ...this often while the user is busy elsewhere...
constexpr std::int64_t kCursorAwayMs = 400;
// ...and only as often as the topper runs once the user has left the input alone.
constexpr std::int64_t kUserAwayAfterMs = 10000;
// While a full-screen program is in front, how often to look whether it has gone.
constexpr std::int64_t kSteppedAsideMs = 1000;

}  // namespace

PresenceFrame OverlayPresence::Start(const BehaviourChoices& rules, const ReminderSchedule& schedule,
                                     const PresenceInputs& inputs) {
  rules_ = rules;
  schedule_ = schedule;
  schedule_started_ = inputs.now_ms;
  scheduled_showing_ = 0;
  shown_now_at_.reset();
  frame_ = {true, FadedAlpha(inputs.opacity, ScheduleLevel(inputs.now_ms)), inputs.click_through};
  return frame_;
}

void OverlayPresence::SetSchedule(const ReminderSchedule& schedule, std::int64_t now_ms) {
  if (schedule == schedule_) return;
  schedule_ = schedule;
  schedule_started_ = now_ms;
  scheduled_showing_ = 0;
  ++showings_;
  shown_now_at_.reset();
}

void OverlayPresence::SetHidden(bool hidden) {
  hidden_ = hidden;
  shown_now_at_.reset();
}

void OverlayPresence::ShowNow(std::int64_t now_ms) {
  shown_now_at_ = now_ms;
  ++showings_;
}

double OverlayPresence::ScheduleLevel(std::int64_t now_ms) const {
  double level = hidden_ ? 0.0 : ScheduledLevel(schedule_, now_ms - schedule_started_);
  if (shown_now_at_) {
    level = std::max(level, ShowingLevel(now_ms - *shown_now_at_, schedule_.for_seconds));
  }
  return level;
}

// The cursor is watched only over a shown overlay that lets clicks through: one that
// takes clicks must stay visible under the cursor to be grabbed.
PresenceFrame OverlayPresence::Update(const PresenceInputs& inputs) {
  const std::int64_t now = inputs.now_ms;
  if (!schedule_.always) {
    const std::int64_t period = std::int64_t{schedule_.every_minutes} * 60000;
    const std::int64_t showing = (now - schedule_started_) / period;
    if (showing > scheduled_showing_) {
      scheduled_showing_ = showing;
      if (!hidden_) ++showings_;
    }
  }
  // A one-off showing that is over is forgotten.
  if (shown_now_at_ && !MsUntilShowingChange(now - *shown_now_at_, schedule_.for_seconds)) {
    shown_now_at_.reset();
  }
  const bool watch_cursor = rules_.fade_under_cursor && inputs.click_through && frame_.shown;
  cursor_fade_.SetTarget(watch_cursor && inputs.cursor_over ? kUnderCursorLevel : 1.0, now);
  const double level = ScheduleLevel(now);
  if (level <= 0.0 || SteppedAside(inputs)) {
    frame_.shown = false;
    return frame_;
  }
  frame_ = {true, FadedAlpha(inputs.opacity, level * cursor_fade_.LevelAt(now)), inputs.click_through};
  return frame_;
}

std::optional<std::int64_t> OverlayPresence::NextWakeMs(const PresenceInputs& inputs) const {
  const std::int64_t now = inputs.now_ms;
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
  if (!hidden_) until_change(MsUntilScheduleChange(schedule_, now - schedule_started_));
  if (SteppedAside(inputs)) at_most(kSteppedAsideMs);
  if (frame_.shown) {
    at_most(kOverlayTopperMs);
    if (rules_.fade_under_cursor && frame_.click_through) {
      if (inputs.cursor_near) {
        at_most(kCursorNearMs);
      } else if (inputs.idle_ms < kUserAwayAfterMs) {
        at_most(kCursorAwayMs);
      }
    }
  }
  return wait;
}

}  // namespace luvek

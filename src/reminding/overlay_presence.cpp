#include "reminding/overlay_presence.h"

#include <algorithm>
#include <utility>

#include "reminding/working_hours.h"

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
constexpr std::int64_t kMsPerDay = 24 * 60 * kMsPerMinute;
// A moment of the clock found later than this after it came was passed while the
// program could not look (asleep, or the clock set forward past it): not shown late.
constexpr std::int64_t kLateAfterMs = kMsPerMinute;
// Moments looked back over at most, after a long hold or a jump of the clock.
constexpr std::int64_t kMomentsLookBackMs = 8 * kMsPerDay;

LocalTime LocalTimeOf(std::int64_t local_ms) {
  const std::int64_t day = local_ms >= 0 ? local_ms / kMsPerDay : (local_ms + 1) / kMsPerDay - 1;
  const std::int64_t into_day = local_ms - day * kMsPerDay;
  return {static_cast<int>(((day + 3) % 7 + 7) % 7), static_cast<int>(into_day / kMsPerMinute)};
}

double FadeInLevel(std::int64_t elapsed_ms) {
  return std::clamp(static_cast<double>(elapsed_ms) / kScheduleFadeMs, 0.0, 1.0);
}

std::int64_t PeriodMs(const ReminderSchedule& schedule) {
  return std::int64_t{schedule.every_minutes} * kMsPerMinute;
}

}  // namespace

PresenceFrame OverlayPresence::Start(const BehaviourChoices& rules,
                                     const ReminderSchedule& schedule,
                                     const PresenceInputs& inputs) {
  rules_ = rules;
  schedule_ = schedule;
  local_offset_ = inputs.local_ms - inputs.now_ms;
  ForgetAnswersAndMoments(inputs.now_ms);
  schedule_started_ = inputs.now_ms;
  scheduled_showing_ = 0;
  showing_skipped_ = false;
  shown_now_at_.reset();
  held_back_ = HeldBack(inputs);
  held_by_ = BeginHold(inputs);
  away_ = Away(inputs);
  // The start's showing is showing number one: it counts no other.
  if (!held_back_ && !ShowsWithoutEnd(schedule_) && !FollowsLocalClock(schedule_)) {
    if (ByMoments()) one_off_at_ = inputs.now_ms;
    appearing_ = Appearing::kNew;
  }
  frame_ = {true, FadedAlpha(inputs.opacity, ScheduleLevel(inputs.now_ms, false, true)),
            inputs.click_through};
  // A schedule kept to the clock shows nothing until its first moment, which takes the
  // start's number.
  const bool waits_for_clock = FollowsLocalClock(schedule_);
  showing_skipped_ = showing_unseen_ = held_back_ || waits_for_clock;
  frame_.shown = !held_back_ && !waits_for_clock;
  answerable_ = frame_.shown;
  return frame_;
}

// What the last schedule's showings left behind means nothing to a new one.
void OverlayPresence::ForgetAnswersAndMoments(std::int64_t now_ms) {
  one_off_at_.reset();
  snoozed_until_.reset();
  off_until_.reset();
  back_at_.reset();
  waiting_.reset();
  appearing_ = Appearing::kNone;
  on_screen_ = false;
  last_moment_ = MomentAt(now_ms);
}

// The new schedule's first showing begins at once, or is skipped while held back; one
// kept to the clock waits for its first moment.
void OverlayPresence::SetSchedule(const ReminderSchedule& schedule, std::int64_t now_ms) {
  if (schedule == schedule_) return;
  schedule_ = schedule;
  ForgetAnswersAndMoments(now_ms);
  schedule_started_ = now_ms;
  scheduled_showing_ = 0;
  showing_skipped_ = held_back_ || FollowsLocalClock(schedule_);
  appearance_due_ = false;
  shown_now_at_.reset();
  if (held_back_ || FollowsLocalClock(schedule_)) return;
  CountShowing();
  if (ByMoments()) {
    one_off_at_ = now_ms;
    appearing_ = Appearing::kNew;
  } else if (!ShowsWithoutEnd(schedule_)) {
    appearing_ = Appearing::kNew;
  }
}

void OverlayPresence::SetHidden(bool hidden) {
  hidden_ = hidden;
  shown_now_at_.reset();
  if (hidden) waiting_.reset();
}

void OverlayPresence::ShowNow(std::int64_t now_ms) {
  shown_now_at_ = now_ms;
  appearance_due_ = false;
  waiting_.reset();
  CountShowing();
}

// A reminder that never leaves the screen goes for a while; any other showing ends,
// and Snooze brings it back later.
bool OverlayPresence::AnswerShowing(Answer answer, const PresenceInputs& inputs,
                                    int snooze_minutes) {
  if (!Answerable()) return false;
  const std::int64_t now = inputs.now_ms;
  local_offset_ = inputs.local_ms - now;
  const double level = ScheduleLevel(now, HeldBack(inputs), false);
  const std::int64_t snooze_ms =
      std::int64_t{snooze_minutes > 0 ? snooze_minutes : kDefaultSnoozeMinutes} * kMsPerMinute;
  shown_now_at_.reset();
  one_off_at_.reset();
  snoozed_until_.reset();
  if (ShowsWithoutEnd(schedule_)) {
    const std::int64_t local_now = now + local_offset_;
    const std::int64_t minute_start = local_now - local_now % kMsPerMinute;
    const int minutes = MinutesUntilNextStart(rules_.working_hours, LocalTimeOf(local_now));
    off_until_ = answer == Answer::kDone
                     ? OffUntil{true, minute_start + std::int64_t{minutes} * kMsPerMinute}
                     : OffUntil{false, now + snooze_ms};
    back_at_.reset();
  } else {
    showing_skipped_ = true;
    if (answer == Answer::kSnooze) snoozed_until_ = now + snooze_ms;
  }
  fade_out_at_.reset();
  if (answer == Answer::kDone) {
    fade_out_at_ = now;
    fade_out_level_ = level;
  }
  on_screen_ = false;
  appearing_ = Appearing::kNone;
  appearance_due_ = false;
  answerable_ = false;
  ++(answer == Answer::kDone ? counts_.done : counts_.snoozed);
  return true;
}

HoldReason OverlayPresence::HeldBackBy(const PresenceInputs& inputs) const {
  return HoldOf(inputs, true);
}

HoldReason OverlayPresence::HoldOf(const PresenceInputs& inputs, bool with_full_screen) const {
  if (Away(inputs)) return HoldReason::kAway;
  if (inputs.paused) return HoldReason::kPaused;
  if (rules_.working_hours.enabled && inputs.outside_working_hours)
    return HoldReason::kOutsideWorkingHours;
  if (rules_.call_enabled && inputs.in_call) return HoldReason::kInCall;
  if ((rules_.quiet_enabled && inputs.quiet) ||
      (rules_.do_not_disturb_enabled && inputs.do_not_disturb)) {
    return HoldReason::kQuiet;
  }
  if (with_full_screen && SteppedAside(inputs)) return HoldReason::kFullScreen;
  if (inputs.program_rule_holds) return HoldReason::kProgramRule;
  return HoldReason::kNone;
}

bool OverlayPresence::Away(const PresenceInputs& inputs) const {
  return rules_.away_enabled &&
         (inputs.session_away || (!inputs.display_required && inputs.idle_ms >= AwayAfterMs()));
}

bool OverlayPresence::HeldBack(const PresenceInputs& inputs) const {
  return HoldOf(inputs, false) != HoldReason::kNone;
}

std::int64_t OverlayPresence::AwayAfterMs() const {
  return std::int64_t{std::clamp(rules_.away_minutes, kMinAwayMinutes, kMaxAwayMinutes)} *
         kMsPerMinute;
}

bool OverlayPresence::ByMoments() const {
  return !ShowsWithoutEnd(schedule_) &&
         (FollowsLocalClock(schedule_) || (!schedule_.always && schedule_.until_answered));
}

std::int64_t OverlayPresence::MomentAt(std::int64_t now_ms) const {
  return FollowsLocalClock(schedule_) ? now_ms + local_offset_ : now_ms;
}

// Moments of the local clock, or periods from the start on the program's clock.
std::optional<std::int64_t> OverlayPresence::NextMomentAfter(std::int64_t moment) const {
  if (FollowsLocalClock(schedule_)) return NextLocalShowing(schedule_, moment);
  const std::int64_t period = PeriodMs(schedule_);
  const std::int64_t since = std::max<std::int64_t>(moment - schedule_started_, -1);
  return schedule_started_ + (since < 0 ? 0 : (since / period + 1) * period);
}

// The schedule's own part of the level: a skipped or answered showing stays off to its
// end, except where the schedule never ends; a one-off showing adds to it.
double OverlayPresence::OwnLevel(std::int64_t now_ms) const {
  if (off_until_) return 0.0;
  double level = 0.0;
  if (ShowsWithoutEnd(schedule_)) {
    level = ScheduledLevel(schedule_, now_ms - schedule_started_);
    if (back_at_) level = std::min(level, FadeInLevel(now_ms - *back_at_));
  } else if (!ByMoments() && !showing_skipped_) {
    level = ScheduledLevel(schedule_, now_ms - schedule_started_);
  }
  if (one_off_at_) level = std::max(level, OneShowingLevel(schedule_, now_ms - *one_off_at_));
  return level;
}

double OverlayPresence::ScheduleLevel(std::int64_t now_ms, bool held_back,
                                      bool with_fade_out) const {
  double level = hidden_ || held_back ? 0.0 : OwnLevel(now_ms);
  if (shown_now_at_) level = std::max(level, OneShowingLevel(schedule_, now_ms - *shown_now_at_));
  if (with_fade_out && fade_out_at_) {
    const double left = 1.0 - static_cast<double>(now_ms - *fade_out_at_) / kScheduleFadeMs;
    level = std::max(level, fade_out_level_ * std::clamp(left, 0.0, 1.0));
  }
  return level;
}

// The first showing seen after a start held back takes the start's number, and so the
// text chosen for it.
void OverlayPresence::CountShowing() {
  if (!showing_unseen_) ++showings_;
}

void OverlayPresence::HoldShowings(HoldReason reason, std::uint64_t count) {
  counts_.held_back[static_cast<std::size_t>(reason)] += count;
  if (catch_up_ && CatchesUp(reason)) waiting_ = reason;
}

// A showing already on the screen gives way to the one that begins.
void OverlayPresence::BeginOneOff(std::int64_t at_ms, Appearing kind) {
  if (on_screen_) ++counts_.ran_out;
  on_screen_ = false;
  one_off_at_ = at_ms;
  appearing_ = kind;
  if (kind != Appearing::kBack) CountShowing();
}

bool OverlayPresence::FollowSchedule(std::int64_t now_ms, HoldReason held_by) {
  if (schedule_.always) return false;
  return ByMoments() ? FollowMoments(now_ms, held_by) : FollowPeriods(now_ms, held_by);
}

// A period reached after the last Update found the reminder held back began, as far as
// anyone can tell, while it was: the program updates as soon as that ends (see the
// class), so at most the time of one look is taken for it.
bool OverlayPresence::FollowPeriods(std::int64_t now_ms, HoldReason held_by) {
  const std::int64_t showing = (now_ms - schedule_started_) / PeriodMs(schedule_);
  if (showing <= scheduled_showing_) return false;
  const std::int64_t began = showing - scheduled_showing_;
  scheduled_showing_ = showing;
  const bool held = held_by != HoldReason::kNone;
  showing_skipped_ = held;
  if (hidden_ || held) {
    if (!hidden_ && !ShowsWithoutEnd(schedule_))
      HoldShowings(held_by, static_cast<std::uint64_t>(began));
    return false;
  }
  if (!ShowsWithoutEnd(schedule_)) {
    if (on_screen_) ++counts_.ran_out;
    on_screen_ = false;
    one_off_at_.reset();
    appearing_ = Appearing::kNew;
  }
  CountShowing();
  return true;
}

// Of the moments reached since the last Update only the latest may show; all of them
// count as held back when a hold covered them. A showing that stays until answered and
// is still on the screen carries on through a new moment.
bool OverlayPresence::FollowMoments(std::int64_t now_ms, HoldReason held_by) {
  const std::int64_t moment_now = MomentAt(now_ms);
  std::int64_t from = std::max(last_moment_, moment_now - kMomentsLookBackMs);
  std::optional<std::int64_t> latest;
  std::uint64_t reached = 0;
  for (auto next = NextMomentAfter(from); next && *next <= moment_now;
       next = NextMomentAfter(*next)) {
    latest = next;
    ++reached;
  }
  if (!latest) return false;
  last_moment_ = *latest;
  if (hidden_ || (schedule_.until_answered && one_off_at_)) return false;
  if (held_by != HoldReason::kNone) {
    HoldShowings(held_by, reached);
    return false;
  }
  const std::int64_t late = moment_now - *latest;
  if (FollowsLocalClock(schedule_) && late > kLateAfterMs) return false;
  BeginOneOff(now_ms - late, Appearing::kNew);
  return true;
}

// A snoozed showing comes back as a showing that begins; a reminder that never leaves
// the screen, answered, fades in again once its time off is over.
void OverlayPresence::FollowAnswers(std::int64_t now_ms, HoldReason held_by) {
  if (off_until_ && (off_until_->local ? now_ms + local_offset_ : now_ms) >= off_until_->at) {
    off_until_.reset();
    back_at_ = now_ms;
  }
  if (!snoozed_until_ || now_ms < *snoozed_until_) return;
  snoozed_until_.reset();
  if (hidden_) return;
  if (held_by != HoldReason::kNone) {
    HoldShowings(held_by, 1);
    return;
  }
  BeginOneOff(now_ms, Appearing::kBack);
  appearance_due_ = true;
}

// A waiting showing shows as soon as nothing holds the reminder back, and is dropped
// when a hold comes that is not caught up after.
void OverlayPresence::FollowWaiting(std::int64_t now_ms, HoldReason held_by) {
  if (!waiting_) return;
  if (held_by == HoldReason::kNone) {
    waiting_.reset();
    BeginOneOff(now_ms, Appearing::kCaughtUp);
    appearance_due_ = true;
  } else if (CatchesUp(held_by)) {
    waiting_ = held_by;
  } else {
    waiting_.reset();
  }
}

// Time away counts as a break from the last input before it to the first after it.
void OverlayPresence::FollowAway(const PresenceInputs& inputs, bool away) {
  const std::int64_t last_input = inputs.now_ms - (inputs.display_required ? 0 : inputs.idle_ms);
  if (!away_ && away) away_since_ = last_input;
  if (!away_ || away || !rules_.away_counts_as_break) return;
  counts_.break_ms += std::max<std::int64_t>(0, last_input - away_since_);
  StartAgainAfterBreak(inputs.now_ms);
}

bool OverlayPresence::ShowingInTime(std::int64_t now_ms) const {
  if (one_off_at_ && OneShowingInTime(schedule_, now_ms - *one_off_at_)) return true;
  if (ByMoments() || showing_skipped_ || ShowsWithoutEnd(schedule_) || schedule_.always)
    return false;
  const std::int64_t elapsed = now_ms - schedule_started_;
  return elapsed / PeriodMs(schedule_) == scheduled_showing_ &&
         OneShowingInTime(schedule_, elapsed % PeriodMs(schedule_));
}

// A showing whose time is over is forgotten; one that came on and was not answered ran
// out.
void OverlayPresence::EndShowingsOver(std::int64_t now_ms) {
  if (!ShowingInTime(now_ms)) {
    if (on_screen_) ++counts_.ran_out;
    on_screen_ = false;
    appearing_ = Appearing::kNone;
  }
  if (one_off_at_ && !OneShowingInTime(schedule_, now_ms - *one_off_at_)) one_off_at_.reset();
  if (fade_out_at_ && now_ms - *fade_out_at_ >= kScheduleFadeMs) fade_out_at_.reset();
}

void OverlayPresence::NoteAppearance(std::int64_t now_ms) {
  if (appearing_ == Appearing::kNone || OwnLevel(now_ms) <= 0.0) return;
  if (appearing_ == Appearing::kNew) ++counts_.came_on;
  if (appearing_ == Appearing::kCaughtUp) ++counts_.caught_up;
  appearing_ = Appearing::kNone;
  on_screen_ = true;
}

// Back from a break, the next showing is a whole period away; one that never ends just
// shows again, and one kept to the clock keeps to it.
void OverlayPresence::StartAgainAfterBreak(std::int64_t now_ms) {
  if (ShowsWithoutEnd(schedule_) || FollowsLocalClock(schedule_)) return;
  schedule_started_ = now_ms;
  scheduled_showing_ = 0;
  showing_skipped_ = true;
  last_moment_ = now_ms;
}

// The cursor is watched only over a shown overlay that lets clicks through: one that
// takes clicks must stay visible under the cursor to be grabbed.
bool OverlayPresence::WatchesCursor(bool click_through) const {
  return rules_.fade_under_cursor && click_through && frame_.shown;
}

PresenceFrame OverlayPresence::Update(const PresenceInputs& inputs) {
  const std::int64_t now = inputs.now_ms;
  local_offset_ = inputs.local_ms - now;
  const bool held_back = HeldBack(inputs);
  const HoldReason held_by = BeginHold(inputs);
  const bool away = Away(inputs);
  FollowAway(inputs, away);
  EndShowingsOver(now);
  // A moment reached just after a hold ended began, as far as anyone can tell, in it.
  const HoldReason began_held_by = held_by != HoldReason::kNone ? held_by : held_by_;
  if (FollowSchedule(now, began_held_by)) appearance_due_ = !ShowsWithoutEnd(schedule_);
  FollowAnswers(now, began_held_by);
  FollowWaiting(now, held_by);
  held_back_ = held_back;
  held_by_ = held_by;
  away_ = away;
  // A one-off showing that is over is forgotten.
  if (shown_now_at_ && !MsUntilOneShowingChange(schedule_, now - *shown_now_at_)) {
    shown_now_at_.reset();
  }
  const bool faded_by_cursor = WatchesCursor(inputs.click_through) && inputs.cursor_over;
  cursor_fade_.SetTarget(faded_by_cursor ? kUnderCursorLevel : 1.0, now);
  const double level = ScheduleLevel(now, held_back, true);
  answerable_ = ScheduleLevel(now, held_back, false) > 0.0;
  if (level <= 0.0 || SteppedAside(inputs)) {
    frame_.shown = false;
    return frame_;
  }
  frame_ = {true, FadedAlpha(inputs.opacity, level * cursor_fade_.LevelAt(now)),
            inputs.click_through};
  showing_unseen_ = false;
  if (!held_back) NoteAppearance(now);
  if (std::exchange(appearance_due_, false)) ++scheduled_appearances_;
  return frame_;
}

// The next period's or moment's start; a snoozed showing's return.
std::optional<std::int64_t> OverlayPresence::MsUntilPeriodOrMoment(std::int64_t now_ms) const {
  std::optional<std::int64_t> wait;
  if (ByMoments()) {
    const std::int64_t moment_now = MomentAt(now_ms);
    if (const auto next = NextMomentAfter(std::max(last_moment_, moment_now)))
      wait = *next - moment_now;
  } else if (!schedule_.always) {
    wait = PeriodMs(schedule_) - (now_ms - schedule_started_) % PeriodMs(schedule_);
  }
  if (snoozed_until_) {
    const std::int64_t back = std::max<std::int64_t>(1, *snoozed_until_ - now_ms);
    wait = std::min(wait.value_or(back), back);
  }
  return wait;
}

// A skipped or answered showing changes nothing until the next one begins; 0 means a
// level that is moving.
std::optional<std::int64_t> OverlayPresence::MsUntilScheduledChange(std::int64_t now_ms) const {
  if (off_until_) {
    const std::int64_t at = off_until_->local ? now_ms + local_offset_ : now_ms;
    return std::max<std::int64_t>(1, off_until_->at - at);
  }
  std::optional<std::int64_t> wait;
  const auto at_most = [&](std::optional<std::int64_t> ms) {
    if (ms) wait = std::min(wait.value_or(*ms), *ms);
  };
  if (one_off_at_) at_most(MsUntilOneShowingChange(schedule_, now_ms - *one_off_at_));
  if (back_at_ && now_ms - *back_at_ < kScheduleFadeMs) at_most(0);
  if (ByMoments() || (showing_skipped_ && !ShowsWithoutEnd(schedule_))) {
    at_most(MsUntilPeriodOrMoment(now_ms));
  } else {
    at_most(MsUntilScheduleChange(schedule_, now_ms - schedule_started_));
    if (snoozed_until_) at_most(std::max<std::int64_t>(1, *snoozed_until_ - now_ms));
  }
  return wait;
}

std::optional<std::int64_t> OverlayPresence::MsUntilNextShowing(std::int64_t now_ms) const {
  if (hidden_ || ShowsWithoutEnd(schedule_)) return std::nullopt;
  return MsUntilPeriodOrMoment(now_ms);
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
  // A schedule kept to the clock starts nothing again after a break.
  const bool away_matters =
      frame_.shown || (rules_.away_counts_as_break && !hidden_ && !ShowsWithoutEnd(schedule_) &&
                       !FollowsLocalClock(schedule_));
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
  if (fade_out_at_ && now - *fade_out_at_ < kScheduleFadeMs) at_most(kFadeStepMs);
  if (shown_now_at_) until_change(MsUntilOneShowingChange(schedule_, now - *shown_now_at_));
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

#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "reminding/behaviour_choices.h"
#include "reminding/fade.h"
#include "reminding/hold_reason.h"
#include "reminding/reminder_schedule.h"

namespace luvek {

// The overlay under the cursor fades to this part of its opacity, in about 150 ms.
inline constexpr double kUnderCursorLevel = 0.2;
inline constexpr double kCursorFadeMsPerUnit = 150 / (1 - kUnderCursorLevel);
// How far around the overlay, in pixels, the cursor counts as near it.
inline constexpr int kCursorNearMargin = 96;
// How often a shown overlay is looked at, and brought back on top if another window
// covers it, when nothing else wakes the program: a safety check, since a window of
// another program shown or coming to the foreground does it at once where the system
// reports that, and the z-order itself changes without any dependable news.
inline constexpr std::int64_t kOverlayTopperMs = 60000;
// How often the idle time, quiet and calls are looked at while one of them holds the
// reminder back: six times a minute.
inline constexpr std::int64_t kHeldBackLookMs = 10000;

// What the program reads from the system before it asks what the overlay shows.
struct PresenceInputs {
  std::int64_t now_ms = 0;  // the program's clock
  int opacity = 255;        // as the user chose it, 50..255
  bool click_through = false;
  bool cursor_over = false;  // the cursor is on the overlay
  bool cursor_near = false;  // within kCursorNearMargin of it
  std::int64_t idle_ms = 0;  // since the user last used the mouse or the keyboard
  // Some program keeps the display on (a video or a presentation playing, a keep-awake
  // tool; Windows does not say which): the user is watching, however long the input
  // rests. The program reads it with the idle time; no news comes when it ends.
  bool display_required = false;
  bool full_screen_in_front = false;  // a full-screen program covers the overlay's monitor
  // The user's state, each false while nothing happens. The program reads quiet and
  // in_call at every wake, learns session_away from the system's news, and computes
  // outside_working_hours (WithinWorkingHours) and paused (IsPaused) from the clock.
  bool session_away = false;  // the session is locked, or the display off or asleep
  bool quiet = false;         // the system says do not disturb
  bool in_call = false;       // a camera or a microphone is in use
  bool outside_working_hours = false;
  bool paused = false;
  // Windows' Do Not Disturb (Focus Assist) or a focus session is on, as far as known.
  bool do_not_disturb = false;
  // This reminder's rule for the program in front holds it back now.
  bool program_rule_holds = false;
  // The local wall clock: milliseconds since 1970-01-01 00:00 as the local clock reads
  // it (UTC plus the time zone's offset now). Times of day and periods kept to the clock
  // follow it; a jump (the clock or the zone changed, a sleep) is seen at the next
  // Update.
  std::int64_t local_ms = 0;
};

// How the user answers a showing on the screen.
enum class Answer { kDone, kSnooze };

// What became of a reminder's showings since the start, for the history: counters that
// only grow, each by one as a thing happens.
struct ShowingCounts {
  std::uint64_t came_on = 0;  // showings of the schedule that came on the screen
  std::uint64_t done = 0;     // answered Done
  std::uint64_t snoozed = 0;  // answered Snooze
  std::uint64_t ran_out = 0;  // left on the screen until their time was over
  // Showings of the schedule that began while held back, by HoldReason.
  std::array<std::uint64_t, kHoldReasons> held_back{};
  std::uint64_t caught_up = 0;  // shown once the hold ended
  std::int64_t break_ms = 0;    // time away that counted as a break
  bool operator==(const ShowingCounts&) const = default;
};

// What the overlay's window shows. While hidden, `alpha` and `click_through` keep what
// was last drawn.
struct PresenceFrame {
  bool shown = false;
  int alpha = -1;
  bool click_through = false;
  bool operator==(const PresenceFrame&) const = default;
};

// When the overlay shows and how strongly: its schedule, "Show reminder now", "Hide
// reminder", the user's answers, the fade under the cursor and stepping aside for
// full-screen programs, as a clock-driven state with no system calls. The program reads
// the system into PresenceInputs, draws the frame that Update returns, and sleeps
// NextWakeMs.
//
// The user's state holds the reminder back (HeldBack): while the user is away, the
// system is quiet or Do Not Disturb is on, a call is on, outside working hours, while
// paused, or while the reminder's rule for the program in front holds (each as its
// choice allows), the reminder is off the screen. A scheduled showing that begins then
// is skipped: it does not show when the state ends, even within its seconds, is not
// made up for later, and is no new showing in Showings(), so a rotation of texts does
// not move on for a showing nobody saw. One that began before goes on once the state
// ends. Coming back from away, when away counts as a break, starts the schedule again:
// its next showing comes a full period after the return, not at it. A reminder that
// never leaves the screen (always, or showings as long as their period) shows again as
// soon as nothing holds it back. "Show reminder now" is the user asking: it shows for
// its length whatever holds the reminder back (a full-screen program still makes it
// step aside, as before).
//
// Catching up (SetCatchUp, off unless set): a showing that begins while held back by a
// state that passes (CatchesUp: a call, quiet or Do Not Disturb, a full-screen program,
// the rule for the program in front) waits instead, and is shown once, for its length,
// as soon as nothing holds the reminder back. Away, a pause or the working hours drop a
// waiting showing: time away is a break, and the other two the user chose.
//
// Times of day and periods kept to the clock follow PresenceInputs::local_ms: each
// moment is shown once, when the program is awake at it. A moment the clock passed
// while the program could not look (asleep, or the clock or the zone set forward past
// it) is not shown late; one passed while held back counts as held back, and catches
// up as above. When the clock goes back, no moment already reached is shown again: the
// showings go on from the first moment after the latest one reached.
//
// The presence learns that a state ended only at an Update, so the program calls
// Update whenever the session's news arrives (both ways), when a pause starts or ends
// (at SecondsUntilPauseEnds, or when the user resumes), when working hours start or
// end (at MinutesUntilChange), when Do Not Disturb or the program in front changes, and
// at once when the clock or the time zone changes; NextWakeMs wakes only for what needs
// looking at: the idle time, quiet and calls, and the schedule's own moments.
class OverlayPresence {
 public:
  // The first frame: shown, at the schedule's level at `inputs.now_ms`, where the
  // schedule starts. A schedule that fades the reminder in starts it from nothing. A
  // reminder held back at the start is not shown, and its first showing is skipped.
  PresenceFrame Start(const BehaviourChoices& rules, const ReminderSchedule& schedule,
                      const PresenceInputs& inputs);

  // The choices for all reminders; the schedule keeps running.
  void SetRules(const BehaviourChoices& rules) { rules_ = rules; }
  const BehaviourChoices& Rules() const { return rules_; }
  // A changed schedule starts its time again, and ends a "Show reminder now".
  void SetSchedule(const ReminderSchedule& schedule, std::int64_t now_ms);
  const ReminderSchedule& Schedule() const { return schedule_; }

  // Whether a showing held back by a state that passes is shown once the state ends.
  void SetCatchUp(bool catch_up) { catch_up_ = catch_up; }

  // Whether a showing is on the screen for the user to answer: shown, and not fading
  // out after Done.
  bool Answerable() const { return frame_.shown && answerable_; }
  // Answers the showing on the screen: Done ends it now (it fades out); Snooze hides it
  // now and shows it again `snooze_minutes` later, once, for its length (or until
  // answered), unless something holds the reminder back then (as any showing that
  // begins). A reminder that never leaves the screen goes instead: Done until the next
  // start of the working hours (kMorningMinute without them) on the local clock, Snooze
  // for `snooze_minutes`; then it fades in again. Done also drops a snoozed showing to
  // come. False, and nothing changes, when there was none to answer. The next Update
  // draws the change.
  bool AnswerShowing(Answer answer, const PresenceInputs& inputs, int snooze_minutes);
  // What holds the reminder back now, the first reason in HoldReason's order; stepping
  // aside for a full-screen program is kFullScreen.
  HoldReason HeldBackBy(const PresenceInputs& inputs) const;
  // What a held-back showing waits for, to be shown once it ends; none when none waits.
  std::optional<HoldReason> Waiting() const { return waiting_; }
  // Each counted once as it happens: came_on as a showing of the schedule first shows
  // (the start's included, none of a reminder that never leaves the screen), caught_up
  // as a waiting one first shows, done and snoozed at each answer, ran_out when a
  // showing that came on ends unanswered (its time over, or a new showing in its place;
  // a snoozed one that came back included), held_back for each showing of the schedule
  // that began while held back (a snoozed one coming back included), break_ms as the
  // user comes back from away that counts as a break (from the last input to the first).
  const ShowingCounts& Counts() const { return counts_; }

  // "Hide reminder" for this run; showing or hiding ends a "Show reminder now".
  void SetHidden(bool hidden);
  bool Hidden() const { return hidden_; }
  // One showing of the schedule's length from `now_ms`, whatever the schedule says.
  void ShowNow(std::int64_t now_ms);
  // Whether the reminder is ever off the screen by the user's choices, so that
  // "Show reminder now" means something.
  bool SometimesHidden() const { return hidden_ || !schedule_.always; }

  // Brings the frame to what it should be at `inputs.now_ms`.
  PresenceFrame Update(const PresenceInputs& inputs);
  // How many showings have begun: one at the start, one for each period of the
  // schedule or moment of the clock reached by an Update, one for each "Show reminder
  // now", one for each caught-up showing as it shows; none for a showing skipped or
  // waiting while held back, nor for a snoozed one coming back, nor for the first one
  // seen after a start held back (or of a schedule kept to the clock), which takes the
  // start's place. A reminder with several texts takes the next one when this grows.
  std::uint64_t Showings() const { return showings_; }
  // How many showings of the schedule have come on the screen, each counted when it
  // first shows, a caught-up one and a snoozed one coming back included: not the first
  // at the start, nor one the user asked for ("Show reminder now", a changed schedule),
  // nor a skipped one, nor any of a reminder that never leaves the screen. A sound goes
  // with each.
  std::uint64_t ScheduledAppearances() const { return scheduled_appearances_; }
  const PresenceFrame& Frame() const { return frame_; }
  bool SteppedAside(const PresenceInputs& inputs) const {
    return rules_.out_of_the_way && inputs.full_screen_in_front;
  }
  // Away: locked, the display off or asleep, or no input for the chosen minutes while no
  // program keeps the display on. Time watching is no time away, and so no break.
  bool Away(const PresenceInputs& inputs) const;
  // Whether the user's state keeps the schedule's showings off the screen.
  bool HeldBack(const PresenceInputs& inputs) const;

  // The longest wait, from the moment of the last Update, that still notices every
  // change in time; none when nothing changes without the user or the system. While
  // away by idle time, quiet or in a call, it looks again every kHeldBackLookMs, even
  // with nothing to show, so that a showing that begins after the state ended is not
  // taken for one that began in it (not while the session is away: its news wakes the
  // program). Before the idle time reaches away, it wakes when it would, where that
  // matters: while the reminder shows, and to start a schedule again after a break; past
  // it while a program keeps the display on, every kHeldBackLookMs, to notice the end.
  std::optional<std::int64_t> NextWakeMs(const PresenceInputs& inputs) const;
  // Whether the fade under the cursor stopped looking at the cursor because the user
  // left the input alone: the program then asks the system for news of the next mouse
  // input, and wakes with it to look again.
  bool WaitsForInput(const PresenceInputs& inputs) const;

  // Milliseconds from `now_ms` until the schedule's next showing begins, for the tray's
  // tooltip; none while hidden or for a reminder that never leaves the screen. Whether
  // that showing is skipped is known only when it begins.
  std::optional<std::int64_t> MsUntilNextShowing(std::int64_t now_ms) const;

 private:
  // Whether the fade under the cursor follows the cursor over the frame shown, with
  // `click_through` as the overlay has it.
  bool WatchesCursor(bool click_through) const;
  std::optional<std::int64_t> MsUntilScheduledChange(std::int64_t now_ms) const;
  std::int64_t AwayAfterMs() const;
  std::optional<std::int64_t> MsUntilStateLook(const PresenceInputs& inputs, bool held_back) const;
  // What holds the reminder back, a full-screen program only when `with_full_screen`.
  HoldReason HoldOf(const PresenceInputs& inputs, bool with_full_screen) const;
  // What a showing beginning now is held back by: a full-screen program only when the
  // showing would wait for it.
  HoldReason BeginHold(const PresenceInputs& inputs) const { return HoldOf(inputs, catch_up_); }
  // Whether the schedule's showings are one-off showings begun at moments (of the local
  // clock, or of a period counted from the start for showings that stay until answered).
  bool ByMoments() const;
  std::int64_t MomentAt(std::int64_t now_ms) const;
  std::optional<std::int64_t> NextMomentAfter(std::int64_t moment) const;
  double OwnLevel(std::int64_t now_ms) const;
  double ScheduleLevel(std::int64_t now_ms, bool held_back, bool with_fade_out) const;
  bool ShowingInTime(std::int64_t now_ms) const;
  // True when a showing of the schedule began that may come on the screen.
  bool FollowSchedule(std::int64_t now_ms, HoldReason held_by);
  bool FollowPeriods(std::int64_t now_ms, HoldReason held_by);
  bool FollowMoments(std::int64_t now_ms, HoldReason held_by);
  void FollowAnswers(std::int64_t now_ms, HoldReason held_by);
  void FollowWaiting(std::int64_t now_ms, HoldReason held_by);
  void FollowAway(const PresenceInputs& inputs, bool away);
  void EndShowingsOver(std::int64_t now_ms);
  void NoteAppearance(std::int64_t now_ms);
  // `count` showings began while held back by `reason`.
  void HoldShowings(HoldReason reason, std::uint64_t count);
  // A one-off showing of the schedule begins at `at_ms`, to be counted as `kind`.
  enum class Appearing { kNone, kNew, kCaughtUp, kBack };
  void BeginOneOff(std::int64_t at_ms, Appearing kind);
  void StartAgainAfterBreak(std::int64_t now_ms);
  void ForgetAnswersAndMoments(std::int64_t now_ms);
  void CountShowing();
  std::optional<std::int64_t> MsUntilPeriodOrMoment(std::int64_t now_ms) const;

  BehaviourChoices rules_;
  ReminderSchedule schedule_;
  bool hidden_ = false;
  std::int64_t schedule_started_ = 0;
  std::optional<std::int64_t> shown_now_at_;
  Fade cursor_fade_{1.0, kCursorFadeMsPerUnit};
  PresenceFrame frame_;
  std::uint64_t showings_ = 1;
  std::uint64_t scheduled_appearances_ = 0;
  // A showing of the schedule began and has not come on the screen yet (its fade starts
  // from nothing, or a full-screen program was in front).
  bool appearance_due_ = false;
  std::int64_t scheduled_showing_ = 0;  // the period of the schedule last seen
  bool showing_skipped_ = false;        // that period began while held back, and stays off
  bool held_back_ = false;              // as at the last Update
  bool away_ = false;                   // as at the last Update
  // Showings() names a showing nobody has seen yet (the first, when the reminder
  // started held back): the next showing takes it over instead of counting another.
  bool showing_unseen_ = false;
  // Off until told: the new choice off keeps today's behaviour for whoever does not set it.
  bool catch_up_ = false;
  std::optional<HoldReason> waiting_;
  ShowingCounts counts_;
  HoldReason held_by_ = HoldReason::kNone;  // BeginHold as at the last Update
  // The local clock's lead over the program's clock, as at the last Update.
  std::int64_t local_offset_ = 0;
  // A one-off showing of the schedule: a moment reached, a caught-up or snoozed showing.
  std::optional<std::int64_t> one_off_at_;
  // ByMoments(): the latest moment reached (local or the program's clock, as MomentAt).
  std::int64_t last_moment_ = 0;
  std::optional<std::int64_t> snoozed_until_;  // a snoozed showing comes back then
  // A reminder that never leaves the screen, answered: off until then, on the local
  // clock after Done, on the program's after Snooze; then fading in from `back_at_`.
  struct OffUntil {
    bool local = false;
    std::int64_t at = 0;
  };
  std::optional<OffUntil> off_until_;
  std::optional<std::int64_t> back_at_;
  std::optional<std::int64_t> fade_out_at_;  // Done: fading out from `fade_out_level_`
  double fade_out_level_ = 0.0;
  bool answerable_ = false;                 // as at the last Update
  Appearing appearing_ = Appearing::kNone;  // a showing of the schedule yet to come on
  bool on_screen_ = false;       // a showing of the schedule came on and is not over nor answered
  std::int64_t away_since_ = 0;  // the last input before the user went away
};

}  // namespace luvek

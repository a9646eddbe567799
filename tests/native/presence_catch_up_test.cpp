// Catching up: a showing that begins while a state that passes holds the reminder back
// is shown once the state ends; not one held back by away, a pause or the working
// hours, and none at all while catching up is off.
#include <gtest/gtest.h>

#include <optional>

#include "reminding/overlay_presence.h"

namespace luvek {
namespace {

enum class State {
  kPresent,
  kInCall,
  kQuiet,
  kDoNotDisturb,
  kFullScreen,
  kProgramRule,
  kLocked,
  kPaused,
  kOutsideHours
};

// Every ten minutes for thirty seconds: the period at 600000 ms ends at 630800.
constexpr ReminderSchedule kEveryTenMinutes{false, 10, 30};

PresenceInputs InputsAt(std::int64_t at, State state) {
  PresenceInputs inputs{.now_ms = at, .opacity = 200, .click_through = false};
  inputs.in_call = state == State::kInCall;
  inputs.quiet = state == State::kQuiet;
  inputs.do_not_disturb = state == State::kDoNotDisturb;
  inputs.full_screen_in_front = state == State::kFullScreen;
  inputs.program_rule_holds = state == State::kProgramRule;
  inputs.session_away = state == State::kLocked;
  inputs.paused = state == State::kPaused;
  inputs.outside_working_hours = state == State::kOutsideHours;
  return inputs;
}

BehaviourChoices Rules() {
  BehaviourChoices rules;
  rules.away_counts_as_break = false;  // so that coming back starts nothing again
  rules.working_hours.enabled = true;
  return rules;
}

// The state comes at 599500, just before the period; the program may not look again
// until it ends at 700000 (news ends Do Not Disturb, the program rule, a lock, a pause).
TEST(PresenceCatchUpTest, AShowingHeldBackByAPassingStateIsShownOnceItEnds) {
  const struct Case {
    const char* what;
    State state;
    bool catch_up;
    bool look_at_the_period;  // whether the program also looks at 600000
    std::optional<HoldReason> waits;
  } cases[] = {
      {"a call", State::kInCall, true, true, HoldReason::kInCall},
      {"a call, not looked at in time", State::kInCall, true, false, HoldReason::kInCall},
      {"quiet", State::kQuiet, true, true, HoldReason::kQuiet},
      {"Do Not Disturb", State::kDoNotDisturb, true, false, HoldReason::kQuiet},
      {"a full-screen program", State::kFullScreen, true, true, HoldReason::kFullScreen},
      {"the rule for the program in front", State::kProgramRule, true, false,
       HoldReason::kProgramRule},
      {"away: a break", State::kLocked, true, false, std::nullopt},
      {"paused", State::kPaused, true, false, std::nullopt},
      {"outside working hours", State::kOutsideHours, true, false, std::nullopt},
      {"a call, catching up off", State::kInCall, false, true, std::nullopt},
      {"a full-screen program, catching up off", State::kFullScreen, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverlayPresence presence;
    presence.SetCatchUp(c.catch_up);
    presence.Start(Rules(), kEveryTenMinutes, InputsAt(0, State::kPresent));
    presence.Update(InputsAt(1000, State::kPresent));
    presence.Update(InputsAt(599000, State::kPresent));
    presence.Update(InputsAt(599500, c.state));
    if (c.look_at_the_period) {
      presence.Update(InputsAt(600000, c.state));
      EXPECT_EQ(presence.Waiting(), c.waits);
    }
    const PresenceInputs back = InputsAt(700000, State::kPresent);
    presence.Update(back);
    const bool caught_up = c.waits.has_value();
    EXPECT_EQ(presence.Waiting(), std::nullopt);
    EXPECT_EQ(presence.NextWakeMs(back), caught_up ? 30 : 500000);
    const PresenceFrame frame = presence.Update(InputsAt(700400, State::kPresent));
    EXPECT_EQ(frame.shown, caught_up);
    EXPECT_EQ(presence.Answerable(), caught_up);
    // Once: its time over, nothing more until the next period.
    EXPECT_FALSE(presence.Update(InputsAt(731000, State::kPresent)).shown);
    EXPECT_EQ(presence.Counts().caught_up, caught_up ? 1u : 0u);
    EXPECT_EQ(presence.Counts().ran_out, caught_up ? 2u : 1u) << "the start's, and the caught-up";
    // A skipped showing takes no text; one that only stepped aside began as ever.
    const bool began = caught_up || (c.state == State::kFullScreen && !c.catch_up);
    EXPECT_EQ(presence.Showings(), began ? 2u : 1u);
    EXPECT_EQ(presence.ScheduledAppearances(), caught_up ? 1u : 0u) << "its sound";
    if (c.state != State::kFullScreen || c.catch_up) {
      const HoldReason reason = c.waits.value_or(presence.HeldBackBy(InputsAt(600000, c.state)));
      EXPECT_EQ(presence.Counts().held_back[static_cast<int>(reason)], 1u);
    }
  }
}

// A waiting showing is dropped when away, a pause or the working hours come before the
// hold ends; another passing state keeps it waiting, for what holds now.
TEST(PresenceCatchUpTest, AWaitingShowingFollowsWhatHoldsItAndGoesWithABreak) {
  const struct Case {
    const char* what;
    State then;
    std::optional<HoldReason> waits;
  } cases[] = {
      {"the call ends in quiet", State::kQuiet, HoldReason::kQuiet},
      {"a full-screen program after the call", State::kFullScreen, HoldReason::kFullScreen},
      {"locked during the call", State::kLocked, std::nullopt},
      {"paused during the call", State::kPaused, std::nullopt},
      {"the working day ends during the call", State::kOutsideHours, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverlayPresence presence;
    presence.SetCatchUp(true);
    presence.Start(Rules(), kEveryTenMinutes, InputsAt(0, State::kPresent));
    presence.Update(InputsAt(600000, State::kInCall));
    presence.Update(InputsAt(650000, c.then));
    EXPECT_EQ(presence.Waiting(), c.waits);
    EXPECT_EQ(presence.Update(InputsAt(700400, State::kPresent)).shown, false);
    EXPECT_EQ(presence.Update(InputsAt(700800, State::kPresent)).shown, c.waits.has_value());
  }
}

TEST(PresenceCatchUpTest, HeldBackByNamesTheFirstReasonInItsOrder) {
  const struct {
    const char* what;
    PresenceInputs inputs;
    HoldReason reason;
  } cases[] = {
      {"nothing", {}, HoldReason::kNone},
      {"away before all",
       {.session_away = true, .in_call = true, .paused = true},
       HoldReason::kAway},
      {"a pause before the working hours",
       {.outside_working_hours = true, .paused = true},
       HoldReason::kPaused},
      {"the working hours before a call",
       {.in_call = true, .outside_working_hours = true},
       HoldReason::kOutsideWorkingHours},
      {"a call before quiet", {.quiet = true, .in_call = true}, HoldReason::kInCall},
      {"Do Not Disturb is quiet", {.do_not_disturb = true}, HoldReason::kQuiet},
      {"quiet before full screen",
       {.full_screen_in_front = true, .quiet = true},
       HoldReason::kQuiet},
      {"full screen before the program rule",
       {.full_screen_in_front = true, .program_rule_holds = true},
       HoldReason::kFullScreen},
      {"the program rule", {.program_rule_holds = true}, HoldReason::kProgramRule},
  };
  OverlayPresence presence;
  presence.Start(Rules(), kEveryTenMinutes, PresenceInputs{});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(presence.HeldBackBy(c.inputs), c.reason);
  }
  // Each choice turned off takes its state out.
  BehaviourChoices off = Rules();
  off.call_enabled = off.quiet_enabled = off.do_not_disturb_enabled = off.out_of_the_way = false;
  off.working_hours.enabled = false;
  presence.SetRules(off);
  EXPECT_EQ(presence.HeldBackBy({.full_screen_in_front = true,
                                 .quiet = true,
                                 .in_call = true,
                                 .outside_working_hours = true,
                                 .do_not_disturb = true}),
            HoldReason::kNone);
}

// Time away that counts as a break runs from the last input before it to the first after.
TEST(PresenceCatchUpTest, CountsTheTimeOfEachBreak) {
  const struct {
    const char* what;
    bool away_is_break;
    PresenceInputs away;     // seen at 400000
    std::int64_t idle_back;  // at 700000
    std::int64_t break_ms;
  } cases[] = {
      {"idle from 100000", true, {.now_ms = 400000, .idle_ms = 300000}, 0, 600000},
      {"locked at 100000, back 5 s before the look",
       true,
       {.now_ms = 400000, .idle_ms = 300000, .session_away = true},
       5000,
       595000},
      {"away is no break", false, {.now_ms = 400000, .idle_ms = 300000}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BehaviourChoices rules;
    rules.away_counts_as_break = c.away_is_break;
    OverlayPresence presence;
    presence.Start(rules, kEveryTenMinutes, InputsAt(0, State::kPresent));
    presence.Update(c.away);
    PresenceInputs back = InputsAt(700000, State::kPresent);
    back.idle_ms = c.idle_back;
    presence.Update(back);
    presence.Update(InputsAt(800000, State::kPresent));
    EXPECT_EQ(presence.Counts().break_ms, c.break_ms);
  }
}

}  // namespace
}  // namespace luvek

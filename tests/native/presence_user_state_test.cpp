// How the user's state holds a reminder back: away (by idle time or a locked session,
// not while a program keeps the display on), quiet, a call, outside working hours,
// paused; that nothing changes while none of those choices is on; and what the shell's
// answers mean for quiet and for stepping aside.
#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "overlay/full_screen.h"
#include "reminding/overlay_presence.h"

namespace luvek {
namespace {

// The state read at a moment, besides the idle time.
enum class State {
  kPresent,
  kWatching,  // a program keeps the display on, as a video playing does

  kLocked,
  kLockedOverFullScreen,
  kQuiet,
  kInCall,
  kOutsideHours,
  kPaused
};
enum class Act { kNothing, kShowNow };

struct Moment {
  std::int64_t at;
  Act act;
  State state;
  std::int64_t idle_ms;
  bool shown;  // the frame expected
  int alpha;
  std::optional<std::int64_t> wake;  // the wait expected
  std::uint64_t showings;
};

constexpr bool kShown = true, kHidden = false;
constexpr std::optional<std::int64_t> kNoWake = std::nullopt;
constexpr std::int64_t kFiveMinutes = 300000;
// Every ten minutes for thirty seconds: a showing lasts 30.8 s with its fades.
constexpr ReminderSchedule kEveryTenMinutes{false, 10, 30};

PresenceInputs InputsAt(const Moment& m) {
  PresenceInputs inputs{.now_ms = m.at, .opacity = 200, .click_through = false};
  inputs.idle_ms = m.idle_ms;
  inputs.display_required = m.state == State::kWatching;
  inputs.session_away = m.state == State::kLocked || m.state == State::kLockedOverFullScreen;
  inputs.full_screen_in_front = m.state == State::kLockedOverFullScreen;
  inputs.quiet = m.state == State::kQuiet;
  inputs.in_call = m.state == State::kInCall;
  inputs.outside_working_hours = m.state == State::kOutsideHours;
  inputs.paused = m.state == State::kPaused;
  return inputs;
}

// Starts a reminder at 0 with the user present, then brings it up to each moment.
void FollowTimeline(const BehaviourChoices& rules, const ReminderSchedule& schedule,
                    std::span<const Moment> timeline) {
  OverlayPresence presence;
  presence.Start(rules, schedule, InputsAt({0, Act::kNothing, State::kPresent, 0}));
  for (const Moment& m : timeline) {
    SCOPED_TRACE(testing::Message() << "at " << m.at << " ms");
    const PresenceInputs inputs = InputsAt(m);
    if (m.act == Act::kShowNow) presence.ShowNow(m.at);
    const PresenceFrame frame = presence.Update(inputs);
    EXPECT_EQ(frame.shown, m.shown);
    EXPECT_EQ(frame.alpha, m.alpha);
    EXPECT_EQ(presence.NextWakeMs(inputs), m.wake);
    EXPECT_EQ(presence.Showings(), m.showings);
  }
}

TEST(PresenceUserStateTest, AwayByIdleTimeOrLockCountsAsABreak) {
  const Moment timeline[] = {
      {400, Act::kNothing, State::kPresent, 0, kShown, 200, 30000, 1},
      {20000, Act::kNothing, State::kPresent, 299000, kShown, 200, 1000, 1},    // away is near
      {21000, Act::kNothing, State::kPresent, 300000, kHidden, 200, 10000, 1},  // away by idle
      {31000, Act::kNothing, State::kPresent, 310000, kHidden, 200, 10000, 1},
      // Back: the next showing is a whole period away, and the time to away is watched.
      {40000, Act::kNothing, State::kPresent, 0, kHidden, 200, kFiveMinutes, 1},
      {600000, Act::kNothing, State::kPresent, 1000, kHidden, 200, 40000, 1},  // no old period
      {640200, Act::kNothing, State::kPresent, 0, kShown, 100, 30, 2},
      {650000, Act::kNothing, State::kLocked, 0, kHidden, 100, kNoWake, 2},  // news will wake
      // Two periods skipped; a full-screen program left in front needs no look either.
      {1900000, Act::kNothing, State::kLockedOverFullScreen, 0, kHidden, 100, kNoWake, 2},
      {2000000, Act::kNothing, State::kPresent, 0, kHidden, 100, kFiveMinutes, 2},  // unlocked
      {2599000, Act::kNothing, State::kPresent, 0, kHidden, 100, 1000, 2},
      {2600200, Act::kNothing, State::kPresent, 0, kShown, 100, 30, 3},
  };
  FollowTimeline(BehaviourChoices{}, kEveryTenMinutes, timeline);
}

// Away is made of the lock, the display off or asleep, and the idle time; a program
// keeping the display on takes only the idle time's part.
TEST(PresenceUserStateTest, AProgramKeepingTheDisplayOnMakesIdleTimeNoAway) {
  const struct {
    std::int64_t idle_ms;
    bool display_required;
    bool session_away;
    bool away;
  } cases[] = {
      {0, false, false, false},     {299999, false, false, false},  {300000, false, false, true},
      {300000, true, false, false}, {36000000, true, false, false}, {0, false, true, true},
      {0, true, true, true},        {36000000, true, true, true},  // locked over a video
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.idle_ms << " ms idle, display required "
                                    << c.display_required << ", session away " << c.session_away);
    PresenceInputs inputs{.now_ms = 0, .opacity = 200, .click_through = false};
    inputs.idle_ms = c.idle_ms;
    inputs.display_required = c.display_required;
    inputs.session_away = c.session_away;
    OverlayPresence presence;
    presence.Start(BehaviourChoices{}, kEveryTenMinutes, inputs);
    EXPECT_EQ(presence.Away(inputs), c.away);
    EXPECT_EQ(presence.HeldBack(inputs), c.away);
  }
}

// Ten minutes of a video with the input left alone, then input: the reminder showed
// meanwhile and is no break; then the video ends with the user still idle: away from
// then on, and coming back is a break.
TEST(PresenceUserStateTest, WatchingAVideoIsNoAwayAndNoBreak) {
  const Moment timeline[] = {
      {400, Act::kNothing, State::kPresent, 0, kShown, 200, 30000, 1},
      {30800, Act::kNothing, State::kWatching, 30000, kHidden, 200, 270000, 1},
      // Past the away time: looked at again and again, since the request ends without news.
      {300800, Act::kNothing, State::kWatching, 300000, kHidden, 200, 10000, 1},
      {600200, Act::kNothing, State::kWatching, 599400, kShown, 100, 30, 2},  // not skipped
      {601000, Act::kNothing, State::kWatching, 600200, kShown, 200, 10000, 2},
      // Input: the showing goes on, and the schedule keeps its time.
      {610000, Act::kNothing, State::kPresent, 0, kShown, 200, 20400, 2},
      {1200200, Act::kNothing, State::kPresent, 0, kShown, 100, 30, 3},
      {1201000, Act::kNothing, State::kPresent, 0, kShown, 200, 29400, 3},
      {1600000, Act::kNothing, State::kWatching, 368000, kHidden, 200, 10000, 3},
      {1610000, Act::kNothing, State::kPresent, 378000, kHidden, 200, 10000, 3},    // away now
      {1620000, Act::kNothing, State::kPresent, 0, kHidden, 200, kFiveMinutes, 3},  // a break
      {1800200, Act::kNothing, State::kPresent, 0, kHidden, 200, kFiveMinutes, 3},
      {2220200, Act::kNothing, State::kPresent, 0, kShown, 100, 30, 4},
  };
  FollowTimeline(BehaviourChoices{}, kEveryTenMinutes, timeline);
}

TEST(PresenceUserStateTest, AwayNotCountedAsABreakKeepsTheScheduleAndSkipsWhatFellInIt) {
  BehaviourChoices rules;
  rules.away_counts_as_break = false;
  const Moment timeline[] = {
      {400, Act::kNothing, State::kPresent, 0, kShown, 200, 30000, 1},
      // Hidden, the reminder does not watch for away: coming back changes nothing.
      {30800, Act::kNothing, State::kPresent, 29800, kHidden, 200, 569200, 1},
      {600000, Act::kNothing, State::kPresent, 599000, kHidden, 200, 10000, 1},  // skipped
      {610000, Act::kNothing, State::kPresent, 0, kHidden, 200, 590000, 1},      // and not made up
      {1200200, Act::kNothing, State::kPresent, 0, kShown, 100, 30, 2},  // as if nothing happened
      {1201000, Act::kNothing, State::kPresent, 0, kShown, 200, 29400, 2},
      {1210000, Act::kNothing, State::kLocked, 0, kHidden, 200, kNoWake, 2},
      // A showing that began before the lock goes on within its time.
      {1220000, Act::kNothing, State::kPresent, 0, kShown, 200, 10400, 2},
      {1230800, Act::kNothing, State::kPresent, 0, kHidden, 200, 569200, 2},
  };
  FollowTimeline(rules, kEveryTenMinutes, timeline);
}

// Away is off here, so that only the other states act: a whole night idle changes nothing.
TEST(PresenceUserStateTest, QuietCallsWorkingHoursAndPauseHoldTheReminderBack) {
  BehaviourChoices rules;
  rules.away_enabled = false;
  rules.working_hours.enabled = true;
  const Moment timeline[] = {
      {400, Act::kNothing, State::kPresent, 0, kShown, 200, 30000, 1},
      {10000, Act::kNothing, State::kQuiet, 0, kHidden, 200, 10000, 1},      // looked at again
      {20000, Act::kNothing, State::kPresent, 0, kShown, 200, 10400, 1},     // the showing goes on
      {600000, Act::kNothing, State::kInCall, 0, kHidden, 200, 10000, 1},    // skipped
      {605000, Act::kNothing, State::kPresent, 0, kHidden, 200, 595000, 1},  // not made up
      // The program wakes itself when working hours or a pause begin and end, so a
      // period reached at the first look after them began while they held.
      {1150000, Act::kNothing, State::kOutsideHours, 0, kHidden, 200, kNoWake, 1},
      {1210000, Act::kNothing, State::kPresent, 0, kHidden, 200, 590000, 1},
      {1800000, Act::kNothing, State::kPaused, 0, kHidden, 200, kNoWake, 1},
      // "Show reminder now" is the user asking: it shows even while paused.
      {1900000, Act::kShowNow, State::kPaused, 0, kHidden, 200, 30, 2},
      {1900400, Act::kNothing, State::kPaused, 0, kShown, 200, 30000, 2},
      {1931000, Act::kNothing, State::kPaused, 0, kHidden, 200, kNoWake, 2},
      {2100000, Act::kNothing, State::kPresent, 0, kHidden, 200, 300000, 2},  // pause over
      {2400200, Act::kNothing, State::kPresent, 0, kShown, 100, 30, 3},
      {2401000, Act::kNothing, State::kPresent, 36000000, kShown, 200, 29400, 3},
  };
  FollowTimeline(rules, kEveryTenMinutes, timeline);
}

TEST(PresenceUserStateTest, AReminderAlwaysShownComesBackWhenNothingHoldsItBack) {
  const Moment timeline[] = {
      {1000, Act::kNothing, State::kPresent, 0, kShown, 200, 60000, 1},
      {2000, Act::kNothing, State::kInCall, 0, kHidden, 200, 10000, 1},
      {12000, Act::kNothing, State::kLocked, 0, kHidden, 200, kNoWake, 1},
      {900000, Act::kNothing, State::kPresent, 0, kShown, 200, 60000, 1},  // back at once
      {950000, Act::kNothing, State::kPresent, 300000, kHidden, 200, 10000, 1},
      {960000, Act::kNothing, State::kPresent, 0, kShown, 200, 60000, 1},
  };
  FollowTimeline(BehaviourChoices{}, ReminderSchedule{}, timeline);
}

// A reminder that starts held back (before working hours, say) keeps its first showing,
// and so its first text, for the first showing the user sees.
TEST(PresenceUserStateTest, AStartHeldBackKeepsItsShowingForTheFirstOneSeen) {
  BehaviourChoices rules;
  rules.working_hours.enabled = true;
  OverlayPresence presence;
  PresenceInputs inputs{.now_ms = 0, .opacity = 200, .click_through = false};
  inputs.outside_working_hours = true;
  EXPECT_FALSE(presence.Start(rules, kEveryTenMinutes, inputs).shown);
  const struct {
    std::int64_t at;
    bool outside;
    bool shown;
    std::uint64_t showings;
  } moments[] = {
      {1000, true, false, 1},     {300000, false, false, 1},  // the start's showing stays skipped
      {600400, false, true, 1},  // the first seen takes the start's place
      {1200400, false, true, 2},  {1800400, true, false, 2},
      {2000000, false, false, 2},  // the program wakes when working hours start
      {2400400, false, true, 3},
  };
  for (const auto& m : moments) {
    SCOPED_TRACE(m.at);
    inputs.now_ms = m.at;
    inputs.outside_working_hours = m.outside;
    EXPECT_EQ(presence.Update(inputs).shown, m.shown);
    EXPECT_EQ(presence.Showings(), m.showings);
  }
  EXPECT_EQ(presence.MsUntilNextShowing(2400400), 599600);
  presence.SetSchedule(ReminderSchedule{}, 2400400);
  EXPECT_EQ(presence.MsUntilNextShowing(2400400), std::nullopt);
}

// With every new choice off, the user's state changes nothing but a pause: the same
// moments give the same frames, waits and showings as with nothing happening.
TEST(PresenceUserStateTest, WithTheirChoicesOffTheStatesChangeNothing) {
  BehaviourChoices rules;
  rules.away_enabled = false;
  rules.quiet_enabled = false;
  rules.call_enabled = false;
  rules.working_hours.enabled = false;
  OverlayPresence calm, busy;
  PresenceInputs calm_inputs{.now_ms = 0, .opacity = 200, .click_through = true};
  calm.Start(rules, ReminderSchedule{.always = false, .every_minutes = 1, .for_seconds = 5},
             calm_inputs);
  PresenceInputs busy_inputs = calm_inputs;
  busy_inputs.session_away = busy_inputs.quiet = busy_inputs.in_call = true;
  busy_inputs.outside_working_hours = true;
  busy.Start(rules, ReminderSchedule{.always = false, .every_minutes = 1, .for_seconds = 5},
             busy_inputs);
  for (std::int64_t at = 0; at <= 400000; at += 700) {
    SCOPED_TRACE(at);
    calm_inputs.now_ms = busy_inputs.now_ms = at;
    calm_inputs.cursor_near = busy_inputs.cursor_near = at % 9100 < 2000;
    calm_inputs.cursor_over = busy_inputs.cursor_over = at % 9100 < 1000;
    calm_inputs.full_screen_in_front = busy_inputs.full_screen_in_front = at % 70000 < 9000;
    calm_inputs.idle_ms = busy_inputs.idle_ms = at % 50000 * 100;
    if (at % 90300 == 0) {
      calm.ShowNow(at);
      busy.ShowNow(at);
    }
    EXPECT_EQ(calm.Update(calm_inputs), busy.Update(busy_inputs));
    EXPECT_EQ(calm.NextWakeMs(calm_inputs), busy.NextWakeMs(busy_inputs));
    EXPECT_EQ(calm.Showings(), busy.Showings());
  }
}

// The states in combination: a call that starts while a showing fades in, away in the
// middle of a showing, and a pause that ends within working hours.
TEST(PresenceUserStateTest, StatesMeetingShowingsAndEachOther) {
  BehaviourChoices rules;
  rules.working_hours.enabled = true;
  const Moment timeline[] = {
      {400, Act::kNothing, State::kPresent, 0, kShown, 200, 30000, 1},
      {30800, Act::kNothing, State::kPresent, 0, kHidden, 200, kFiveMinutes, 1},
      {600200, Act::kNothing, State::kPresent, 0, kShown, 100, 30, 2},  // fading in
      {600300, Act::kNothing, State::kInCall, 0, kHidden, 100, 10000, 2},
      {605000, Act::kNothing, State::kPresent, 0, kShown, 200, 25400,
       2},  // the call ended: it goes on
      {610000, Act::kNothing, State::kPresent, 300000, kHidden, 200, 10000, 2},  // away mid-showing
      // Back within the showing's time: a break, so the rest of it stays off and the
      // next is a period from now.
      {615000, Act::kNothing, State::kPresent, 0, kHidden, 200, kFiveMinutes, 2},
      {1200000, Act::kNothing, State::kPaused, 0, kHidden, 200, kNoWake, 2},
      {1215200, Act::kNothing, State::kPaused, 0, kHidden, 200, kNoWake, 2},  // skipped
      // The pause ends within working hours: the skipped showing is not made up for.
      {1300000, Act::kNothing, State::kPresent, 0, kHidden, 200, kFiveMinutes, 2},
      {1815200, Act::kNothing, State::kPresent, 0, kShown, 100, 30, 3},
  };
  FollowTimeline(rules, kEveryTenMinutes, timeline);
}

// Asleep for ten hours (away, as the session's news tells): waking brings no showing
// at once, with or without the time counted as a break, and the next comes on time.
TEST(PresenceUserStateTest, WakingFromALongSleepShowsNothingAtOnce) {
  for (const bool as_break : {true, false}) {
    SCOPED_TRACE(as_break);
    BehaviourChoices rules;
    rules.away_counts_as_break = as_break;
    const std::int64_t woke = 36000000 + 120000;  // two minutes into a period
    const std::int64_t next = as_break ? woke + 600000 : 36600000;
    const Moment timeline[] = {
        {400, Act::kNothing, State::kPresent, 0, kShown, 200, 30000, 1},
        {1000, Act::kNothing, State::kLocked, 0, kHidden, 200, kNoWake, 1},
        // Counted as a break, the time to away is watched again.
        {woke, Act::kNothing, State::kPresent, 0, kHidden, 200,
         as_break ? kFiveMinutes : next - woke, 1},
        {next + 200, Act::kNothing, State::kPresent, 0, kShown, 100, 30, 2},
    };
    FollowTimeline(rules, kEveryTenMinutes, timeline);
  }
}

// While paused or outside working hours nothing is looked at, away or quiet or in a
// call as the user may be: the program wakes when the pause or the hours end.
TEST(PresenceUserStateTest, APauseOrTheHoursOffLookAtNothing) {
  BehaviourChoices rules;
  rules.working_hours.enabled = true;
  const Moment timeline[] = {
      {400, Act::kNothing, State::kPresent, 0, kShown, 200, 30000, 1},
      {10000, Act::kNothing, State::kPaused, 600000, kHidden, 200, kNoWake, 1},
      {20000, Act::kNothing, State::kOutsideHours, 600000, kHidden, 200, kNoWake, 1},
      {30000, Act::kNothing, State::kQuiet, 600000, kHidden, 200, 10000, 1},  // away: looked at
  };
  FollowTimeline(rules, kEveryTenMinutes, timeline);
}

// The sound goes with a scheduled showing as it comes on the screen: once each, late
// when a full-screen program was in front as it began, never for a skipped one, one
// the user asked for, or one of a reminder that never leaves the screen.
TEST(PresenceUserStateTest, EachScheduledShowingComesOnTheScreenOnce) {
  enum class Front { kNothing, kFullScreen, kQuiet };
  const struct {
    std::int64_t at;
    Act act;
    Front front;
    bool shown;
    std::uint64_t appearances;
  } moments[] = {
      {400, Act::kNothing, Front::kNothing, true, 0},      // the start's showing is no new one
      {600000, Act::kNothing, Front::kNothing, false, 0},  // begun, faded in from nothing
      {600200, Act::kNothing, Front::kNothing, true, 1},
      {601000, Act::kNothing, Front::kNothing, true, 1},
      {700000, Act::kShowNow, Front::kNothing, false, 1},
      {700400, Act::kNothing, Front::kNothing, true, 1},  // asked for
      {1200200, Act::kNothing, Front::kFullScreen, false, 1},
      {1210000, Act::kNothing, Front::kNothing, true, 2},  // once the program in front has gone
      {1220000, Act::kNothing, Front::kNothing, true, 2},
      {1800200, Act::kNothing, Front::kQuiet, false, 2},  // skipped
      {1805000, Act::kNothing, Front::kNothing, false, 2},
      {2400200, Act::kNothing, Front::kNothing, true, 3},
  };
  OverlayPresence presence;
  PresenceInputs inputs{.now_ms = 0, .opacity = 200, .click_through = false};
  presence.Start(BehaviourChoices{}, kEveryTenMinutes, inputs);
  for (const auto& m : moments) {
    SCOPED_TRACE(m.at);
    inputs.now_ms = m.at;
    inputs.full_screen_in_front = m.front == Front::kFullScreen;
    inputs.quiet = m.front == Front::kQuiet;
    if (m.act == Act::kShowNow) presence.ShowNow(m.at);
    EXPECT_EQ(presence.Update(inputs).shown, m.shown);
    EXPECT_EQ(presence.ScheduledAppearances(), m.appearances);
  }

  const struct {
    const char* what;
    ReminderSchedule schedule;
    bool hidden;
  } never[] = {
      {"always", ReminderSchedule{}, false},
      {"showings as long as their period",
       ReminderSchedule{.always = false, .every_minutes = 1, .for_seconds = 60}, false},
      {"hidden from the tray", kEveryTenMinutes, true},
  };
  for (const auto& c : never) {
    SCOPED_TRACE(c.what);
    OverlayPresence quiet;
    PresenceInputs at{.now_ms = 0, .opacity = 200, .click_through = false};
    quiet.Start(BehaviourChoices{}, c.schedule, at);
    quiet.SetHidden(c.hidden);
    for (at.now_ms = 0; at.now_ms <= 3600000; at.now_ms += 1000) quiet.Update(at);
    EXPECT_EQ(quiet.ScheduledAppearances(), 0u);
  }
}

// Busy and Direct3D full screen are reported for a full-screen window on any monitor:
// they only make the overlay on the foreground's monitor step aside. Nobody present,
// presentation mode and the quiet time hold every reminder back.
TEST(PresenceUserStateTest, TheShellsAnswersMeanQuietOrSteppingAside) {
  using enum ShellNotificationState;
  const struct {
    ShellNotificationState state;
    bool quiet;
    UserActivity activity;
  } cases[] = {
      {kNotPresent, true, UserActivity::kOther},
      {kBusy, false, UserActivity::kBusy},
      {kRunningDirect3dFullScreen, false, UserActivity::kDirect3dFullScreen},
      {kPresentationMode, true, UserActivity::kPresentation},
      {kAcceptsNotifications, false, UserActivity::kOther},
      {kQuietTime, true, UserActivity::kOther},
      {kApp, false, UserActivity::kOther},
      {static_cast<ShellNotificationState>(0), false, UserActivity::kOther},  // no known answer
      {static_cast<ShellNotificationState>(8), false, UserActivity::kOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    EXPECT_EQ(MeaningOfShellState(c.state).quiet, c.quiet);
    EXPECT_EQ(MeaningOfShellState(c.state).activity, c.activity);
  }
}

}  // namespace
}  // namespace luvek

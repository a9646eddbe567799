// Answering a showing: Done ends it with a fade-out, Snooze brings it back once after
// the snooze length; a reminder that never leaves the screen goes until the next start
// of the working hours or for the snooze length; a showing may stay until answered.
#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "reminding/overlay_presence.h"

namespace luvek {
namespace {

enum class Act { kNothing, kDone, kSnooze, kShowNow };

struct Moment {
  std::int64_t at;
  Act act;
  bool answered;  // what AnswerShowing is expected to say
  bool shown;     // the frame expected
  int alpha;
  std::optional<std::int64_t> wake;
};

constexpr bool kShown = true, kHidden = false, kTaken = true, kRefused = false;
constexpr std::optional<std::int64_t> kNoWake = std::nullopt;
constexpr int kFiveMinutes = 5;
// Monday 4 January 2027, 17:00 on the local clock.
constexpr std::int64_t kMondayFivePm = 1799082000000;

BehaviourChoices NoAway() {
  BehaviourChoices rules;
  rules.away_enabled = false;
  return rules;
}

// Starts the reminder at 0 (the local clock at `local_start`), then brings it to each
// moment, answering where the moment says.
OverlayPresence FollowAnswers(const BehaviourChoices& rules, const ReminderSchedule& schedule,
                              std::span<const Moment> timeline,
                              std::int64_t local_start = kMondayFivePm) {
  OverlayPresence presence;
  PresenceInputs inputs{.now_ms = 0, .opacity = 200, .click_through = false};
  inputs.local_ms = local_start;
  presence.Start(rules, schedule, inputs);
  for (const Moment& m : timeline) {
    SCOPED_TRACE(testing::Message() << "at " << m.at << " ms");
    inputs.now_ms = m.at;
    inputs.local_ms = local_start + m.at;
    if (m.act == Act::kDone || m.act == Act::kSnooze) {
      const Answer answer = m.act == Act::kDone ? Answer::kDone : Answer::kSnooze;
      const ShowingCounts before = presence.Counts();
      EXPECT_EQ(presence.AnswerShowing(answer, inputs, kFiveMinutes), m.answered);
      if (!m.answered) EXPECT_EQ(presence.Counts(), before) << "nothing answered, nothing counted";
    }
    if (m.act == Act::kShowNow) presence.ShowNow(m.at);
    const PresenceFrame frame = presence.Update(inputs);
    EXPECT_EQ(frame.shown, m.shown);
    EXPECT_EQ(frame.alpha, m.alpha);
    EXPECT_EQ(presence.NextWakeMs(inputs), m.wake);
  }
  return presence;
}

// Every ten minutes for thirty seconds (30.8 s with the fades), snoozed for five.
TEST(PresenceAnswerTest, DoneEndsAShowingAndSnoozeBringsItBackOnce) {
  const Moment timeline[] = {
      {1000, Act::kNothing, kRefused, kShown, 200, 29400},
      {5000, Act::kDone, kTaken, kShown, 200, 30},  // fading out from where it was
      {5200, Act::kNothing, kRefused, kShown, 100, 30},
      {5300, Act::kDone, kRefused, kShown, 50, 30},          // a fading showing is answered already
      {5400, Act::kNothing, kRefused, kHidden, 50, 594600},  // off until the next period
      {100000, Act::kDone, kRefused, kHidden, 50, 500000},   // nothing to answer
      {600200, Act::kNothing, kRefused, kShown, 100, 30},    // the next period as ever
      {610000, Act::kSnooze, kTaken, kHidden, 100, 300000},  // gone at once
      {910000, Act::kNothing, kRefused, kHidden, 100, 30},   // back, fading in
      {910200, Act::kNothing, kRefused, kShown, 100, 30},
      {910400, Act::kNothing, kRefused, kShown, 200, 30000},    // for the schedule's length
      {940800, Act::kNothing, kRefused, kHidden, 200, 259200},  // once: no second return
      {1200200, Act::kNothing, kRefused, kShown, 100, 30},
      {1201000, Act::kSnooze, kTaken, kHidden, 100, 300000},
      {1300000, Act::kShowNow, kRefused, kHidden, 100, 30},  // asked for: it can be answered
      {1300400, Act::kNothing, kRefused, kShown, 200, 30000},
      {1301000, Act::kDone, kTaken, kShown, 200, 30},  // and Done drops the snoozed one
      {1301400, Act::kNothing, kRefused, kHidden, 200, 498600},
  };
  const OverlayPresence presence =
      FollowAnswers(NoAway(), ReminderSchedule{false, 10, 30}, timeline);
  ShowingCounts expected;
  expected.came_on = 3;  // the start's, 600000's, 1200000's
  expected.done = 2;
  expected.snoozed = 2;
  expected.ran_out = 1;  // the snoozed one that came back
  EXPECT_EQ(presence.Counts(), expected);
  EXPECT_EQ(presence.ScheduledAppearances(), 3u) << "two periods and the return sound";
  EXPECT_EQ(presence.Showings(), 4u) << "a return keeps its text; Show now takes the next";
}

// A showing that stays until answered carries on through the next period; answered, the
// next one comes at its period as ever.
TEST(PresenceAnswerTest, AShowingUntilAnsweredStaysUntilTheUserAnswers) {
  ReminderSchedule schedule{false, 10, 30};
  schedule.until_answered = true;
  const Moment timeline[] = {
      {400, Act::kNothing, kRefused, kShown, 200, 60000},
      {599000, Act::kNothing, kRefused, kShown, 200, 1000},
      {600000, Act::kNothing, kRefused, kShown, 200, 60000},  // no new showing over it
      {700000, Act::kDone, kTaken, kShown, 200, 30},
      {700400, Act::kNothing, kRefused, kHidden, 200, 499600},
      {1200200, Act::kNothing, kRefused, kShown, 100, 30},
      {1300000, Act::kSnooze, kTaken, kHidden, 100, 300000},
      {1600000, Act::kNothing, kRefused, kHidden, 100, 30},
      {1600400, Act::kNothing, kRefused, kShown, 200, 60000},  // back, and staying again
      {3000000, Act::kNothing, kRefused, kShown, 200, 60000},
  };
  const OverlayPresence presence = FollowAnswers(NoAway(), schedule, timeline);
  EXPECT_EQ(presence.Counts().came_on, 2u);
  EXPECT_EQ(presence.Counts().ran_out, 0u) << "nothing runs out that waits for an answer";
  EXPECT_EQ(presence.Showings(), 2u);
}

// Always on the screen: Done takes it away until the next start of the working hours on
// the local clock (08:00 without them), Snooze for the snooze length; then it fades in.
TEST(PresenceAnswerTest, AReminderAlwaysShownGoesUntilTheNextWorkingStartOrForTheSnooze) {
  constexpr std::int64_t kMinute = 60000;
  const struct Case {
    const char* what;
    std::int64_t local_start;
    bool working_hours;
    Act act;
    std::int64_t off_ms;  // from the answer at 1000 ms (local :01) to the fade-in
  } cases[] = {
      {"Monday 17:00, no hours: 08:00 on Tuesday", kMondayFivePm, false, Act::kDone,
       15 * 60 * kMinute - 1000},
      {"Monday 17:00, hours 9-17 on weekdays: 09:00 on Tuesday", kMondayFivePm, true, Act::kDone,
       16 * 60 * kMinute - 1000},
      {"Friday 17:30, hours 9-17 on weekdays: 09:00 on Monday", 1799429400000, true, Act::kDone,
       (2 * 24 * 60 + 15 * 60 + 30) * kMinute - 1000},
      {"Monday 07:00, no hours: 08:00 the same morning", kMondayFivePm - 10 * 60 * kMinute, false,
       Act::kDone, 60 * kMinute - 1000},
      {"snoozed", kMondayFivePm, true, Act::kSnooze, 5 * kMinute},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BehaviourChoices rules = NoAway();
    rules.working_hours.enabled = c.working_hours;
    const std::int64_t back = 1000 + c.off_ms;
    const Moment timeline[] = {
        {1000, c.act, kTaken, c.act == Act::kDone, 200, c.act == Act::kDone ? 30 : c.off_ms},
        {2000, Act::kNothing, kRefused, kHidden, 200, c.off_ms - 1000},
        {back, Act::kNothing, kRefused, kHidden, 200, 30},
        {back + 200, Act::kNothing, kRefused, kShown, 100, 30},
        {back + 400, Act::kNothing, kRefused, kShown, 200, kOverlayTopperMs},
    };
    const OverlayPresence presence =
        FollowAnswers(rules, ReminderSchedule{}, timeline, c.local_start);
    EXPECT_EQ(presence.Counts().came_on, 0u) << "no showings to count";
    EXPECT_EQ(c.act == Act::kDone ? presence.Counts().done : presence.Counts().snoozed, 1u);
  }
}

}  // namespace
}  // namespace luvek

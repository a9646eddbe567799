// Showings at times of day and at periods kept to the local clock, over simulated days:
// the clock set back and forward, a sleep across a time of day, a call across one.
#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "reminding/overlay_presence.h"

namespace luvek {
namespace {

enum class State { kPresent, kInCall, kLocked };

struct Moment {
  std::int64_t at;     // the program's clock
  std::int64_t local;  // the local clock then
  State state;
  bool shown;  // the frame expected
  int alpha;
  std::optional<std::int64_t> wake;
};

constexpr bool kShown = true, kHidden = false;
constexpr std::optional<std::int64_t> kNoWake = std::nullopt;
constexpr std::int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute;

// The local clock on the `day`th day from Monday 4 January 2027 (0 is that Monday).
constexpr std::int64_t Local(int day, int hour, int minute, std::int64_t ms = 0) {
  return 1799020800000 + day * 24 * kHour + hour * kHour + minute * kMinute + ms;
}

// The user never goes idle; away, a lock here, is no break, so that a hidden reminder
// waits for nothing but its schedule.
BehaviourChoices Rules() {
  BehaviourChoices rules;
  rules.away_counts_as_break = false;
  return rules;
}

PresenceInputs InputsAt(const Moment& m) {
  PresenceInputs inputs{.now_ms = m.at, .opacity = 200, .click_through = false};
  inputs.local_ms = m.local;
  inputs.in_call = m.state == State::kInCall;
  inputs.session_away = m.state == State::kLocked;
  return inputs;
}

OverlayPresence FollowClock(const ReminderSchedule& schedule, std::int64_t local_start,
                            std::span<const Moment> timeline) {
  OverlayPresence presence;
  presence.SetCatchUp(true);
  const PresenceFrame first =
      presence.Start(Rules(), schedule, InputsAt({0, local_start, State::kPresent}));
  EXPECT_FALSE(first.shown) << "nothing until the first moment";
  for (const Moment& m : timeline) {
    SCOPED_TRACE(testing::Message() << "at " << m.at << " ms");
    const PresenceInputs inputs = InputsAt(m);
    const PresenceFrame frame = presence.Update(inputs);
    EXPECT_EQ(frame.shown, m.shown);
    EXPECT_EQ(frame.alpha, m.alpha);
    EXPECT_EQ(presence.NextWakeMs(inputs), m.wake);
  }
  return presence;
}

// 09:00 and 13:30 on weekdays, for thirty seconds (30.8 with the fades), from Monday
// 08:00. The program's clock runs on; the local clock is set back an hour, later three
// hours forward, and the machine sleeps overnight.
TEST(PresenceClockTest, TimesOfDayFollowTheLocalClockOverAWeek) {
  ReminderSchedule schedule{.always = false, .every_minutes = 20, .for_seconds = 30};
  schedule.at_times_of_day = true;
  schedule.times_of_day = {9 * 60, 13 * 60 + 30};
  schedule.days = {true, true, true, true, true, false, false};
  // The local clock's lead over the program's, as it is set.
  const std::int64_t monday = Local(0, 8, 0);
  const std::int64_t set_back = monday - kHour;
  const std::int64_t set_forward = set_back + 3 * kHour;
  const auto at = [](std::int64_t local, std::int64_t lead) { return local - lead; };
  const Moment timeline[] = {
      {1000, monday + 1000, State::kPresent, kHidden, 0, Local(0, 9, 0) - monday - 1000},
      {at(Local(0, 9, 0), monday), Local(0, 9, 0), State::kPresent, kHidden, 0, 30},
      {at(Local(0, 9, 0, 400), monday), Local(0, 9, 0, 400), State::kPresent, kShown, 200, 30000},
      {at(Local(0, 9, 0, 31000), monday), Local(0, 9, 0, 31000), State::kPresent, kHidden, 200,
       Local(0, 13, 30) - Local(0, 9, 0, 31000)},
      // Set back an hour at 09:01:40: 09:00 does not come again.
      {at(Local(0, 9, 1, 40000), monday), Local(0, 8, 1, 40000), State::kPresent, kHidden, 200,
       Local(0, 13, 30) - Local(0, 8, 1, 40000)},
      // A call across 13:30: the showing waits, and comes once the call ends.
      {at(Local(0, 13, 29, 59000), set_back), Local(0, 13, 29, 59000), State::kInCall, kHidden, 200,
       kHeldBackLookMs},
      {at(Local(0, 13, 30, 9000), set_back), Local(0, 13, 30, 9000), State::kInCall, kHidden, 200,
       kHeldBackLookMs},
      {at(Local(0, 13, 31, 40000), set_back), Local(0, 13, 31, 40000), State::kPresent, kHidden,
       200, 30},
      {at(Local(0, 13, 31, 40400), set_back), Local(0, 13, 31, 40400), State::kPresent, kShown, 200,
       30000},
      {at(Local(0, 13, 32, 11000), set_back), Local(0, 13, 32, 11000), State::kPresent, kHidden,
       200, Local(1, 9, 0) - Local(0, 13, 32, 11000)},
      // Locked and asleep overnight: Tuesday's 09:00 passes unseen and is not made up.
      {at(Local(0, 15, 20), set_back), Local(0, 15, 20), State::kLocked, kHidden, 200, kNoWake},
      {at(Local(1, 11, 20), set_back), Local(1, 11, 20), State::kPresent, kHidden, 200,
       Local(1, 13, 30) - Local(1, 11, 20)},
      // Set three hours forward at 11:21:40: 13:30 is jumped over, not shown late.
      {at(Local(1, 11, 21, 40000), set_back), Local(1, 14, 21, 40000), State::kPresent, kHidden,
       200, Local(2, 9, 0) - Local(1, 14, 21, 40000)},
      // Friday 13:30, looked at ten seconds late, keeps to its time; then the weekend.
      {at(Local(4, 13, 30, 10000), set_forward), Local(4, 13, 30, 10000), State::kPresent, kShown,
       200, 20400},
      {at(Local(4, 13, 30, 31000), set_forward), Local(4, 13, 30, 31000), State::kPresent, kHidden,
       200, Local(7, 9, 0) - Local(4, 13, 30, 31000)},
  };
  const OverlayPresence presence = FollowClock(schedule, monday, timeline);
  ShowingCounts expected;
  expected.came_on = 2;  // Monday 09:00, Friday 13:30
  expected.caught_up = 1;
  expected.ran_out = 3;
  expected.held_back[static_cast<int>(HoldReason::kInCall)] = 1;
  expected.held_back[static_cast<int>(HoldReason::kAway)] = 1;  // Tuesday 09:00
  EXPECT_EQ(presence.Counts(), expected);
  EXPECT_EQ(presence.Showings(), 3u) << "the first moment takes the start's number";
}

// Every thirty minutes for five seconds (5.8 with the fades), kept to the clock, from
// 10:07; the clock goes back an hour at 11:10, as daylight saving time ends.
TEST(PresenceClockTest, APeriodKeptToTheClockFallsOnItsMultiplesAndNeverTwiceOnOne) {
  ReminderSchedule schedule{.always = false, .every_minutes = 30, .for_seconds = 5};
  schedule.keep_to_clock = true;
  const std::int64_t start = Local(0, 10, 7);
  const std::int64_t back = start - kHour;
  const auto at = [](std::int64_t local, std::int64_t lead) { return local - lead; };
  const Moment timeline[] = {
      {1000, start + 1000, State::kPresent, kHidden, 0, Local(0, 10, 30) - start - 1000},
      {at(Local(0, 10, 30, 400), start), Local(0, 10, 30, 400), State::kPresent, kShown, 200, 5000},
      {at(Local(0, 10, 30, 6000), start), Local(0, 10, 30, 6000), State::kPresent, kHidden, 200,
       30 * kMinute - 6000},
      {at(Local(0, 11, 0, 400), start), Local(0, 11, 0, 400), State::kPresent, kShown, 200, 5000},
      // 11:10 becomes 10:10: neither 10:30 nor 11:00 shows again; 11:30 comes.
      {at(Local(0, 11, 10), start), Local(0, 10, 10), State::kPresent, kHidden, 200, 80 * kMinute},
      {at(Local(0, 10, 30, 400), back), Local(0, 10, 30, 400), State::kPresent, kHidden, 200,
       60 * kMinute - 400},
      {at(Local(0, 11, 30, 400), back), Local(0, 11, 30, 400), State::kPresent, kShown, 200, 5000},
  };
  const OverlayPresence presence = FollowClock(schedule, start, timeline);
  EXPECT_EQ(presence.Counts().came_on, 3u);
  EXPECT_EQ(presence.Showings(), 3u);
}

}  // namespace
}  // namespace luvek

#include "reminding/overlay_presence.h"

#include <gtest/gtest.h>

#include <optional>

namespace luvek {
namespace {

// What happens at a moment of the timeline before the overlay is brought up to date.
enum class Act { kNothing, kShowNow, kHide, kUnhide, kAlways, kClickable };

struct Moment {
  std::int64_t at;
  Act act;
  bool cursor_near;
  bool cursor_over;
  std::int64_t idle_ms;
  bool full_screen;
  bool shown;  // the frame expected
  int alpha;
  std::optional<std::int64_t> wake;  // the wait expected
};

constexpr bool kNear = true, kOver = true, kFull = true, kShown = true;
constexpr bool kFar = false, kNotOver = false, kClear = false, kHidden = false;
constexpr std::int64_t kBusy = 0, kAway = 20000;

// Twelve simulated minutes of a reminder shown for five seconds (5.8 with its fades)
// every minute at opacity 200, letting clicks through and fading under the cursor.
TEST(OverlayPresenceTest, FollowsItsScheduleTheCursorAndTheUserOverSimulatedMinutes) {
  const BehaviourChoices rules{
      .fade_under_cursor = true, .out_of_the_way = true, .hidden_from_capture = false};
  PresenceInputs inputs{.now_ms = 0, .opacity = 200, .click_through = true};
  OverlayPresence presence;
  const PresenceFrame first = presence.Start(
      rules, ReminderSchedule{.always = false, .every_minutes = 1, .for_seconds = 5}, inputs);
  EXPECT_EQ(first, (PresenceFrame{.shown = true, .alpha = 0, .click_through = true}))
      << "a showing fades in from nothing";

  const Moment timeline[] = {
      {200, Act::kNothing, kFar, kNotOver, kBusy, kClear, kShown, 100, 30},  // fading in
      {400, Act::kNothing, kFar, kNotOver, kBusy, kClear, kShown, 200,
       400},  // the cursor is watched
      {1000, Act::kNothing, kFar, kNotOver, kAway, kClear, kShown, 200,
       4400},  // until the fade-out
      {2000, Act::kNothing, kNear, kNotOver, kBusy, kClear, kShown, 200, 100},
      {2100, Act::kNothing, kNear, kOver, kBusy, kClear, kShown, 200, 30},  // the fade starts
      {2175, Act::kNothing, kNear, kOver, kBusy, kClear, kShown, 120, 30},
      {2400, Act::kNothing, kNear, kOver, kBusy, kClear, kShown, 40, 100},   // faded to a fifth
      {2500, Act::kNothing, kFar, kNotOver, kBusy, kClear, kShown, 40, 30},  // and back
      {2700, Act::kNothing, kFar, kNotOver, kBusy, kClear, kShown, 200, 400},
      {3000, Act::kNothing, kFar, kNotOver, kBusy, kFull, kHidden, 200, 1000},  // steps aside
      {4000, Act::kNothing, kFar, kNotOver, kBusy, kClear, kShown, 200, 400},
      {5400, Act::kNothing, kFar, kNotOver, kBusy, kClear, kShown, 200, 30},  // fading out
      {5600, Act::kNothing, kFar, kNotOver, kBusy, kClear, kShown, 100, 30},
      {5800, Act::kNothing, kFar, kNotOver, kBusy, kClear, kHidden, 100, 54200},
      {30000, Act::kShowNow, kFar, kNotOver, kBusy, kClear, kHidden, 100, 30},
      {30400, Act::kNothing, kFar, kNotOver, kBusy, kClear, kShown, 200, 400},
      {35999, Act::kNothing, kFar, kNotOver, kAway, kClear, kHidden, 200, 24001},  // one-off over
      {60200, Act::kNothing, kFar, kNotOver, kAway, kClear, kShown, 100, 30},  // the next minute
      {61000, Act::kHide, kFar, kNotOver, kAway, kClear, kHidden, 100, std::nullopt},
      {120000, Act::kNothing, kFar, kNotOver, kAway, kClear, kHidden, 100, std::nullopt},
      {150000, Act::kShowNow, kFar, kNotOver, kBusy, kClear, kHidden, 100, 30},
      {150400, Act::kNothing, kFar, kNotOver, kBusy, kClear, kShown, 200, 400},  // even when hidden
      {200000, Act::kUnhide, kFar, kNotOver, kBusy, kClear, kHidden, 200, 40000},
      {210000, Act::kAlways, kFar, kNotOver, kBusy, kClear, kShown, 200, 400},  // no fade in
      {211000, Act::kClickable, kNear, kOver, kBusy, kClear, kShown, 200,
       60000},  // the safety check
      {720000, Act::kNothing, kFar, kNotOver, kAway, kFull, kHidden, 200, 1000},
  };
  for (const Moment& m : timeline) {
    SCOPED_TRACE(testing::Message() << "at " << m.at << " ms");
    inputs.now_ms = m.at;
    inputs.cursor_near = m.cursor_near;
    inputs.cursor_over = m.cursor_over;
    inputs.idle_ms = m.idle_ms;
    inputs.full_screen_in_front = m.full_screen;
    switch (m.act) {
      case Act::kNothing:
        break;
      case Act::kShowNow:
        presence.ShowNow(m.at);
        break;
      case Act::kHide:
        presence.SetHidden(true);
        break;
      case Act::kUnhide:
        presence.SetHidden(false);
        break;
      case Act::kAlways:
        presence.SetSchedule(ReminderSchedule{}, m.at);
        break;
      case Act::kClickable:
        inputs.click_through = false;
        break;
    }
    const PresenceFrame frame = presence.Update(inputs);
    EXPECT_EQ(frame.shown, m.shown);
    EXPECT_EQ(frame.alpha, m.alpha);
    EXPECT_EQ(frame.click_through, inputs.click_through);
    EXPECT_EQ(presence.NextWakeMs(inputs), m.wake);
  }
}

// Once the user leaves the input alone the cursor is no longer looked at: only then does
// the program ask for news of the next input, which is the moment to look again.
TEST(OverlayPresenceTest, WaitsForInputOnlyWhileTheCursorIsNotLookedAt) {
  struct Case {
    const char* what;
    bool fade_under_cursor;
    bool click_through;
    bool cursor_near;
    std::int64_t idle_ms;
    bool hidden;
    bool waits;
  };
  const Case cases[] = {
      {"left alone, far from the overlay", true, true, kFar, kAway, false, true},
      {"busy elsewhere: the cursor is watched", true, true, kFar, kBusy, false, false},
      {"left alone near the overlay: watched closely", true, true, kNear, kAway, false, false},
      {"draggable: no fade to wait for", true, false, kFar, kAway, false, false},
      {"no fade under the cursor", false, true, kFar, kAway, false, false},
      {"hidden", true, true, kFar, kAway, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BehaviourChoices rules{.fade_under_cursor = c.fade_under_cursor,
                                 .out_of_the_way = true,
                                 .hidden_from_capture = false};
    PresenceInputs inputs{.now_ms = 0, .opacity = 200, .click_through = c.click_through};
    OverlayPresence presence;
    presence.Start(rules, ReminderSchedule{}, inputs);
    presence.SetHidden(c.hidden);
    inputs.now_ms = 1000;
    inputs.cursor_near = c.cursor_near;
    inputs.idle_ms = c.idle_ms;
    presence.Update(inputs);
    EXPECT_EQ(presence.WaitsForInput(inputs), c.waits);
    if (c.waits)
      EXPECT_EQ(presence.NextWakeMs(inputs), kOverlayTopperMs) << "no timer for the cursor";
  }
}

// A change of anything but the schedule keeps its time running; a new schedule starts
// from its beginning and forgets a one-off showing.
TEST(OverlayPresenceTest, OnlyANewScheduleStartsItsTimeAgain) {
  BehaviourChoices rules{
      .fade_under_cursor = true, .out_of_the_way = true, .hidden_from_capture = false};
  ReminderSchedule schedule{.always = false, .every_minutes = 1, .for_seconds = 5};
  PresenceInputs inputs{.now_ms = 0, .opacity = 255, .click_through = false};
  OverlayPresence presence;
  presence.Start(rules, schedule, inputs);
  inputs.now_ms = 20000;
  presence.ShowNow(19000);
  rules.fade_under_cursor = false;
  rules.out_of_the_way = false;
  presence.SetRules(rules);
  presence.SetSchedule(schedule, inputs.now_ms);
  EXPECT_TRUE(presence.Update(inputs).shown) << "the one-off showing goes on";
  EXPECT_EQ(presence.NextWakeMs(inputs), 4400) << "the fade-out of the one-off showing";

  schedule.every_minutes = 2;
  presence.SetSchedule(schedule, inputs.now_ms);
  inputs.now_ms = 20200;
  EXPECT_EQ(presence.Update(inputs).alpha, 128) << "the new schedule fades in from its start";
  inputs.now_ms = 25800;
  EXPECT_FALSE(presence.Update(inputs).shown);
  EXPECT_EQ(presence.NextWakeMs(inputs), 120000 - 5800);
  EXPECT_TRUE(presence.SometimesHidden());
  presence.SetSchedule(ReminderSchedule{}, inputs.now_ms);
  EXPECT_FALSE(presence.SometimesHidden());
}

// A reminder with several texts takes the next one at each new showing: each period of
// its schedule, each "Show reminder now", a new schedule; not while it is hidden.
TEST(OverlayPresenceTest, CountsEachShowingThatBegins) {
  OverlayPresence presence;
  PresenceInputs inputs{.now_ms = 0, .opacity = 255, .click_through = true};
  presence.Start(BehaviourChoices{},
                 ReminderSchedule{.always = false, .every_minutes = 1, .for_seconds = 5}, inputs);
  const struct {
    std::int64_t at;
    Act act;
    std::uint64_t showings;
  } moments[] = {
      {0, Act::kNothing, 1},      {30000, Act::kNothing, 1},  {60200, Act::kNothing, 2},
      {70000, Act::kShowNow, 3},  {110000, Act::kNothing, 3}, {119000, Act::kHide, 3},
      {181000, Act::kNothing, 3}, {200000, Act::kUnhide, 3},  {240100, Act::kNothing, 4},
      {250000, Act::kAlways, 5},  {900000, Act::kNothing, 5},
  };
  for (const auto& m : moments) {
    SCOPED_TRACE(m.at);
    inputs.now_ms = m.at;
    if (m.act == Act::kShowNow) presence.ShowNow(m.at);
    if (m.act == Act::kHide) presence.SetHidden(true);
    if (m.act == Act::kUnhide) presence.SetHidden(false);
    if (m.act == Act::kAlways) presence.SetSchedule(ReminderSchedule{}, m.at);
    presence.Update(inputs);
    EXPECT_EQ(presence.Showings(), m.showings);
  }
}

}  // namespace
}  // namespace luvek

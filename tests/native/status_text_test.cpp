#include "reminding/status_text.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

// The English words, as the string tables have them.
const StatusWords kWords{u"next reminder in %1 min",
                         u"paused",
                         u"paused until %1",
                         u"away",
                         u"in a call",
                         u"in a call (%1)",
                         u"quiet",
                         u"outside working hours",
                         u"showing a reminder"};

StatusFacts Next(std::int64_t ms) {
  StatusFacts facts;
  facts.next_reminder_ms = ms;
  return facts;
}

TEST(StatusTextTest, TellsTheReasonThatMattersMost) {
  StatusFacts everything = Next(60000);
  everything.paused = true;
  everything.paused_until = u"14:30";
  everything.away = everything.in_call = everything.quiet = true;
  everything.outside_working_hours = everything.shown = true;
  const auto without = [](StatusFacts facts, auto field) {
    facts.*field = false;
    return facts;
  };
  StatusFacts resumed_only = everything;
  resumed_only.paused_until.clear();
  const StatusFacts no_pause = without(everything, &StatusFacts::paused);
  const StatusFacts present = without(no_pause, &StatusFacts::away);
  const StatusFacts no_call = without(present, &StatusFacts::in_call);
  const StatusFacts not_quiet = without(no_call, &StatusFacts::quiet);
  const StatusFacts working = without(not_quiet, &StatusFacts::outside_working_hours);
  const StatusFacts between = without(working, &StatusFacts::shown);
  StatusFacts named_call = present;
  named_call.call_program = u"meet.exe";
  StatusFacts named_but_away = no_pause;
  named_but_away.call_program = u"meet.exe";
  StatusFacts titled = Next(0);
  titled.title = u"Reminder";
  const struct {
    const char* what;
    StatusFacts facts;
    std::u16string text;
  } cases[] = {
      {"paused first", everything, u"Luvek - paused until 14:30"},
      {"paused until resumed", resumed_only, u"Luvek - paused"},
      {"then away", no_pause, u"Luvek - away"},
      {"then a call", present, u"Luvek - in a call"},
      {"the program of the call", named_call, u"Luvek - in a call (meet.exe)"},
      {"away before a named call", named_but_away, u"Luvek - away"},
      {"then quiet", no_call, u"Luvek - quiet"},
      {"then working hours", not_quiet, u"Luvek - outside working hours"},
      {"then a reminder shown", working, u"Luvek - showing a reminder"},
      {"then the next one", between, u"Luvek - next reminder in 1 min"},
      {"nothing to tell", StatusFacts{}, u"Luvek"},
      {"minutes rounded up", Next(60001), u"Luvek - next reminder in 2 min"},
      {"twelve minutes", Next(720000), u"Luvek - next reminder in 12 min"},
      {"hours in minutes", Next(240 * 60000 - 5), u"Luvek - next reminder in 240 min"},
      {"at least a minute", Next(0), u"Luvek - next reminder in 1 min"},
      {"another title", titled, u"Reminder - next reminder in 1 min"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StatusText(c.facts, kWords), c.text);
  }
}

StatusWords AllWords() {
  StatusWords words = kWords;
  words.do_not_disturb = u"do not disturb";
  words.program_in_front = u"held back: %1 in front";
  words.one_waiting = u"1 reminder waiting %1";
  words.many_waiting = u"%1 reminders waiting %2";
  words.until_call_ends = u"until the call ends";
  words.until_quiet_ends = u"until the quiet time ends";
  words.until_full_screen_ends = u"until the full-screen program ends";
  words.until_program_changes = u"until the program in front changes";
  return words;
}

// Waiting showings come before the hold they wait on (after a pause and away, which
// drop them), Do Not Disturb after quiet, the program in front before the working hours.
TEST(StatusTextTest, TellsWhatWaitsAndWhatHoldsItBack) {
  const auto with = [](auto change) {
    StatusFacts facts;
    facts.next_reminder_ms = 60000;
    change(facts);
    return facts;
  };
  const auto waiting = [](int count, HoldReason reason, bool in_call) {
    StatusFacts facts;
    facts.waiting = count;
    facts.waiting_for = reason;
    facts.in_call = in_call;
    facts.quiet = facts.do_not_disturb = true;
    facts.program_in_front = u"POWERPNT.EXE";
    facts.outside_working_hours = facts.shown = true;
    return facts;
  };
  const struct {
    const char* what;
    StatusFacts facts;
    std::u16string text;
  } cases[] = {
      {"one waiting for a call", waiting(1, HoldReason::kInCall, true),
       u"Luvek - 1 reminder waiting until the call ends"},
      {"two waiting for quiet", waiting(2, HoldReason::kQuiet, false),
       u"Luvek - 2 reminders waiting until the quiet time ends"},
      {"waiting for a full-screen program", waiting(1, HoldReason::kFullScreen, false),
       u"Luvek - 1 reminder waiting until the full-screen program ends"},
      {"waiting for the program in front", waiting(3, HoldReason::kProgramRule, false),
       u"Luvek - 3 reminders waiting until the program in front changes"},
      {"nothing waits for what is not caught up", waiting(1, HoldReason::kAway, true),
       u"Luvek - in a call"},
      {"a pause before what waits", with([](StatusFacts& f) {
         f.paused = true;
         f.waiting = 1;
         f.waiting_for = HoldReason::kInCall;
       }),
       u"Luvek - paused"},
      {"do not disturb", with([](StatusFacts& f) { f.do_not_disturb = true; }),
       u"Luvek - do not disturb"},
      {"quiet before do not disturb",
       with([](StatusFacts& f) { f.quiet = f.do_not_disturb = true; }), u"Luvek - quiet"},
      {"do not disturb before the program in front", with([](StatusFacts& f) {
         f.do_not_disturb = true;
         f.program_in_front = u"Teams.exe";
       }),
       u"Luvek - do not disturb"},
      {"the program in front", with([](StatusFacts& f) {
         f.program_in_front = u"POWERPNT.EXE";
         f.outside_working_hours = f.shown = true;
       }),
       u"Luvek - held back: POWERPNT.EXE in front"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StatusText(c.facts, AllWords()), c.text);
  }
}

TEST(StatusTextTest, FitsTheTooltipWithoutSplittingACharacter) {
  const std::u16string face = u"\U0001F600";  // two UTF-16 units
  const struct {
    const char* what;
    std::u16string title;
    std::u16string text;
  } cases[] = {
      {"exactly the limit", std::u16string(127, u'a'), std::u16string(127, u'a')},
      {"one over", std::u16string(128, u'a'), std::u16string(126, u'a') + u"\u2026"},
      {"a pair at the cut stays whole", std::u16string(125, u'a') + face + u"bc",
       std::u16string(125, u'a') + u"\u2026"},
      {"a pair before the cut", std::u16string(124, u'a') + face + u"bc",
       std::u16string(124, u'a') + face + u"\u2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StatusFacts facts;
    facts.title = c.title;
    EXPECT_EQ(StatusText(facts, kWords), c.text);
    EXPECT_LE(StatusText(facts, kWords).size(), kMaxTooltipLength);
  }
  StatusFacts long_pause;
  long_pause.paused = true;
  long_pause.paused_until = std::u16string(200, u'9');
  const std::u16string text = StatusText(long_pause, kWords);
  EXPECT_EQ(text.size(), kMaxTooltipLength);
  EXPECT_TRUE(text.starts_with(u"Luvek - paused until 999"));
}

}  // namespace
}  // namespace luvek

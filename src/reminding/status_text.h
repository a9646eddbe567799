#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "reminding/hold_reason.h"

namespace luvek {

// What the program knows when it writes the tray icon's tooltip. Several may hold at
// once; StatusText tells the one that matters most.
struct StatusFacts {
  std::u16string title = u"Luvek";  // the program's title (ApplicationTitleFromPath)
  bool paused = false;
  std::u16string paused_until;  // the pause's end as the user reads a time ("14:30"); empty
                                // for a pause until resumed
  bool away = false;
  bool in_call = false;
  std::u16string call_program;  // the program that holds the camera or the microphone
                                // ("meet.exe"); empty when not known
  bool quiet = false;
  bool do_not_disturb = false;  // Windows' Do Not Disturb or a focus session
  // The program in front whose rule holds a reminder back ("POWERPNT.EXE"); empty: none.
  std::u16string program_in_front;
  // Showings held back that wait to be shown once their hold ends, and what the first
  // of them waits for.
  int waiting = 0;
  HoldReason waiting_for = HoldReason::kNone;
  bool outside_working_hours = false;
  bool shown = false;                            // a reminder is on the screen
  std::optional<std::int64_t> next_reminder_ms;  // until the next scheduled showing, if any
};

// The words of the tooltip in the user's language, from the string tables; %1 is where
// the number of minutes or the time goes.
struct StatusWords {
  std::u16string next_reminder_in;  // "next reminder in %1 min"
  std::u16string paused;
  std::u16string paused_until;  // "paused until %1"
  std::u16string away;
  std::u16string in_call;
  std::u16string in_call_with;  // "in a call (%1)", with the program's name
  std::u16string quiet;
  std::u16string outside_working_hours;
  std::u16string showing;
  std::u16string do_not_disturb;    // "do not disturb"
  std::u16string program_in_front;  // "held back: %1 in front", with the program's name
  std::u16string one_waiting;       // "1 reminder waiting %1", with what it waits for
  std::u16string many_waiting;      // "%1 reminders waiting %2", with their number first
  // What a waiting showing waits for, by its hold: "until the call ends", "until the
  // quiet time ends", "until the full-screen program ends", "until the program in front
  // changes".
  std::u16string until_call_ends;
  std::u16string until_quiet_ends;
  std::u16string until_full_screen_ends;
  std::u16string until_program_changes;
};

// The notification area cuts a tooltip at 127 UTF-16 units (128 with its NUL).
inline constexpr std::size_t kMaxTooltipLength = 127;

// "<title> - <status>", from the first fact that holds in this order: paused ("paused
// until 14:30", "paused"), away, reminders waiting ("1 reminder waiting until the call
// ends", "2 reminders waiting until ..." for what the first waits for), in a call ("in a
// call (meet.exe)" when the program is known), quiet, do not disturb, a program in front
// that holds a reminder back ("held back: POWERPNT.EXE in front"), outside working hours,
// a reminder shown, the next reminder ("next reminder in 12 min", minutes rounded up, at
// least 1); the title alone when none holds. A pause comes first: the user chose it and
// must find it to end it. Waiting comes before the state it waits on, which it names,
// and tells more: that something will show when it ends (a pause, away and the working
// hours drop what waits, so never hide it). The states that pass by themselves follow,
// the shortest first; outside working hours, which lasts longest, comes last. A text longer than
// kMaxTooltipLength ends in "…" within it, never between the halves of a surrogate pair.
std::u16string StatusText(const StatusFacts& facts, const StatusWords& words);

}  // namespace luvek

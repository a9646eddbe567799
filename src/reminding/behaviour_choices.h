#pragma once

#include <string>

#include "reminding/working_hours.h"

namespace luvek {

inline constexpr int kMinAwayMinutes = 1;
inline constexpr int kMaxAwayMinutes = 60;

// How every reminder keeps out of the user's way: the Behaviour page's choices that hold
// for all reminders, as the program keeps them. When each reminder shows is its own
// schedule.
struct BehaviourChoices {
  bool fade_under_cursor = true;
  bool out_of_the_way = true;
  bool hidden_from_capture = false;
  // The user counts as away while the session is locked or the display off or asleep,
  // and after `away_minutes` (kMinAwayMinutes..kMaxAwayMinutes) without input.
  bool away_enabled = true;
  int away_minutes = 5;
  // Coming back from away starts a reminder's schedule again, as after a break.
  bool away_counts_as_break = true;
  bool quiet_enabled = true;  // step aside while the system says do not disturb
  bool call_enabled = true;   // step aside while a camera or microphone is in use
  // Step aside while Windows' Do Not Disturb (Focus Assist) or a focus session is on.
  bool do_not_disturb_enabled = true;
  WorkingHours working_hours;
  // A sound as a scheduled showing comes on the screen: the system's notification
  // sound, or the WAV file named here (none named: the system's).
  bool sound_enabled = false;
  std::wstring sound_file;
  // Screen readers are asked to read each showing as it comes on the screen. Its
  // default is whether one runs when the choice was first made.
  bool read_by_screen_readers = false;
  bool operator==(const BehaviourChoices&) const = default;
};

}  // namespace luvek

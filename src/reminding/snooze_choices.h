#pragma once

#include <algorithm>
#include <array>

#include "reminding/reminder_schedule.h"

namespace luvek {

// The snooze lengths a menu offers for a reminder: its own first, where the user looks
// first, then the others from the shortest. A length that is none of kSnoozeMinutes (a
// value stored by hand) counts as the default.
constexpr std::array<int, kSnoozeMinutes.size()> SnoozeChoices(int own) {
  if (std::find(kSnoozeMinutes.begin(), kSnoozeMinutes.end(), own) == kSnoozeMinutes.end())
    own = kDefaultSnoozeMinutes;
  std::array<int, kSnoozeMinutes.size()> choices{};
  choices[0] = own;
  std::size_t next = 1;
  for (const int minutes : kSnoozeMinutes) {
    if (minutes != own) choices[next++] = minutes;
  }
  return choices;
}

}  // namespace luvek

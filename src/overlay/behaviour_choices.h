#pragma once

#include "overlay/reminder_schedule.h"

namespace luvek {

// How the overlay keeps out of the user's way: the choices of the Behaviour page, as
// the program keeps them.
struct BehaviourChoices {
  bool fade_under_cursor = true;
  bool out_of_the_way = true;
  bool hidden_from_capture = false;
  ReminderSchedule schedule;
  bool operator==(const BehaviourChoices&) const = default;
};

}  // namespace luvek

#pragma once

namespace luvek {

// How every reminder keeps out of the user's way: the Behaviour page's choices that hold
// for all reminders, as the program keeps them. When each reminder shows is its own
// schedule.
struct BehaviourChoices {
  bool fade_under_cursor = true;
  bool out_of_the_way = true;
  bool hidden_from_capture = false;
  bool operator==(const BehaviourChoices&) const = default;
};

}  // namespace luvek

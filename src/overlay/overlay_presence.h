#pragma once

#include <cstdint>
#include <optional>

#include "overlay/behaviour_choices.h"
#include "overlay/fade.h"
#include "overlay/reminder_schedule.h"

namespace luvek {

// The overlay under the cursor fades to this part of its opacity, in about 150 ms.
inline constexpr double kUnderCursorLevel = 0.2;
inline constexpr double kCursorFadeMsPerUnit = 150 / (1 - kUnderCursorLevel);
// How far around the overlay, in pixels, the cursor counts as near it.
inline constexpr int kCursorNearMargin = 96;
// How often a shown overlay is brought back on top when nothing else wakes the program;
// where the system reports it, a window of another program coming to the foreground
// does it at once.
inline constexpr std::int64_t kOverlayTopperMs = 2000;

// What the program reads from the system before it asks what the overlay shows.
struct PresenceInputs {
  std::int64_t now_ms = 0;  // the program's clock
  int opacity = 255;        // as the user chose it, 50..255
  bool click_through = false;
  bool cursor_over = false;         // the cursor is on the overlay
  bool cursor_near = false;         // within kCursorNearMargin of it
  std::int64_t idle_ms = 0;         // since the user last used the mouse or the keyboard
  bool full_screen_in_front = false;  // a full-screen program covers the overlay's monitor
};

// What the overlay's window shows. While hidden, `alpha` and `click_through` keep what
// was last drawn.
struct PresenceFrame {
  bool shown = false;
  int alpha = -1;
  bool click_through = false;
  bool operator==(const PresenceFrame&) const = default;
};

// When the overlay shows and how strongly: its schedule, "Show reminder now", "Hide
// reminder", the fade under the cursor and stepping aside for full-screen programs,
// as a clock-driven state with no system calls. The program reads the system into
// PresenceInputs, draws the frame that Update returns, and sleeps NextWakeMs.
class OverlayPresence {
 public:
  // The first frame: shown, at the schedule's level at `inputs.now_ms`, where the
  // schedule starts. A schedule that fades the reminder in starts it from nothing.
  PresenceFrame Start(const BehaviourChoices& rules, const ReminderSchedule& schedule,
                      const PresenceInputs& inputs);

  // The choices for all reminders; the schedule keeps running.
  void SetRules(const BehaviourChoices& rules) { rules_ = rules; }
  const BehaviourChoices& Rules() const { return rules_; }
  // A changed schedule starts its time again, and ends a "Show reminder now".
  void SetSchedule(const ReminderSchedule& schedule, std::int64_t now_ms);
  const ReminderSchedule& Schedule() const { return schedule_; }

  // "Hide reminder" for this run; showing or hiding ends a "Show reminder now".
  void SetHidden(bool hidden);
  bool Hidden() const { return hidden_; }
  // One showing of the schedule's length from `now_ms`, whatever the schedule says.
  void ShowNow(std::int64_t now_ms);
  // Whether the reminder is ever off the screen by the user's choices, so that
  // "Show reminder now" means something.
  bool SometimesHidden() const { return hidden_ || !schedule_.always; }

  // Brings the frame to what it should be at `inputs.now_ms`.
  PresenceFrame Update(const PresenceInputs& inputs);
  // How many showings have begun: one at the start, one for each period of the
  // schedule reached by an Update, one for each "Show reminder now". A reminder with
  // several texts takes the next one when this grows.
  std::uint64_t Showings() const { return showings_; }
  const PresenceFrame& Frame() const { return frame_; }
  bool SteppedAside(const PresenceInputs& inputs) const {
    return rules_.out_of_the_way && inputs.full_screen_in_front;
  }

  // The longest wait, from the moment of the last Update, that still notices every
  // change in time; none when nothing changes without the user or the system.
  std::optional<std::int64_t> NextWakeMs(const PresenceInputs& inputs) const;

 private:
  double ScheduleLevel(std::int64_t now_ms) const;

  BehaviourChoices rules_;
  ReminderSchedule schedule_;
  bool hidden_ = false;
  std::int64_t schedule_started_ = 0;
  std::optional<std::int64_t> shown_now_at_;
  Fade cursor_fade_{1.0, kCursorFadeMsPerUnit};
  PresenceFrame frame_;
  std::uint64_t showings_ = 1;
  std::int64_t scheduled_showing_ = 0;  // the period of the schedule last seen
};

}  // namespace luvek

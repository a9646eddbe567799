#pragma once

namespace luvek {

// Why a reminder is kept off the screen, the first that holds in this order. A showing
// held back by one of the states that pass while the user works (a call, quiet or Do
// Not Disturb, a full-screen program, a rule for the program in front) may be caught up
// once the state ends; one held back while the user is away (a break), paused or
// outside working hours is not.
enum class HoldReason {
  kNone,
  kAway,
  kPaused,
  kOutsideWorkingHours,
  kInCall,
  kQuiet,        // the system's quiet time, or Do Not Disturb / a focus session
  kFullScreen,   // a full-screen program in front on the overlay's monitor
  kProgramRule,  // the reminder's rule for the program in front
};
inline constexpr int kHoldReasons = 8;

// Whether a showing held back for `reason` is shown once the hold ends, when the
// reminder catches up.
constexpr bool CatchesUp(HoldReason reason) {
  return reason == HoldReason::kInCall || reason == HoldReason::kQuiet ||
         reason == HoldReason::kFullScreen || reason == HoldReason::kProgramRule;
}

}  // namespace luvek

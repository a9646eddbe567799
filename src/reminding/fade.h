#pragma once

#include <cstdint>

namespace luvek {

// A level between 0 and 1 that moves in a straight line toward its target, taking
// `ms_per_unit` milliseconds for a change of 1, so that a reversal half-way takes
// half the time back.
class Fade {
 public:
  Fade(double level, double ms_per_unit) : from_(level), to_(level), ms_per_unit_(ms_per_unit) {}

  // Starts moving toward `target` from wherever the level is at `now_ms`.
  void SetTarget(double target, std::int64_t now_ms);
  double LevelAt(std::int64_t now_ms) const;
  bool MovingAt(std::int64_t now_ms) const { return LevelAt(now_ms) != to_; }

 private:
  double from_;
  double to_;
  std::int64_t started_ms_ = 0;
  double ms_per_unit_;
};

// The opacity handed to the screen: the chosen opacity scaled by the levels, rounded.
int FadedAlpha(int opacity, double level);

}  // namespace luvek

#include "reminding/fade.h"

#include <algorithm>
#include <cmath>

namespace luvek {

void Fade::SetTarget(double target, std::int64_t now_ms) {
  if (target == to_) return;
  from_ = LevelAt(now_ms);
  to_ = target;
  started_ms_ = now_ms;
}

double Fade::LevelAt(std::int64_t now_ms) const {
  const double span = std::abs(to_ - from_);
  if (span == 0.0 || ms_per_unit_ <= 0.0) return to_;
  const double done = static_cast<double>(now_ms - started_ms_) / (span * ms_per_unit_);
  if (done >= 1.0) return to_;
  return from_ + (to_ - from_) * std::max(done, 0.0);
}

int FadedAlpha(int opacity, double level) {
  return static_cast<int>(std::lround(std::clamp(opacity, 0, 255) * std::clamp(level, 0.0, 1.0)));
}

}  // namespace luvek

#include "fast_clock.h"

#include <algorithm>
#include <optional>

#include "import_override.h"

extern "C" decltype(&GetTickCount64) __imp_GetTickCount64;
extern "C" decltype(&SetTimer) __imp_SetTimer;

namespace luvek::test {
namespace {

using TickCount = decltype(&GetTickCount64);
using TimerSetter = decltype(&SetTimer);

double speed = 1;
ULONGLONG origin = 0;
TickCount real_tick_count = nullptr;
TimerSetter real_set_timer = nullptr;

ULONGLONG WINAPI FastTickCount() {
  return origin + static_cast<ULONGLONG>(static_cast<double>(real_tick_count() - origin) * speed);
}

UINT_PTR WINAPI ShorterTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  const UINT shorter = std::max<UINT>(1, static_cast<UINT>(elapse / speed));
  return real_set_timer(window, id, shorter, procedure);
}

// One clock at a time: the slots hold one replacement each.
std::optional<ImportOverride<TickCount>> tick_override;
std::optional<ImportOverride<TimerSetter>> timer_override;

}  // namespace

FastClock::FastClock(double clock_speed) {
  speed = clock_speed;
  real_tick_count = __imp_GetTickCount64;
  real_set_timer = __imp_SetTimer;
  origin = real_tick_count();
  tick_override.emplace(__imp_GetTickCount64, &FastTickCount);
  timer_override.emplace(__imp_SetTimer, &ShorterTimer);
}

FastClock::~FastClock() {
  timer_override.reset();
  tick_override.reset();
}

double FastClock::ElapsedMs() const { return static_cast<double>(real_tick_count() - origin) * speed; }

}  // namespace luvek::test

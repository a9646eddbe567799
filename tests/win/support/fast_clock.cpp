#include "fast_clock.h"

#include <algorithm>
#include <optional>

#include "import_override.h"

extern "C" decltype(&GetTickCount64) __imp_GetTickCount64;
extern "C" decltype(&SetTimer) __imp_SetTimer;
extern "C" decltype(&GetProcAddress) __imp_GetProcAddress;

namespace luvek::test {
namespace {

using TickCount = decltype(&GetTickCount64);
using TimerSetter = decltype(&SetTimer);
using ProcLookUp = decltype(&GetProcAddress);
using CoalescableTimerSetter = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC, ULONG);

double speed = 1;
ULONGLONG origin = 0;
TickCount real_tick_count = nullptr;
TimerSetter real_set_timer = nullptr;
ProcLookUp real_get_proc_address = nullptr;
CoalescableTimerSetter real_set_coalescable_timer = nullptr;

ULONGLONG WINAPI FastTickCount() {
  return origin + static_cast<ULONGLONG>(static_cast<double>(real_tick_count() - origin) * speed);
}

UINT_PTR WINAPI ShorterTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  const UINT shorter = std::max<UINT>(1, static_cast<UINT>(elapse / speed));
  return real_set_timer(window, id, shorter, procedure);
}

UINT_PTR WINAPI ShorterCoalescableTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure,
                                        ULONG tolerance) {
  const UINT shorter = std::max<UINT>(1, static_cast<UINT>(elapse / speed));
  return real_set_coalescable_timer(window, id, shorter, procedure, tolerance);
}

// The coalescable timer is looked up by name; where the system has it, the lookup
// answers with the shorter one.
FARPROC WINAPI LookUpShorterTimer(HMODULE module, LPCSTR name) {
  const FARPROC real = real_get_proc_address(module, name);
  if (!real || reinterpret_cast<ULONG_PTR>(name) <= 0xFFFF ||
      lstrcmpA(name, "SetCoalescableTimer") != 0) {
    return real;
  }
  real_set_coalescable_timer =
      reinterpret_cast<CoalescableTimerSetter>(reinterpret_cast<void*>(real));
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&ShorterCoalescableTimer));
}

// One clock at a time: the slots hold one replacement each.
std::optional<ImportOverride<TickCount>> tick_override;
std::optional<ImportOverride<TimerSetter>> timer_override;
std::optional<ImportOverride<ProcLookUp>> lookup_override;

}  // namespace

FastClock::FastClock(double clock_speed) {
  speed = clock_speed;
  real_tick_count = __imp_GetTickCount64;
  real_set_timer = __imp_SetTimer;
  real_get_proc_address = __imp_GetProcAddress;
  origin = real_tick_count();
  tick_override.emplace(__imp_GetTickCount64, &FastTickCount);
  timer_override.emplace(__imp_SetTimer, &ShorterTimer);
  lookup_override.emplace(__imp_GetProcAddress, &LookUpShorterTimer);
}

FastClock::~FastClock() {
  lookup_override.reset();
  timer_override.reset();
  tick_override.reset();
}

double FastClock::ElapsedMs() const {
  return static_cast<double>(real_tick_count() - origin) * speed;
}

}  // namespace luvek::test

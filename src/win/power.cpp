#include "win/power.h"

#include <algorithm>

#include "win/system_function.h"

namespace luvek::win {

// Both are looked up at each call, which is seldom: a timer's period changes only when
// what the program waits for does, and the throttling when a window opens or closes.

bool SetCoalescableWindowTimer(HWND window, UINT_PTR id, UINT period_ms, ULONG tolerance_ms) {
  using SetCoalescable = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC, ULONG);
  const auto set_coalescable =
      LoadedSystemFunction<SetCoalescable>(L"user32.dll", "SetCoalescableTimer");
  if (set_coalescable && set_coalescable(window, id, period_ms, nullptr, tolerance_ms)) return true;
  return SetTimer(window, id, period_ms, nullptr) != 0;
}

ULONG TimerToleranceMs(UINT period_ms) { return std::clamp<ULONG>(period_ms / 10, 1, 1000); }

bool AskForPowerThrottling(bool throttled) {
  using SetInformation = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
  const auto set_information =
      LoadedSystemFunction<SetInformation>(L"kernel32.dll", "SetProcessInformation");
  if (!set_information) return false;
  PROCESS_POWER_THROTTLING_STATE state{};
  state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
  state.ControlMask = PROCESS_POWER_THROTTLING_EXECUTION_SPEED;
  state.StateMask = throttled ? PROCESS_POWER_THROTTLING_EXECUTION_SPEED : 0;
  return set_information(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof(state)) !=
         FALSE;
}

}  // namespace luvek::win

#pragma once

#include <windows.h>

namespace luvek::win {

// Sets a window timer that the system may fire up to `tolerance_ms` late, so that it
// wakes the processor together with other timers: SetCoalescableTimer where Windows has
// it (8 and later; looked up by name, since the program still starts on Windows 7), a
// plain SetTimer elsewhere. True when the timer runs.
bool SetCoalescableWindowTimer(HWND window, UINT_PTR id, UINT period_ms, ULONG tolerance_ms);

// The tolerance for a timer of `period_ms`: a tenth of it, at least a millisecond (0
// would ask for the system's default) and at most a second.
ULONG TimerToleranceMs(UINT period_ms);

// Asks Windows to run the process slowly and efficiently (power throttling, Windows 10
// 1709 and later), or at full speed again. Where Windows has no such choice nothing
// changes. True when Windows took the request.
bool AskForPowerThrottling(bool throttled);

}  // namespace luvek::win

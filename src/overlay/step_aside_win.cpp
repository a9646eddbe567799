#include "overlay/step_aside_win.h"

#include <shellapi.h>

#include <string_view>

#include "overlay/capture_exclusion.h"
#include "overlay/full_screen.h"
#include "win/screen.h"
#include "win/system_function.h"

namespace luvek {
namespace {

static_assert(static_cast<int>(ShellNotificationState::kNotPresent) == QUNS_NOT_PRESENT);
static_assert(static_cast<int>(ShellNotificationState::kBusy) == QUNS_BUSY);
static_assert(static_cast<int>(ShellNotificationState::kRunningDirect3dFullScreen) ==
              QUNS_RUNNING_D3D_FULL_SCREEN);
static_assert(static_cast<int>(ShellNotificationState::kPresentationMode) ==
              QUNS_PRESENTATION_MODE);
static_assert(static_cast<int>(ShellNotificationState::kAcceptsNotifications) ==
              QUNS_ACCEPTS_NOTIFICATIONS);
static_assert(static_cast<int>(ShellNotificationState::kQuietTime) == QUNS_QUIET_TIME);

// A failed call is an answer that means nothing.
ShellStateMeaning ShellStateNow() {
  QUERY_USER_NOTIFICATION_STATE state{};
  if (FAILED(SHQueryUserNotificationState(&state))) return {};
  return MeaningOfShellState(static_cast<ShellNotificationState>(state));
}

// The desktop's and the taskbars' windows fill a monitor too, but are no program.
bool IsShellWindow(HWND window) {
  if (window == GetShellWindow() || window == GetDesktopWindow()) return true;
  wchar_t name[64] = {};
  const int length = GetClassNameW(window, name, 64);
  const std::wstring_view class_name(name, length > 0 ? static_cast<std::size_t>(length) : 0);
  for (std::wstring_view shell :
       {L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"}) {
    if (class_name == shell) return true;
  }
  return false;
}

// The foreground window's facts, but for whether it shares a monitor with an overlay,
// and the monitor it is on.
ForegroundWindow DescribeForeground(HMONITOR& monitor) {
  ForegroundWindow facts;
  monitor = nullptr;
  HWND window = GetForegroundWindow();
  if (!window || !IsWindowVisible(window)) return facts;
  facts.exists = true;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  facts.is_shell_or_ours = process == GetCurrentProcessId() || IsShellWindow(window);
  RECT bounds{};
  GetWindowRect(window, &bounds);
  facts.bounds = win::RectOf(bounds);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  facts.has_frame = (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME) != 0;
  monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) facts.monitor = win::RectOf(info.rcMonitor);
  return facts;
}

// Asked of ntdll by name, which tells the system's own version: GetVersionEx answers
// with the version that the manifest or a compatibility mode makes the program see.
SystemVersion RunningSystemVersion() {
  using GetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  const auto get_version =
      win::LoadedSystemFunction<GetVersionFunction>(L"ntdll.dll", "RtlGetVersion");
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!get_version || get_version(&info) != 0) return {};
  return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}

}  // namespace

std::vector<bool> FullScreenProgramInFrontOf(const std::vector<HWND>& overlays) {
  std::vector<bool> in_front(overlays.size(), false);
  if (overlays.empty()) return in_front;
  const UserActivity activity = ShellStateNow().activity;
  HMONITOR monitor = nullptr;
  ForegroundWindow foreground = DescribeForeground(monitor);
  for (std::size_t i = 0; i < overlays.size(); ++i) {
    foreground.on_overlays_monitor =
        monitor && monitor == MonitorFromWindow(overlays[i], MONITOR_DEFAULTTONEAREST);
    in_front[i] = FullScreenProgramInFront(activity, foreground);
  }
  return in_front;
}

bool SystemAsksForQuiet() { return ShellStateNow().quiet; }

bool HideFromCapture(HWND overlay, bool hide) {
  if (!hide) return SetWindowDisplayAffinity(overlay, WDA_NONE) != FALSE;
  // Before it, the request for exclusion succeeds and blacks the overlay out in
  // captures, as the monitor-only form does: a black box is no hiding.
  if (!ExcludesFromCapture(RunningSystemVersion())) return false;
  return SetWindowDisplayAffinity(overlay, WDA_EXCLUDEFROMCAPTURE) ||
         SetWindowDisplayAffinity(overlay, WDA_MONITOR);
}

}  // namespace luvek

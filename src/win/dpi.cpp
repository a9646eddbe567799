#include "win/dpi.h"

#include "win/handles.h"
#include "win/system_function.h"

namespace luvek::win {
namespace {

template <typename Function>
Function UserFunction(const char* name) {
  return LoadedSystemFunction<Function>(L"user32.dll", name);
}

}  // namespace

UINT SystemDpi() {
  static const auto for_system = UserFunction<UINT(WINAPI*)()>("GetDpiForSystem");
  if (for_system) return for_system();
  const WindowDc screen(nullptr);
  const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSX) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : kBaseDpi;
}

UINT PrimaryMonitorDpi() { return MonitorDpi(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY)); }

UINT MonitorDpi(HMONITOR monitor) {
  // Resolved at each call, as windows ask seldom: shcore.dll exists from Windows 8.1.
  const LoadedLibrary shcore(LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  const auto for_monitor =
      FunctionIn<HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*)>(shcore.Get(), "GetDpiForMonitor");
  UINT dpi_x = 0;
  UINT dpi_y = 0;
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  const bool known =
      for_monitor && SUCCEEDED(for_monitor(monitor, kEffectiveDpi, &dpi_x, &dpi_y)) && dpi_x > 0;
  return known ? dpi_x : SystemDpi();
}

int SystemMetricAtDpi(int metric, UINT dpi) {
  static const auto for_dpi = UserFunction<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
  if (for_dpi) return for_dpi(metric, dpi);
  return MulDiv(GetSystemMetrics(metric), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

UINT WindowDpi(HWND window) {
  static const auto for_window = UserFunction<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  const UINT dpi = for_window && window ? for_window(window) : 0;
  return dpi ? dpi : SystemDpi();
}

int Scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), kBaseDpi); }

SIZE OuterSize(int client_width, int client_height, DWORD style, DWORD ex_style, UINT dpi) {
  static const auto adjust =
      UserFunction<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  RECT outer{0, 0, client_width, client_height};
  if (!adjust || !adjust(&outer, style, FALSE, ex_style, dpi)) {
    AdjustWindowRectEx(&outer, style, FALSE, ex_style);
  }
  return {outer.right - outer.left, outer.bottom - outer.top};
}

void MoveToSuggestedPlace(HWND window, LPARAM lparam, SIZE size) {
  const auto* suggested = reinterpret_cast<const RECT*>(lparam);
  SetWindowPos(window, nullptr, suggested->left, suggested->top, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT AnswerDpiScaledSize(SIZE size, LPARAM lparam) {
  *reinterpret_cast<SIZE*>(lparam) = size;
  return TRUE;
}

}  // namespace luvek::win

#include "win/session_notifications.h"

#include <wtsapi32.h>

#include <cstring>

namespace luvek::win {
namespace {

// GUID_CONSOLE_DISPLAY_STATE, which the mingw-w64 headers lack. Its data is a DWORD:
// 0 off, 1 on, 2 dimmed.
constexpr GUID kConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr DWORD kDisplayOff = 0;

}  // namespace

SessionChangeNotifications::SessionChangeNotifications(HWND window)
    : window_(window),
      registered_(WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION) != FALSE) {}

SessionChangeNotifications::~SessionChangeNotifications() {
  if (registered_) WTSUnRegisterSessionNotification(window_);
}

DisplayStateNotifications::DisplayStateNotifications(HWND window)
    : handle_(RegisterPowerSettingNotification(window, &kConsoleDisplayState,
                                               DEVICE_NOTIFY_WINDOW_HANDLE)) {}

DisplayStateNotifications::~DisplayStateNotifications() {
  if (handle_) UnregisterPowerSettingNotification(handle_);
}

std::optional<bool> DisplayOnIn(WPARAM event, LPARAM data) {
  const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(data);
  if (event != PBT_POWERSETTINGCHANGE || !setting ||
      !IsEqualGUID(setting->PowerSetting, kConsoleDisplayState) ||
      setting->DataLength < sizeof(DWORD)) {
    return std::nullopt;
  }
  DWORD state = 0;
  std::memcpy(&state, setting->Data, sizeof(state));
  return state != kDisplayOff;
}

}  // namespace luvek::win

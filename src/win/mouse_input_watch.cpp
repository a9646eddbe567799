#include "win/mouse_input_watch.h"

namespace luvek::win {
namespace {

constexpr USHORT kGenericDesktopPage = 0x01;
constexpr USHORT kMouseUsage = 0x02;

bool Register(HWND window, DWORD flags) {
  RAWINPUTDEVICE mouse{};
  mouse.usUsagePage = kGenericDesktopPage;
  mouse.usUsage = kMouseUsage;
  mouse.dwFlags = flags;
  mouse.hwndTarget = window;
  return RegisterRawInputDevices(&mouse, 1, sizeof(mouse)) != FALSE;
}

}  // namespace

bool MouseInputWatch::Listen(HWND window) {
  if (window_ == window) return true;
  Stop();
  if (!Register(window, RIDEV_INPUTSINK)) return false;
  window_ = window;
  return true;
}

void MouseInputWatch::Stop() {
  if (!window_) return;
  Register(nullptr, RIDEV_REMOVE);
  window_ = nullptr;
}

}  // namespace luvek::win

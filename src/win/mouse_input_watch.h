#pragma once

#include <windows.h>

namespace luvek::win {

// News of the next mouse input from anywhere, as one WM_INPUT to `window`, without a
// timer: raw input from the mouse, received while another program has the keyboard
// (RIDEV_INPUTSINK). The owner stops listening at the first one, since every movement
// would wake it while listening. Raw input goes to one window of the process at a time.
class MouseInputWatch {
 public:
  MouseInputWatch() = default;
  ~MouseInputWatch() { Stop(); }
  MouseInputWatch(const MouseInputWatch&) = delete;
  MouseInputWatch& operator=(const MouseInputWatch&) = delete;

  // True when the system takes the request (or it is already listening to `window`).
  bool Listen(HWND window);
  void Stop();
  bool Listening() const { return window_ != nullptr; }

 private:
  HWND window_ = nullptr;
};

}  // namespace luvek::win

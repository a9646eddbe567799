#pragma once

#include <windows.h>

#include <functional>

namespace luvek::win {

// Calls `changed` on this thread, from its message loop, whenever another process's
// window comes to the foreground; nothing wakes the thread in between. One at a time.
// Where the system sends no such event (Wine 8), nothing is called: the owner's own
// timer has to notice.
class ForegroundWatch {
 public:
  explicit ForegroundWatch(std::function<void()> changed);
  ~ForegroundWatch();
  ForegroundWatch(const ForegroundWatch&) = delete;
  ForegroundWatch& operator=(const ForegroundWatch&) = delete;

  // Calls `changed` as the system's event does. Nothing it throws leaves: the event
  // comes through a system callback, which an exception must not cross.
  void Notify();

 private:
  static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                               LONG child, DWORD thread, DWORD time);

  std::function<void()> changed_;
  HWINEVENTHOOK hook_ = nullptr;
};

}  // namespace luvek::win

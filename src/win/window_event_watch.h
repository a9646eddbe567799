#pragma once

#include <windows.h>

#include <functional>

namespace luvek::win {

// Calls `changed` on this thread, from its message loop, whenever an ordinary top-level
// window of another process is shown, or any window comes to the foreground: the
// moments when it may cover ours, or fill the screen; a window come to the foreground is
// first told to `brought_to_front`, where one is given. Nothing wakes the thread in
// between. One at a time. Where the system sends no such events (Wine does not pass
// them between processes), nothing is called: the owner's own timer has to notice.
class WindowEventWatch {
 public:
  explicit WindowEventWatch(std::function<void()> changed,
                            std::function<void(HWND)> brought_to_front = {});
  ~WindowEventWatch();
  WindowEventWatch(const WindowEventWatch&) = delete;
  WindowEventWatch& operator=(const WindowEventWatch&) = delete;

  // What the hooks' callback does with an event: calls `changed` for an ordinary
  // top-level window shown or any window brought to the foreground, and ignores the rest
  // (carets, controls, and the menus, tooltips, flyouts and cloaked windows shown).
  // Nothing `changed` throws leaves: the event comes through a system callback, which an
  // exception must not cross.
  void OnWindowEvent(DWORD event, HWND window, LONG object, LONG child);

 private:
  static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                               LONG child, DWORD thread, DWORD time);

  std::function<void()> changed_;
  std::function<void(HWND)> brought_to_front_;
  HWINEVENTHOOK foreground_hook_ = nullptr;
  HWINEVENTHOOK show_hook_ = nullptr;
};

}  // namespace luvek::win

#include "win/window_event_watch.h"

#include <utility>

#include "win/z_order.h"

namespace luvek::win {
namespace {

// A hook's callback carries no context of its own.
WindowEventWatch* g_watch = nullptr;

// Out of context: the events come as messages to this thread, no code of ours runs in
// other processes.
HWINEVENTHOOK HookEvent(DWORD event, WINEVENTPROC callback) {
  return SetWinEventHook(event, event, nullptr, callback, 0, 0,
                         WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

bool IsTopLevel(HWND window) {
  return window && IsWindow(window) && GetAncestor(window, GA_PARENT) == GetDesktopWindow();
}

// A menu, a tooltip or a flyout shown over ours must stay above them, and a cloaked
// window is not on the screen: neither is a reason to look.
bool MayCoverOurs(HWND window) { return CoverOf(FactsOf(window)) == Cover::kOrdinaryWindow; }

}  // namespace

WindowEventWatch::WindowEventWatch(std::function<void()> changed,
                                   std::function<void(HWND)> brought_to_front)
    : changed_(std::move(changed)), brought_to_front_(std::move(brought_to_front)) {
  foreground_hook_ = HookEvent(EVENT_SYSTEM_FOREGROUND, &OnEvent);
  show_hook_ = HookEvent(EVENT_OBJECT_SHOW, &OnEvent);
  g_watch = this;
}

WindowEventWatch::~WindowEventWatch() {
  if (foreground_hook_) UnhookWinEvent(foreground_hook_);
  if (show_hook_) UnhookWinEvent(show_hook_);
  if (g_watch == this) g_watch = nullptr;
}

void WindowEventWatch::OnWindowEvent(DWORD event, HWND window, LONG object, LONG child) {
  if (!changed_) return;
  if (event == EVENT_OBJECT_SHOW && (object != OBJID_WINDOW || child != CHILDID_SELF ||
                                     !IsTopLevel(window) || !MayCoverOurs(window))) {
    return;
  }
  if (event != EVENT_OBJECT_SHOW && event != EVENT_SYSTEM_FOREGROUND) return;
  try {
    if (event == EVENT_SYSTEM_FOREGROUND && brought_to_front_) brought_to_front_(window);
    changed_();
  } catch (...) {
    // The handler reports its own failures; this is the last guard before the system.
  }
}

void CALLBACK WindowEventWatch::OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                        LONG child, DWORD, DWORD) {
  if (!g_watch || (hook != g_watch->foreground_hook_ && hook != g_watch->show_hook_)) return;
  g_watch->OnWindowEvent(event, window, object, child);
}

}  // namespace luvek::win

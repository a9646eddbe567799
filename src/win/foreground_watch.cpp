#include "win/foreground_watch.h"

#include <utility>

namespace luvek::win {
namespace {

// A hook's callback carries no context of its own.
ForegroundWatch* g_watch = nullptr;

}  // namespace

ForegroundWatch::ForegroundWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  // Out of context: the events come as messages to this thread, no code of ours runs in
  // other processes.
  hook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, &OnEvent, 0, 0,
                          WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  if (hook_) g_watch = this;
}

ForegroundWatch::~ForegroundWatch() {
  if (!hook_) return;
  UnhookWinEvent(hook_);
  g_watch = nullptr;
}

void ForegroundWatch::Notify() {
  if (!changed_) return;
  try {
    changed_();
  } catch (...) {
    // The handler reports its own failures; this is the last guard before the system.
  }
}

void CALLBACK ForegroundWatch::OnEvent(HWINEVENTHOOK hook, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
  if (g_watch && g_watch->hook_ == hook) g_watch->Notify();
}

}  // namespace luvek::win

#include "win/application.h"

#include <algorithm>
#include <utility>

#include "win/log_file.h"

namespace luvek::win {
namespace {

Application* g_current = nullptr;

const WindowClass& ApplicationClass() {
  static const WindowClass window_class(kApplicationClassName, &Window::Procedure);
  return window_class;
}

}  // namespace

Application::Application() {
  WindowParams params;
  params.class_name = ApplicationClass().Name();
  params.caption = kApplicationTitle;
  params.style = WS_POPUP;
  CreateHandle(params);
  g_current = this;
}

Application::~Application() {
  if (g_current == this) g_current = nullptr;
}

Application* Application::Current() { return g_current; }

// Waits for the next message or watched object; MWMO_INPUTAVAILABLE wakes for messages
// already in the queue, which a plain wait would sleep past.
void Application::Run() {
  for (;;) {
    std::vector<HANDLE> events;
    for (const Watched& watched : watched_) events.push_back(watched.event);
    const auto count = static_cast<DWORD>(events.size());
    const DWORD woke = MsgWaitForMultipleObjectsEx(count, events.data(), INFINITE, QS_ALLINPUT,
                                                   MWMO_INPUTAVAILABLE);
    if (woke < WAIT_OBJECT_0 + count) {
      OnHandleSignalled(woke - WAIT_OBJECT_0);
      continue;
    }
    // A watched object that went bad would fail every wait: the loop goes on without them.
    if (woke == WAIT_FAILED) watched_.clear();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      if (IsDialogKey(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

void Application::WatchHandle(HANDLE event, std::function<void()> signalled) {
  if (!event) return;
  UnwatchHandle(event);
  watched_.push_back({event, std::move(signalled)});
}

void Application::UnwatchHandle(HANDLE event) {
  std::erase_if(watched_, [event](const Watched& watched) { return watched.event == event; });
}

void Application::RunSignalledHandlers() {
  for (std::size_t i = 0; i < watched_.size(); ++i) {
    if (WaitForSingleObject(watched_[i].event, 0) == WAIT_OBJECT_0) OnHandleSignalled(i);
  }
}

// The handler may watch or forget objects, so it runs from a copy.
void Application::OnHandleSignalled(std::size_t index) {
  if (index >= watched_.size()) return;
  const std::function<void()> signalled = watched_[index].signalled;
  if (signalled) signalled();
}

void Application::Terminate() { PostQuitMessage(0); }

void Application::AddDialogWindow(HWND window) {
  dialog_windows_.erase(std::remove_if(dialog_windows_.begin(), dialog_windows_.end(),
                                       [](HWND w) { return !IsWindow(w); }),
                        dialog_windows_.end());
  dialog_windows_.push_back(window);
}

bool Application::IsDialogKey(MSG& msg) const {
  if (!msg.hwnd) return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  for (HWND window : dialog_windows_) {
    if (window != root || !IsWindow(window)) continue;
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    if (key && SendMessageW(window, kPreviewKeyMessage, 0, reinterpret_cast<LPARAM>(&msg)))
      return true;
    return IsDialogMessageW(window, &msg) != FALSE;
  }
  return false;
}

HWND Application::BoxOwner() const {
  HWND first_shown = nullptr;
  const HWND foreground = GetForegroundWindow();
  for (HWND window : dialog_windows_) {
    if (!IsWindow(window) || !IsWindowVisible(window)) continue;
    if (window == foreground) return window;
    if (!first_shown) first_shown = window;
  }
  return first_shown ? first_shown : Handle();
}

LRESULT Application::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (handler_ && handler_->OnMessage(message, wparam, lparam, result)) return result;
  if (message == WM_CLOSE) {
    Terminate();
    return 0;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

int ShowMessageBox(const std::wstring& text, UINT flags) {
  return ShowMessageBox(text, kApplicationTitle, flags);
}

int ShowMessageBox(const std::wstring& text, const std::wstring& caption, UINT flags) {
  const Application* app = Application::Current();
  return MessageBoxW(app ? app->BoxOwner() : nullptr, text.c_str(), caption.c_str(), flags);
}

void ShowErrorBox(const std::wstring& message) {
  Log(L"error: " + message);
  ShowMessageBox(message, MB_OK | MB_ICONERROR);
}

}  // namespace luvek::win

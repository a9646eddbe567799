#include "win/application.h"

#include <algorithm>

namespace luvek::win {
namespace {

Application* g_current = nullptr;

const WindowClass& ApplicationClass() {
  static const WindowClass window_class(L"LuvekApplication", &Window::Procedure);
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

void Application::Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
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
    if (window == root && IsWindow(window)) return IsDialogMessageW(window, &msg) != FALSE;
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

void ShowErrorBox(const std::wstring& message) { ShowMessageBox(message, MB_OK | MB_ICONERROR); }

}  // namespace luvek::win

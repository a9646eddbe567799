#include "win/application.h"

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
    if (dialog_window_ && IsWindow(dialog_window_) && IsDialogMessageW(dialog_window_, &msg)) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Application::Terminate() { PostQuitMessage(0); }

HWND Application::BoxOwner() const {
  if (dialog_window_ && IsWindow(dialog_window_) && IsWindowVisible(dialog_window_)) {
    return dialog_window_;
  }
  return Handle();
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

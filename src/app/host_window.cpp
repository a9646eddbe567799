#include "app/host_window.h"

#include "win/application.h"
#include "win/screen.h"

namespace luvek {
namespace {

const win::WindowClass& HostClass() {
  static const win::WindowClass window_class(kHostClassName, &win::Window::Procedure);
  return window_class;
}

}  // namespace

HostWindow::HostWindow() {
  win::WindowParams params;
  params.class_name = HostClass().Name();
  params.caption = kHostCaption;
  params.style = WS_POPUP;
  params.ex_style = 0;  // never WS_EX_APPWINDOW: the host must not get a taskbar button
  // Ten screen widths to the right lies beyond every monitor of any usual layout.
  params.x = 10 * win::ScreenWidth();
  params.y = 0;
  params.width = kHostWidth;
  params.height = kHostHeight;
  params.owner = win::Application::Current()->Handle();
  CreateHandle(params);
}

void HostWindow::ShowAtStart() {
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
}

LRESULT HostWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) ShowWindow(Handle(), SW_HIDE);
      break;
    case WM_CLOSE:
      win::Application::Current()->Terminate();
      return 0;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace luvek

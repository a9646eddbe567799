#include "win/window.h"

#include <exception>

#include "win/application.h"
#include "win/error.h"
#include "win/texts.h"

namespace luvek::win {

WindowClass::WindowClass(const wchar_t* name, WNDPROC procedure, HICON icon) : name_(name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = icon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  if (!RegisterClassExW(&wc)) ThrowSystemError(Text(IDS_CANNOT_REGISTER_CLASS), GetLastError());
}

WindowClass::~WindowClass() { UnregisterClassW(name_, GetModuleHandleW(nullptr)); }

Window::~Window() { DestroyHandle(); }

void Window::DestroyHandle() {
  if (hwnd_) DestroyWindow(hwnd_);  // WM_NCDESTROY clears hwnd_
}

void Window::CreateHandle(const WindowParams& p) {
  HWND created = CreateWindowExW(p.ex_style, p.class_name, p.caption, p.style, p.x, p.y, p.width,
                                 p.height, p.owner, nullptr, GetModuleHandleW(nullptr), this);
  if (!created) ThrowSystemError(Text(IDS_CANNOT_CREATE_WINDOW), GetLastError());
}

LRESULT Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Window*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  try {
    return self->HandleMessage(message, wparam, lparam);
  } catch (const std::exception& e) {
    ShowErrorBox(DescribeException(e));
    return 0;
  }
}

}  // namespace luvek::win

#pragma once

#include <windows.h>

namespace luvek::win {

// Registers a window class on construction and unregisters it on destruction.
class WindowClass {
 public:
  WindowClass(const wchar_t* name, WNDPROC procedure, HICON icon = nullptr);
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;
  ~WindowClass();
  const wchar_t* Name() const { return name_; }

 private:
  const wchar_t* name_;
};

struct WindowParams {
  const wchar_t* class_name = nullptr;
  const wchar_t* caption = L"";
  DWORD style = WS_POPUP;
  DWORD ex_style = 0;
  int x = 0, y = 0, width = 0, height = 0;
  HWND owner = nullptr;
};

// Base of every window of the program: owns its HWND and routes its messages to
// HandleMessage. An exception escaping a handler is shown in the error box and the
// program goes on, so one failed action never ends the program.
class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Handle() const { return hwnd_; }
  bool HasHandle() const { return hwnd_ != nullptr; }
  void DestroyHandle();

  // Procedure for WindowClass: routes messages to the Window stored at WM_NCCREATE.
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

 protected:
  // Throws Error when the window cannot be created.
  void CreateHandle(const WindowParams& params);
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace luvek::win

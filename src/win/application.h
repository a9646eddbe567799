#pragma once

#include <windows.h>

#include <string>

#include "win/window.h"

namespace luvek::win {

inline constexpr wchar_t kApplicationTitle[] = L"Luvek";

// The hidden top-level window that owns every other window of the program. While it
// stays hidden it has no taskbar button, and neither have the windows it owns.
class Application : public Window {
 public:
  Application();
  ~Application() override;

  // The one instance, or nullptr before it exists.
  static Application* Current();

  // Runs the message loop until Terminate.
  void Run();
  // A window whose controls take Tab, arrow and Enter keys as in a dialog box.
  void SetDialogWindow(HWND window) { dialog_window_ = window; }
  void Terminate();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  HWND dialog_window_ = nullptr;
};

// Message box captioned with the program's title, owned by the application window.
int ShowMessageBox(const std::wstring& text, UINT flags);
// The same with a caption of the caller's.
int ShowMessageBox(const std::wstring& text, const std::wstring& caption, UINT flags);
// The error box for an exception that escaped a handler.
void ShowErrorBox(const std::wstring& message);

}  // namespace luvek::win

#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win/window.h"

namespace luvek::win {

inline constexpr wchar_t kApplicationTitle[] = L"Luvek";
// The hidden window's class: how another start of the program finds the running one.
inline constexpr wchar_t kApplicationClassName[] = L"LuvekApplication";

// Sent to a dialog window (AddDialogWindow) with a key's message (MSG*, in lparam)
// before the dialog keys see it; a window that answers TRUE has taken the key, as a
// window does for Ctrl+Tab between its pages.
inline constexpr UINT kPreviewKeyMessage = WM_APP + 60;

// Takes the messages of the application window that the window itself leaves alone:
// the tray icon's notifications, timers, menu commands.
class MessageHandler {
 public:
  // True when the message was handled; `result` is then its answer.
  virtual bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) = 0;

 protected:
  ~MessageHandler() = default;
};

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
  // A window whose controls take Tab, arrow and Enter keys as in a dialog box, after
  // the window itself was offered them (kPreviewKeyMessage); it is forgotten when it is
  // destroyed.
  void AddDialogWindow(HWND window);
  // The owner for a message box shown now: the dialog window in the foreground, or
  // else the first one on screen, so that the box is modal to it and stays in front
  // of it; this window when none is on screen.
  HWND BoxOwner() const;
  // Calls `signalled` from the message loop each time `event` (a kernel object that
  // resets itself when waited on) is signalled, until UnwatchHandle. The loop waits for
  // messages and these objects together, so watching costs no timer.
  void WatchHandle(HANDLE event, std::function<void()> signalled);
  void UnwatchHandle(HANDLE event);
  // Runs the handlers of the watched objects that are signalled now, without waiting:
  // for a message loop of someone else's (a test's) that does not wait for them.
  void RunSignalledHandlers();
  // One handler at a time; nullptr removes it.
  void SetMessageHandler(MessageHandler* handler) { handler_ = handler; }
  void Terminate();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  bool IsDialogKey(MSG& msg) const;

  // Runs the handler of the watched object at `index` of the last wait.
  void OnHandleSignalled(std::size_t index);

  std::vector<HWND> dialog_windows_;
  struct Watched {
    HANDLE event;
    std::function<void()> signalled;
  };
  std::vector<Watched> watched_;
  MessageHandler* handler_ = nullptr;
};

// Message box captioned with the program's title, owned by Application::BoxOwner().
int ShowMessageBox(const std::wstring& text, UINT flags);
// The same with a caption of the caller's.
int ShowMessageBox(const std::wstring& text, const std::wstring& caption, UINT flags);
// The error box for an exception that escaped a handler.
void ShowErrorBox(const std::wstring& message);

}  // namespace luvek::win

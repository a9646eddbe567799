#pragma once

#include <memory>

#include "app/startup_ui.h"
#include "win/window.h"

namespace luvek {

inline constexpr wchar_t kHostCaption[] = L"LuvekUIHost";
inline constexpr int kHostWidth = 410;
inline constexpr int kHostHeight = 435;

// The program's main window, never seen: it lies far to the right of every monitor,
// has no taskbar button and hides itself whenever it becomes active. A close request
// that reaches it ends the program.
class TLuvekUIHost : public win::Window {
 public:
  // Loads the settings, shows the splash when wanted and makes sure the themes folder
  // exists, then creates the window off the desktop.
  TLuvekUIHost();

  // Shows the host once, as the message loop starts; it hides itself on activation.
  void ShowAtStart();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void FormCreate();
  int left_ = 0;
  // Hides itself after a while; lives, hidden, to the end of the run.
  std::unique_ptr<TSplashUI> SplashForm;
};

}  // namespace luvek

#pragma once

#include "win/window.h"

namespace luvek {

inline constexpr wchar_t kHostCaption[] = L"LuvekUIHost";
inline constexpr wchar_t kHostClassName[] = L"TLuvekUIHost";
inline constexpr int kHostWidth = 410;
inline constexpr int kHostHeight = 435;

// The program's main window, never seen: it lies far to the right of every monitor,
// has no taskbar button and hides itself whenever it becomes active. A close request
// that reaches it ends the program.
class HostWindow : public win::Window {
 public:
  // Creates the window off the desktop, hidden.
  HostWindow();

  // Shows the host once, as the message loop starts; it hides itself on activation.
  void ShowAtStart();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
};

}  // namespace luvek

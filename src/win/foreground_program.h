#pragma once

#include <windows.h>

#include <string>

namespace luvek::win {

// The program whose window is in front, as the system last told of it: the window from
// a foreground event, or the foreground window looked at again; its file name is asked
// of the system once per window and process, not at every look.
class ForegroundProgram {
 public:
  // The window an EVENT_SYSTEM_FOREGROUND named.
  void BroughtToFront(HWND window) { window_ = window; }
  // Asks the system which window is in front now. While none is (the moment of a
  // switch), the one before counts.
  void LookAgain();
  // The file name of the program in front ("POWERPNT.EXE"); empty when none is known
  // (no window told yet, one already gone, a process that cannot be asked).
  std::wstring Name() const;

 private:
  HWND window_ = nullptr;
  mutable HWND named_window_ = nullptr;
  mutable DWORD named_process_ = 0;
  mutable std::wstring name_;
};

}  // namespace luvek::win

#include "win/foreground_program.h"

#include "base/path_names.h"
#include "win/running_programs.h"
#include "win/text.h"

namespace luvek::win {

void ForegroundProgram::LookAgain() {
  if (HWND front = GetForegroundWindow()) window_ = front;
}

// A window handle may be reused by another process once its window is gone, and a
// process id once its process ended: the name is kept for the pair.
std::wstring ForegroundProgram::Name() const {
  DWORD process = 0;
  if (!window_ || !GetWindowThreadProcessId(window_, &process)) return L"";
  if (window_ != named_window_ || process != named_process_) {
    named_window_ = window_;
    named_process_ = process;
    name_ = ToWide(NamePart(ToU16(ProgramPathOfProcess(process))));
  }
  return name_;
}

}  // namespace luvek::win

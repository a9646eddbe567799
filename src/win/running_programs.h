#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace luvek::win {

// The full paths of the programs that run now ("C:\Program Files\Meet\meet.exe"), one
// per process; a process the caller may not ask about is left out.
std::vector<std::wstring> RunningProgramPaths();
// The full path of the program of process `process_id`; empty when it cannot be asked.
std::wstring ProgramPathOfProcess(DWORD process_id);

// The file name of the program that owns `window` ("POWERPNT.EXE"); empty for no window
// or a process that cannot be asked.
std::wstring ProgramFileNameOfWindow(HWND window);
// The file names of the programs with an ordinary top-level window on the screen now
// (shown, not cloaked, no tool window or popup of the moment), one per window, in the
// z-order; ours among them.
std::vector<std::wstring> ProgramsWithWindowsShown();

}  // namespace luvek::win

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

}  // namespace luvek::win

#include "win/running_programs.h"

#include <tlhelp32.h>

#include "win/handles.h"

namespace luvek::win {

std::vector<std::wstring> RunningProgramPaths() {
  std::vector<std::wstring> paths;
  // A failed snapshot is INVALID_HANDLE_VALUE, as a failed file is.
  FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return paths;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    std::wstring path = ProgramPathOfProcess(entry.th32ProcessID);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

// The limited right is granted for most processes of the session, elevated ones too.
std::wstring ProgramPathOfProcess(DWORD process_id) {
  if (process_id == 0) return L"";
  KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (!process) return L"";
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    auto size = static_cast<DWORD>(path.size());
    if (QueryFullProcessImageNameW(process.Get(), 0, path.data(), &size)) {
      path.resize(size);
      return path;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return L"";
    path.resize(path.size() * 4);
  }
  return L"";
}

}  // namespace luvek::win

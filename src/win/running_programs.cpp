#include "win/running_programs.h"

#include <tlhelp32.h>

#include "base/path_names.h"
#include "win/handles.h"
#include "win/text.h"
#include "win/z_order.h"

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

std::wstring ProgramFileNameOfWindow(HWND window) {
  DWORD process = 0;
  if (!window || !GetWindowThreadProcessId(window, &process)) return L"";
  return ToWide(NamePart(ToU16(ProgramPathOfProcess(process))));
}

namespace {

BOOL CALLBACK AddProgramOfShownWindow(HWND window, LPARAM names) {
  if (!IsWindowVisible(window) || CoverOf(FactsOf(window)) != Cover::kOrdinaryWindow) return TRUE;
  std::wstring name = ProgramFileNameOfWindow(window);
  if (!name.empty())
    reinterpret_cast<std::vector<std::wstring>*>(names)->push_back(std::move(name));
  return TRUE;
}

}  // namespace

std::vector<std::wstring> ProgramsWithWindowsShown() {
  std::vector<std::wstring> names;
  EnumWindows(&AddProgramOfShownWindow, reinterpret_cast<LPARAM>(&names));
  return names;
}

}  // namespace luvek::win

#include "process_helpers.h"

#include <algorithm>
#include <cstdlib>

#include "win/application.h"
#include "win/files.h"

namespace luvek::test {

LuvekProcess::LuvekProcess(const std::wstring& arguments) : LuvekProcess(arguments, L"") {}

namespace {

// Wine counts only input that comes through SendInput, and none came since the machine
// started: a program started without it takes its user for away from the first moment,
// and holds its reminders back. A move by nothing is the user at the machine.
void UserAtTheMachine() {
  INPUT still{};
  still.type = INPUT_MOUSE;
  still.mi.dwFlags = MOUSEEVENTF_MOVE;
  SendInput(1, &still, sizeof(still));
}

}  // namespace

LuvekProcess::LuvekProcess(const std::wstring& arguments, const std::wstring& error_file) {
  UserAtTheMachine();
  std::wstring command = L"\"" + LuvekExePath() + L"\"";
  if (!arguments.empty()) command += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  win::FileHandle error_output;
  if (!error_file.empty()) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    error_output.Reset(CreateFileW(error_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = error_output.Get();
  }
  PROCESS_INFORMATION info{};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, error_output ? TRUE : FALSE, 0,
                     nullptr, nullptr, &startup, &info)) {
    CloseHandle(info.hThread);
    process_.Reset(info.hProcess);
    id_ = info.dwProcessId;
  }
}

LuvekProcess::~LuvekProcess() {
  if (process_ && WaitForExit(0) == STILL_ACTIVE) Kill();
}

DWORD LuvekProcess::WaitForExit(DWORD timeout_ms) {
  if (!process_) return static_cast<DWORD>(-1);
  WaitForSingleObject(process_.Get(), timeout_ms);
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_.Get(), &code);
  return code;
}

void LuvekProcess::Kill() {
  if (!process_) return;
  TerminateProcess(process_.Get(), 1);
  WaitForSingleObject(process_.Get(), 10000);
}

std::wstring WindowsPathFromEnv(const wchar_t* variable) {
  const wchar_t* value = _wgetenv(variable);
  if (!value || !*value) return {};
  std::wstring path = value;
  if (path[0] != L'/') return path;
  for (auto& c : path) {
    if (c == L'/') c = L'\\';
  }
  return L"Z:" + path;
}

std::wstring LuvekExePath() { return WindowsPathFromEnv(L"LUVEK_EXE"); }

std::vector<HWND> TopLevelWindowsOf(DWORD process_id) {
  struct Search {
    DWORD id;
    std::vector<HWND> found;
  } search{process_id, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->id) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForWindow(DWORD process_id, const wchar_t* class_name, const wchar_t* caption,
                   DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  do {
    for (HWND window : TopLevelWindowsOf(process_id)) {
      if (class_name && ClassNameOf(window) != class_name) continue;
      if (caption && WindowText(window) != caption) continue;
      return window;
    }
    Sleep(50);
  } while (GetTickCount() - start < timeout_ms);
  return nullptr;
}

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  // WM_GETTEXT is marshalled across processes, unlike GetWindowTextW for a control.
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      5000, nullptr);
  return text;
}

std::wstring ClassNameOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

std::vector<std::uint8_t> CaptureScreen(int left, int top, int width, int height) {
  win::WindowDc screen(nullptr);
  win::MemoryDc copy_dc(CreateCompatibleDC(screen.Get()));
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  void* bits = nullptr;
  win::GdiObject bitmap(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return {};
  win::SelectGuard select(copy_dc.Get(), bitmap.Get());
  if (!BitBlt(copy_dc.Get(), 0, 0, width, height, screen.Get(), left, top, SRCCOPY)) return {};
  const auto* pixels = static_cast<const std::uint8_t*>(bits);
  return std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
}

void PumpMessages(DWORD duration_ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    // The program's own loop also waits for the objects it watches (the registry's news).
    if (win::Application* application = win::Application::Current())
      application->RunSignalledHandlers();
    Sleep(10);
  } while (GetTickCount() - start < duration_ms);
}

std::wstring DismissBox(DWORD process_id) { return DismissBox(process_id, L"Luvek"); }

std::wstring DismissBox(DWORD process_id, const wchar_t* caption) {
  HWND box = WaitForWindow(process_id, L"#32770", caption, 10000);
  if (!box) return L"(no box)";
  const std::wstring text = WindowText(GetDlgItem(box, 0xFFFF));
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return text;
}

TraceCalls::TraceCalls(const wchar_t* calls) {
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Debug", 0, nullptr, 0, KEY_SET_VALUE,
                  nullptr, key_.Put(), nullptr);
  const std::wstring include = calls;
  RegSetValueExW(key_.Get(), L"RelayInclude", 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(include.c_str()),
                 static_cast<DWORD>((include.size() + 1) * sizeof(wchar_t)));
  SetEnvironmentVariableW(L"WINEDEBUG", L"+relay");
}

void TraceCalls::Stop() {
  SetEnvironmentVariableW(L"WINEDEBUG", L"-all");
  if (key_) RegDeleteValueW(key_.Get(), L"RelayInclude");
  key_.Reset();
}

std::size_t StderrLogSize() {
  const std::wstring log = WindowsPathFromEnv(L"LUVEK_STDERR_LOG");
  return log.empty() ? 0 : win::ReadWholeFile(log, 1u << 30).size();
}

std::string StderrLogSince(std::size_t offset) {
  const std::wstring log = WindowsPathFromEnv(L"LUVEK_STDERR_LOG");
  if (log.empty()) return {};
  const std::vector<std::uint8_t> bytes = win::ReadWholeFile(log, 1u << 30);
  return std::string(bytes.begin() + std::min(offset, bytes.size()), bytes.end());
}

bool StartHostProgram(const std::wstring& command_line) {
  // Wine's start.exe runs a program of the host system with /unix.
  std::wstring command = L"start.exe /wait /unix " + command_line;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    return false;
  }
  win::KernelHandle process(info.hProcess);
  win::KernelHandle thread(info.hThread);
  DWORD code = 1;
  const bool ended = WaitForSingleObject(process.Get(), 10000) == WAIT_OBJECT_0;
  GetExitCodeProcess(process.Get(), &code);
  return ended && code == 0;
}

std::wstring HostPath(const std::wstring& windows_path) {
  // Wine's own export: the path in the host's encoding, on the process heap.
  using ToUnixFileName = char*(CDECL*)(const wchar_t*);
  const FARPROC export_address =
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  if (!export_address) return {};
  const auto to_unix_file_name =
      reinterpret_cast<ToUnixFileName>(reinterpret_cast<void*>(export_address));
  char* unix_path = to_unix_file_name(windows_path.c_str());
  if (!unix_path) return {};
  std::wstring path(MultiByteToWideChar(CP_UTF8, 0, unix_path, -1, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, unix_path, -1, path.data(), static_cast<int>(path.size()));
  HeapFree(GetProcessHeap(), 0, unix_path);
  if (!path.empty()) path.pop_back();  // the terminating null
  return path;
}

namespace {

bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& start) {
  return !start.empty() && text.size() >= start.size() &&
         CompareStringOrdinal(text.c_str(), static_cast<int>(start.size()), start.c_str(),
                              static_cast<int>(start.size()), TRUE) == CSTR_EQUAL;
}

// Tests remove only what they made: below the temporary folder or the program's
// all-users folder, written in full. A path that is relative, empty or anywhere else
// (the repository the tests run from, say) is never touched.
bool MayRemove(const std::wstring& path) {
  if (path.size() < 4 || path[1] != L':' || path[2] != L'\\') return false;
  if (path.find(L"\\..") != std::wstring::npos || path.find(L'/') != std::wstring::npos) {
    return false;
  }
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  const std::wstring common = win::CommonAppDataFolder();
  return (length > 3 && StartsWithIgnoringCase(path, std::wstring(temp, length)) &&
          path.size() > length) ||
         (!common.empty() && StartsWithIgnoringCase(path, common + L"\\Luvek"));
}

bool RemoveWithin(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileW(path.c_str()) != FALSE;
  // A link to a folder goes by itself; what it points to stays.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return RemoveDirectoryW(path.c_str()) != FALSE;
  WIN32_FIND_DATAW found{};
  win::FindHandle search(FindFirstFileW((path + L"\\*").c_str(), &found));
  if (search) {
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") RemoveWithin(path + L"\\" + name);
    } while (FindNextFileW(search.Get(), &found));
  }
  search.Reset();
  return RemoveDirectoryW(path.c_str()) != FALSE;
}

}  // namespace

// By hand rather than through the shell, which mishandles paths over MAX_PATH.
bool RemoveTree(const std::wstring& folder) {
  std::wstring path = folder;
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  if (!MayRemove(path)) return false;
  return RemoveWithin(path);
}

}  // namespace luvek::test

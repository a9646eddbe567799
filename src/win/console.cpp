#include "win/console.h"

#include <windows.h>

#include "win/handles.h"

namespace luvek::win {
namespace {

// A pipe or a file the starting program handed over. A console's handle is of use only
// once attached to that console.
bool HandedOver(HANDLE handle) {
  if (!handle || handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

// A console takes the text as it is; a pipe or a file gets UTF-8.
void WriteTo(HANDLE output, const std::wstring& text) {
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(output, &mode)) {
    WriteConsoleW(output, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

// The standard handles are not renewed by attaching on every Windows version, so the
// console's own output is opened by name.
void WriteErrorLine(const std::wstring& line) {
  const std::wstring text = line + L"\r\n";
  const HANDLE given = GetStdHandle(STD_ERROR_HANDLE);
  if (HandedOver(given)) {
    WriteTo(given, text);
    return;
  }
  // Refused as "access denied" when the process has a console already (one the system
  // gave it at its start): that one is written to.
  const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
  if (!attached && GetLastError() != ERROR_ACCESS_DENIED) return;
  FileHandle console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
  if (console) WriteTo(console.Get(), text);
  if (attached) FreeConsole();
}

}  // namespace luvek::win

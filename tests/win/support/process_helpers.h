#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win/handles.h"

namespace luvek::test {

// A started copy of luvek.exe; killed when the object goes unless it has ended.
class LuvekProcess {
 public:
  explicit LuvekProcess(const std::wstring& arguments = L"");
  // Also sends the process's standard error to `error_file` (created anew).
  LuvekProcess(const std::wstring& arguments, const std::wstring& error_file);
  LuvekProcess(LuvekProcess&&) = default;
  ~LuvekProcess();

  DWORD Id() const { return id_; }
  // The exit code, or STILL_ACTIVE when it has not ended within the time.
  DWORD WaitForExit(DWORD timeout_ms);
  void Kill();

 private:
  win::KernelHandle process_;
  DWORD id_ = 0;
};

// luvek.exe as a Windows path (the build hands the tests its Unix path).
std::wstring LuvekExePath();
// A Unix path from the environment variable, as a Windows path through drive Z:.
std::wstring WindowsPathFromEnv(const wchar_t* variable);

// The first top-level window of the process whose class or caption match (nullptr
// matches anything), polled until the time runs out; nullptr when none came.
HWND WaitForWindow(DWORD process_id, const wchar_t* class_name, const wchar_t* caption,
                   DWORD timeout_ms);
std::vector<HWND> TopLevelWindowsOf(DWORD process_id);

std::wstring WindowText(HWND window);
std::wstring ClassNameOf(HWND window);

// What the screen shows in a rectangle: 4 bytes a pixel (blue, green, red, unused),
// row by row from the top; empty when it cannot be read.
std::vector<std::uint8_t> CaptureScreen(int left, int top, int width, int height);

// Handles this thread's messages for a while, so its windows paint and its timers run.
void PumpMessages(DWORD duration_ms);
// Handles this thread's messages until `done` holds, for at most `timeout_ms`; whether
// it came to hold.
template <typename Done>
bool PumpMessagesUntil(Done done, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeout_ms) return false;
    PumpMessages(20);
  }
  return true;
}

// Presses OK on the first message box captioned "Luvek" that the process shows within
// ten seconds, and returns its text ("(no box)" when none came).
std::wstring DismissBox(DWORD process_id);
// The same for a box with another caption.
std::wstring DismissBox(DWORD process_id, const wchar_t* caption);

// Makes the processes started while it lives trace the named calls (for example
// L"shell32.ShellExecuteW"), arguments and all, through Wine's relay channel, into
// the standard error they share with the test program (see StderrLogSince).
class TraceCalls {
 public:
  explicit TraceCalls(const wchar_t* calls);
  ~TraceCalls() { Stop(); }
  void Stop();

 private:
  win::RegKey key_;
};

// What the test program's standard error (LUVEK_STDERR_LOG) received after `offset`
// bytes; StderrLogSize() tells where it stands now.
std::size_t StderrLogSize();
std::string StderrLogSince(std::size_t offset);

// Starts a program of the host system through Wine's start.exe; true when start.exe
// reported it started. Wine does not wait for a host program (start.exe /wait returns
// at once), so what it does is awaited by its effect. The command line starts with the
// program's Unix path.
bool StartHostProgram(const std::wstring& command_line);
// The host system's (Unix) path of a Windows path, from Wine; empty when it gives none.
// The last part of the path need not exist yet.
std::wstring HostPath(const std::wstring& windows_path);

// Removes a folder with everything in it; true when it is gone afterwards. Only paths
// below the temporary folder or the program's all-users folder are touched.
bool RemoveTree(const std::wstring& folder);

}  // namespace luvek::test

#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win/handles.h"

namespace luvek::win {

// How many crash reports a folder keeps: the newest ones.
inline constexpr std::size_t kCrashDumpsKept = 5;

// Writes a minidump of this process into `folder` when an exception nobody handles is
// about to end it, and keeps only the newest kCrashDumpsKept there. The dump is written
// by a thread started in advance, with the folder and the system's dump function made
// ready at the start: a crashed thread may have no stack or heap to spare, and the
// system's advice is to dump from outside the failing thread. One at a time.
class CrashDumpWriter {
 public:
  explicit CrashDumpWriter(std::wstring folder);
  ~CrashDumpWriter();
  CrashDumpWriter(const CrashDumpWriter&) = delete;
  CrashDumpWriter& operator=(const CrashDumpWriter&) = delete;

  // Whether a crash would be written: the system's dump function and the thread are ready.
  bool Armed() const { return write_dump_ != nullptr && static_cast<bool>(thread_); }

 private:
  using WriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, int, void*, void*, void*);

  static LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception);
  static DWORD WINAPI WriterThread(void* self);
  void WriteDump();

  std::wstring folder_;
  LoadedLibrary dbghelp_;
  WriteDumpFunction write_dump_ = nullptr;
  KernelHandle crashed_;  // set by the failing thread
  KernelHandle written_;  // set by the writer when the dump is on disk
  KernelHandle thread_;
  bool stopping_ = false;
  EXCEPTION_POINTERS* exception_ = nullptr;
  DWORD crashed_thread_ = 0;
  LPTOP_LEVEL_EXCEPTION_FILTER previous_filter_ = nullptr;
};

// The folder crash reports go to: %LOCALAPPDATA%\Luvek\CrashDumps (empty when the system
// names no such folder).
std::wstring CrashDumpFolder();

// The crash reports in `folder` by name, oldest first (the names carry the time).
std::vector<std::wstring> CrashDumpsIn(const std::wstring& folder);

}  // namespace luvek::win

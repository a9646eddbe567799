#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "win/handles.h"

namespace luvek::win {

// The exception codes of the dumps that std::terminate and abort leave (in the
// customer range of codes, so never the system's).
inline constexpr DWORD kTerminateDumpCode = 0xE04C5654;
inline constexpr DWORD kAbortDumpCode = 0xE04C5641;

// How many crash reports a folder keeps: the newest ones.
inline constexpr std::size_t kCrashDumpsKept = 5;

// Writes a minidump of this process into `folder` when an exception nobody handles is
// about to end it, or std::terminate or abort is, and keeps only the newest kCrashDumpsKept there.
// The dump is written by a thread started in advance, with the folder and the system's dump
// function made ready at the start: a crashed thread may have no stack or heap to spare, and the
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
  static void OnTerminate();
  static void OnAbort(int signal);
  static void DumpHere(DWORD code);
  void DumpAndWait(EXCEPTION_POINTERS* exception);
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
  std::atomic<bool> dump_asked_{false};
  LPTOP_LEVEL_EXCEPTION_FILTER previous_filter_ = nullptr;
  std::terminate_handler previous_terminate_ = nullptr;
  void (*previous_abort_)(int) = nullptr;
};

// The folder crash reports go to: %LOCALAPPDATA%\Luvek\CrashDumps (empty when the system
// names no such folder).
std::wstring CrashDumpFolder();

// One crash report: its file's name and when it was written (UTC, in FILETIME ticks).
struct CrashDump {
  std::wstring name;
  std::uint64_t written;
};

// The crash reports in `folder`, oldest first. They are ordered by when their files
// were written, not by name: older versions named them by local time, which runs back
// an hour when summer time ends, and those names live on in users' folders beside the
// UTC ones written now.
std::vector<CrashDump> CrashDumpsWithTimesIn(const std::wstring& folder);
// Their names alone, in the same order.
std::vector<std::wstring> CrashDumpsIn(const std::wstring& folder);

// The time (UTC, in FILETIME ticks) in the name of a report written now; nothing for a
// name of local time or any other.
std::optional<std::uint64_t> UtcOfDumpName(const std::wstring& name);

}  // namespace luvek::win

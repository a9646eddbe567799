#include "win/crash_dumps.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "win/files.h"
#include "win/system_function.h"

namespace luvek::win {
namespace {

CrashDumpWriter* g_writer = nullptr;

// MINIDUMP_EXCEPTION_INFORMATION, as dbghelp.h lays it out (packed to 4 bytes).
#pragma pack(push, 4)
struct DumpExceptionInformation {
  DWORD thread_id;
  EXCEPTION_POINTERS* exception_pointers;
  BOOL client_pointers;
};
#pragma pack(pop)

// MiniDumpNormal with the threads' state and the data segments: small, and enough to
// see where and why.
constexpr int kDumpType =
    0x00000001 /* MiniDumpWithDataSegs */ | 0x00001000 /* MiniDumpWithThreadInfo */;
constexpr DWORD kWriteWaitMs = 30000;

// By UTC, so that a dump written after the clock fell back an hour is still the newest;
// the Z tells these names from those of local time that older versions wrote.
std::wstring DumpName() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  wchar_t name[64];
  std::swprintf(name, 64, L"luvek-%04u%02u%02u-%02u%02u%02u-%03uZ.dmp", now.wYear, now.wMonth,
                now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
  return name;
}

std::uint64_t Ticks(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void KeepNewest(const std::wstring& folder) {
  const std::vector<std::wstring> dumps = CrashDumpsIn(folder);
  for (std::size_t i = 0; i + kCrashDumpsKept < dumps.size(); ++i)
    DeleteFileW((folder + L"\\" + dumps[i]).c_str());
}

}  // namespace

CrashDumpWriter::CrashDumpWriter(std::wstring folder) : folder_(std::move(folder)) {
  if (folder_.empty() || g_writer) return;
  // From the system folder only, never a dbghelp.dll planted beside the program.
  dbghelp_.Reset(LoadLibraryExW(L"dbghelp.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!dbghelp_) return;
  crashed_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  written_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const auto write_dump = FunctionIn<WriteDumpFunction>(dbghelp_.Get(), "MiniDumpWriteDump");
  if (!write_dump || !crashed_ || !written_) return;
  thread_.Reset(CreateThread(nullptr, 64 * 1024, &WriterThread, this, 0, nullptr));
  if (!thread_) return;
  write_dump_ = write_dump;
  g_writer = this;
  previous_filter_ = SetUnhandledExceptionFilter(&OnUnhandledException);
  previous_terminate_ = std::set_terminate(&OnTerminate);
  previous_abort_ = std::signal(SIGABRT, &OnAbort);
  // The runtime's abort would first show its "abnormal program termination" box, and
  // the dump would wait for the user to answer it; the next start tells of the crash.
  _set_error_mode(_OUT_TO_STDERR);
}

CrashDumpWriter::~CrashDumpWriter() {
  if (g_writer == this) {
    SetUnhandledExceptionFilter(previous_filter_);
    std::set_terminate(previous_terminate_);
    if (previous_abort_ != SIG_ERR) std::signal(SIGABRT, previous_abort_);
    g_writer = nullptr;
  }
  if (thread_) {
    stopping_ = true;
    SetEvent(crashed_.Get());
    WaitForSingleObject(thread_.Get(), INFINITE);
  }
}

LONG WINAPI CrashDumpWriter::OnUnhandledException(EXCEPTION_POINTERS* exception) {
  CrashDumpWriter* writer = g_writer;
  if (!writer) return EXCEPTION_CONTINUE_SEARCH;
  writer->DumpAndWait(exception);
  return EXCEPTION_EXECUTE_HANDLER;  // the process ends, without the system's box
}

// std::terminate (an exception nobody caught, one thrown through noexcept) and abort
// end the process without an exception the filter would see: the dump is asked for
// here, with the state of the calling thread, and the process then ends as it would.
void CrashDumpWriter::OnTerminate() {
  DumpHere(kTerminateDumpCode);
  // The runtime's own handler says what was thrown, on the standard error, and aborts.
  if (g_writer && g_writer->previous_terminate_) g_writer->previous_terminate_();
  std::abort();
}

void CrashDumpWriter::OnAbort(int) { DumpHere(kAbortDumpCode); }

// The record's code tells a reader of the dump which way the process ended.
void CrashDumpWriter::DumpHere(DWORD code) {
  CrashDumpWriter* writer = g_writer;
  if (!writer) return;
  CONTEXT context{};
  RtlCaptureContext(&context);
  EXCEPTION_RECORD record{};
  record.ExceptionCode = code;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = reinterpret_cast<void*>(context.Rip);
  EXCEPTION_POINTERS pointers{&record, &context};
  writer->DumpAndWait(&pointers);
}

// The first thread to ask is the one dumped; any later one (abort after terminate, a
// second thread failing) only waits for that dump.
void CrashDumpWriter::DumpAndWait(EXCEPTION_POINTERS* exception) {
  if (!dump_asked_.exchange(true)) {
    exception_ = exception;
    crashed_thread_ = GetCurrentThreadId();
    SetEvent(crashed_.Get());
  }
  WaitForSingleObject(written_.Get(), kWriteWaitMs);
}

DWORD WINAPI CrashDumpWriter::WriterThread(void* self) {
  auto* writer = static_cast<CrashDumpWriter*>(self);
  WaitForSingleObject(writer->crashed_.Get(), INFINITE);
  if (!writer->stopping_) writer->WriteDump();
  return 0;
}

void CrashDumpWriter::WriteDump() {
  if (ForceDirectories(folder_)) {
    const std::wstring path = folder_ + L"\\" + DumpName();
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
      DumpExceptionInformation information{crashed_thread_, exception_, FALSE};
      const BOOL written =
          write_dump_(GetCurrentProcess(), GetCurrentProcessId(), file.Get(), kDumpType,
                      exception_ ? &information : nullptr, nullptr, nullptr);
      file.Reset();
      if (!written) DeleteFileW(path.c_str());
    }
    KeepNewest(folder_);
  }
  SetEvent(written_.Get());
}

std::wstring CrashDumpFolder() {
  const std::wstring local = LocalAppDataFolder();
  return local.empty() ? std::wstring() : local + L"\\Luvek\\CrashDumps";
}

std::vector<CrashDump> CrashDumpsWithTimesIn(const std::wstring& folder) {
  std::vector<CrashDump> dumps;
  WIN32_FIND_DATAW found{};
  FindHandle search(FindFirstFileW((folder + L"\\luvek-*.dmp").c_str(), &found));
  if (!search) return dumps;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      dumps.push_back({found.cFileName, Ticks(found.ftLastWriteTime)});
    }
  } while (FindNextFileW(search.Get(), &found));
  std::sort(dumps.begin(), dumps.end(), [](const CrashDump& a, const CrashDump& b) {
    return a.written != b.written ? a.written < b.written : a.name < b.name;
  });
  return dumps;
}

std::vector<std::wstring> CrashDumpsIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (CrashDump& dump : CrashDumpsWithTimesIn(folder)) names.push_back(std::move(dump.name));
  return names;
}

std::optional<std::uint64_t> UtcOfDumpName(const std::wstring& name) {
  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
  wchar_t zone = 0;
  if (std::swscanf(name.c_str(), L"luvek-%4u%2u%2u-%2u%2u%2u-%3u%lc", &year, &month, &day, &hour,
                   &minute, &second, &milliseconds, &zone) != 8 ||
      zone != L'Z') {
    return std::nullopt;
  }
  const SYSTEMTIME time{
      static_cast<WORD>(year),   static_cast<WORD>(month),       0,
      static_cast<WORD>(day),    static_cast<WORD>(hour),        static_cast<WORD>(minute),
      static_cast<WORD>(second), static_cast<WORD>(milliseconds)};
  FILETIME file_time{};
  if (!SystemTimeToFileTime(&time, &file_time)) return std::nullopt;
  return Ticks(file_time);
}

}  // namespace luvek::win

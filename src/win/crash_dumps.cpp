#include "win/crash_dumps.h"

#include <algorithm>
#include <cstdio>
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
constexpr int kDumpType = 0x00000001 /* MiniDumpWithDataSegs */ | 0x00001000 /* MiniDumpWithThreadInfo */;
constexpr DWORD kWriteWaitMs = 30000;

std::wstring DumpName() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  wchar_t name[64];
  std::swprintf(name, 64, L"luvek-%04u%02u%02u-%02u%02u%02u-%03u.dmp", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
  return name;
}

void KeepNewest(const std::wstring& folder) {
  const std::vector<std::wstring> dumps = CrashDumpsIn(folder);
  for (std::size_t i = 0; i + kCrashDumpsKept < dumps.size(); ++i) DeleteFileW((folder + L"\\" + dumps[i]).c_str());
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
}

CrashDumpWriter::~CrashDumpWriter() {
  if (g_writer == this) {
    SetUnhandledExceptionFilter(previous_filter_);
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
  writer->exception_ = exception;
  writer->crashed_thread_ = GetCurrentThreadId();
  SetEvent(writer->crashed_.Get());
  WaitForSingleObject(writer->written_.Get(), kWriteWaitMs);
  return EXCEPTION_EXECUTE_HANDLER;  // the process ends, without the system's box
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
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
      DumpExceptionInformation information{crashed_thread_, exception_, FALSE};
      const BOOL written = write_dump_(GetCurrentProcess(), GetCurrentProcessId(), file.Get(), kDumpType,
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

std::vector<std::wstring> CrashDumpsIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  FindHandle search(FindFirstFileW((folder + L"\\luvek-*.dmp").c_str(), &found));
  if (!search) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (FindNextFileW(search.Get(), &found));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace luvek::win

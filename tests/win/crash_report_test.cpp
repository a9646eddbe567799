// A fault that ends luvek.exe (an access violation, std::terminate, abort) leaves a
// minidump in the user's crash-report folder, the last five kept, and the next start
// says so once, the newest report being the newest by UTC whatever the names say.
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/crash_reports.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "win/crash_dumps.h"
#include "win/files.h"
#include "win/handles.h"

extern "C" decltype(&ShellExecuteW) __imp_ShellExecuteW;

namespace luvek::test {
namespace {

constexpr DWORD kExitTimeoutMs = 30000;

std::vector<std::wstring> NewReports(const std::vector<std::wstring>& before) {
  std::vector<std::wstring> now = win::CrashDumpsIn(win::CrashDumpFolder());
  now.erase(std::remove_if(now.begin(), now.end(),
                           [&](const std::wstring& name) {
                             return std::find(before.begin(), before.end(), name) != before.end();
                           }),
            now.end());
  return now;
}

std::string FileStart(const std::wstring& path) {
  const std::vector<std::uint8_t> start = win::ReadFileStart(path, 4);
  return std::string(start.begin(), start.end());
}

// The reports this test made, and the old ones it put there, go again; nobody else's.
class CrashReportTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearStoredSettings();
    folder_ = win::CrashDumpFolder();
    ASSERT_FALSE(folder_.empty());
    ASSERT_TRUE(win::ForceDirectories(folder_));
    before_ = win::CrashDumpsIn(folder_);
  }
  void TearDown() override {
    for (const std::wstring& name : NewReports(before_))
      DeleteFileW((folder_ + L"\\" + name).c_str());
    ClearStoredSettings();
  }

  std::wstring folder_;
  std::vector<std::wstring> before_;
};

TEST_F(CrashReportTest, AFaultLeavesAMinidumpAndOnlyTheLastFiveAreKept) {
  // Older reports of other days, by name: the oldest of them go.
  const std::vector<std::wstring> old = {
      L"luvek-20200101-080000-000.dmp", L"luvek-20200102-080000-000.dmp",
      L"luvek-20200103-080000-000.dmp", L"luvek-20200104-080000-000.dmp",
      L"luvek-20200105-080000-000.dmp"};
  for (const std::wstring& name : old) {
    win::FileHandle file(CreateFileW((folder_ + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
  }
  before_.erase(std::remove_if(before_.begin(), before_.end(),
                               [&](const std::wstring& n) {
                                 return std::find(old.begin(), old.end(), n) != old.end();
                               }),
                before_.end());

  LuvekProcess crashing(L"-crashfortest");
  EXPECT_EQ(crashing.WaitForExit(kExitTimeoutMs), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
  const std::vector<std::wstring> reports = win::CrashDumpsIn(folder_);
  ASSERT_FALSE(reports.empty());
  EXPECT_GT(reports.back(), old.back()) << "the newest is the one just written";
  EXPECT_EQ(FileStart(folder_ + L"\\" + reports.back()), "MDMP") << "a minidump";
  EXPECT_LE(reports.size(), win::kCrashDumpsKept);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), old.front()), 0) << "the oldest went";
  EXPECT_EQ(std::count(reports.begin(), reports.end(), old.back()), 1) << "the newer old ones stay";
}

// What the minidump says ended the process: the code of its exception stream.
DWORD DumpExceptionCode(const std::wstring& path) {
  using ReadStream = BOOL(WINAPI*)(void*, ULONG, void**, void**, ULONG*);
  const HMODULE dbghelp = LoadLibraryW(L"dbghelp.dll");
  const auto read_stream = reinterpret_cast<ReadStream>(
      reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpReadDumpStream")));
  std::vector<std::uint8_t> bytes = win::ReadWholeFile(path, 64u << 20);
  void* stream = nullptr;
  ULONG size = 0;
  constexpr ULONG kExceptionStream = 6;
  if (!read_stream || bytes.empty() ||
      !read_stream(bytes.data(), kExceptionStream, nullptr, &stream, &size))
    return 0;
  // MINIDUMP_EXCEPTION_STREAM: the thread, four bytes of alignment, then the record.
  DWORD code = 0;
  std::memcpy(&code, static_cast<const std::uint8_t*>(stream) + 8, sizeof(code));
  return code;
}

// std::terminate and abort end the process without an exception the system's filter
// sees; each still leaves one minidump that says which it was, and the process ends
// as abort ends it (exit code 3), without the runtime's box.
TEST_F(CrashReportTest, TerminateAndAbortLeaveAMinidumpToo) {
  struct Case {
    const wchar_t* switch_name;
    DWORD code;
  };
  static constexpr Case kCases[] = {{L"-terminatefortest", win::kTerminateDumpCode},
                                    {L"-abortfortest", win::kAbortDumpCode}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.switch_name);
    const std::vector<std::wstring> before = win::CrashDumpsIn(folder_);
    LuvekProcess ending(c.switch_name);
    EXPECT_EQ(ending.WaitForExit(kExitTimeoutMs), 3u);
    const std::vector<std::wstring> made = NewReports(before);
    ASSERT_EQ(made.size(), 1u) << "one dump, not one for terminate and one for the abort after it";
    EXPECT_EQ(FileStart(folder_ + L"\\" + made.front()), "MDMP");
    EXPECT_EQ(DumpExceptionCode(folder_ + L"\\" + made.front()), c.code);
    EXPECT_TRUE(win::UtcOfDumpName(made.front())) << "named by UTC";
  }
}

// Summer time ends at 03:00 local time (01:00 UTC), and the clock falls back to 02:00.
// Reports of older versions are named by local time, those written now by UTC; the
// newest is the one written last, whatever the names say.
std::uint64_t Utc(WORD hour, WORD minute) {
  const SYSTEMTIME time{2026, 10, 0, 25, hour, minute, 0, 0};
  FILETIME file_time{};
  SystemTimeToFileTime(&time, &file_time);
  return (static_cast<std::uint64_t>(file_time.dwHighDateTime) << 32) | file_time.dwLowDateTime;
}

void WriteReport(const std::wstring& path, std::uint64_t written) {
  win::FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  const FILETIME time{static_cast<DWORD>(written), static_cast<DWORD>(written >> 32)};
  SetFileTime(file.Get(), nullptr, nullptr, &time);
}

// Whether OfferNewCrashReport asked (the box answered "No").
bool Offers(const std::wstring& folder) {
  std::atomic<bool> done{false};
  std::atomic<bool> asked{false};
  std::thread answer([&] {
    while (!done) {
      if (HWND box = FindWindowW(L"#32770", L"Luvek")) {
        asked = true;
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
      }
      Sleep(20);
    }
  });
  OfferNewCrashReport(folder);
  done = true;
  answer.join();
  return asked;
}

TEST(CrashReportOrderTest, TheNewestByUtcIsOfferedAcrossTheClockFallingBack) {
  struct Report {
    const wchar_t* name;
    std::uint64_t written;
  };
  struct Case {
    const char* what;
    const wchar_t* seen;
    std::vector<Report> reports;
    bool offered;
  };
  const Report before_fall_back{L"luvek-20261025-024500-000.dmp", Utc(0, 45)};  // 02:45 summer time
  const Case cases[] = {
      {"an older version's report after the fall back",
       before_fall_back.name,
       {before_fall_back, {L"luvek-20261025-023000-000.dmp", Utc(1, 30)}},
       true},
      {"a report of now after the fall back",
       before_fall_back.name,
       {before_fall_back, {L"luvek-20261025-013000-000Z.dmp", Utc(1, 30)}},
       true},
      {"the newest told of, although an older name sorts after it",
       L"luvek-20261025-013000-000Z.dmp",
       {before_fall_back, {L"luvek-20261025-013000-000Z.dmp", Utc(1, 30)}},
       false},
      {"the one told of deleted, a newer one there",
       L"luvek-20261025-013000-000Z.dmp",
       {{L"luvek-20261025-014500-000Z.dmp", Utc(1, 45)}},
       true},
      {"the one told of deleted, only older ones there",
       L"luvek-20261025-013000-000Z.dmp",
       {before_fall_back},
       false},
      {"nothing told of yet", L"", {before_fall_back}, true},
  };
  wchar_t scratch[MAX_PATH] = {};
  GetFullPathNameW(L"crash-reports-across-the-fall-back", MAX_PATH, scratch, nullptr);
  const std::wstring folder = scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearStoredSettings();
    ASSERT_TRUE(win::ForceDirectories(folder));
    for (const Report& report : c.reports)
      WriteReport(folder + L"\\" + report.name, report.written);
    StoreText(kCrashReportSeenValue, c.seen);
    EXPECT_EQ(Offers(folder), c.offered);
    const std::wstring newest = win::CrashDumpsIn(folder).back();
    EXPECT_EQ(newest, c.reports.back().name) << "ordered by the time written";
    EXPECT_EQ(Stored(kCrashReportSeenValue), c.offered ? newest : std::wstring(c.seen));
    for (const Report& report : c.reports) DeleteFileW((folder + L"\\" + report.name).c_str());
    RemoveDirectoryW(folder.c_str());
  }
  ClearStoredSettings();
}

// The next start of the program says so once, and goes on whatever the answer.
TEST_F(CrashReportTest, TheNextStartSaysSoOnce) {
  LuvekProcess crashing(L"-crashfortest");
  ASSERT_EQ(crashing.WaitForExit(kExitTimeoutMs), static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
  ASSERT_EQ(NewReports(before_).size(), 1u);
  {
    LuvekProcess luvek;
    HWND box = WaitForWindow(luvek.Id(), L"#32770", L"Luvek", 20000);
    ASSERT_TRUE(box) << "no word of the crash";
    EXPECT_NE(WindowText(GetDlgItem(box, 0xFFFF)).find(L"crash report"), std::wstring::npos);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    ASSERT_TRUE(WaitForWindow(luvek.Id(), nullptr, L"Luvek Mark", 20000)) << "the start goes on";
  }
  LuvekProcess again;
  ASSERT_TRUE(WaitForWindow(again.Id(), nullptr, L"Luvek Mark", 20000));
  PumpMessages(500);
  EXPECT_FALSE(WaitForWindow(again.Id(), L"#32770", nullptr, 500)) << "said once only";
}

// "Yes" opens the folder of the reports (the shell's call answered here, so that no
// window of Wine's opens on the test display).
std::wstring g_opened;
HINSTANCE WINAPI RecordOpened(HWND, LPCWSTR, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
  g_opened = file ? file : L"";
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

TEST_F(CrashReportTest, YesOpensTheFolderOfTheReports) {
  const std::wstring report = folder_ + L"\\luvek-29990101-080000-000.dmp";
  win::FileHandle file(CreateFileW(report.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file);
  file.Reset();
  ImportOverride<decltype(&ShellExecuteW)> shell(__imp_ShellExecuteW, &RecordOpened);
  g_opened.clear();
  std::thread answer([] {
    HWND box = WaitForWindow(GetCurrentProcessId(), L"#32770", L"Luvek", 10000);
    if (box) PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
  });
  OfferNewCrashReport(folder_);
  answer.join();
  EXPECT_EQ(g_opened, folder_);

  g_opened.clear();
  OfferNewCrashReport(folder_);  // told already: no box, nothing opened
  EXPECT_TRUE(g_opened.empty());
}

}  // namespace
}  // namespace luvek::test

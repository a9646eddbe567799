// A fault that ends luvek.exe leaves a minidump in the user's crash-report folder, the
// last five kept, and the next start says so once.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "app/crash_reports.h"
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
    for (const std::wstring& name : NewReports(before_)) DeleteFileW((folder_ + L"\\" + name).c_str());
    ClearStoredSettings();
  }

  std::wstring folder_;
  std::vector<std::wstring> before_;
};

TEST_F(CrashReportTest, AFaultLeavesAMinidumpAndOnlyTheLastFiveAreKept) {
  // Older reports of other days, by name: the oldest of them go.
  const std::vector<std::wstring> old = {L"luvek-20200101-080000-000.dmp", L"luvek-20200102-080000-000.dmp",
                                         L"luvek-20200103-080000-000.dmp", L"luvek-20200104-080000-000.dmp",
                                         L"luvek-20200105-080000-000.dmp"};
  for (const std::wstring& name : old) {
    win::FileHandle file(CreateFileW((folder_ + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
  }
  before_.erase(std::remove_if(before_.begin(), before_.end(),
                               [&](const std::wstring& n) { return std::find(old.begin(), old.end(), n) != old.end(); }),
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

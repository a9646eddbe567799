// The log of errors and of why the reminders stepped aside: rotated before it grows past
// about 1 MB, written by the running program, and opened from the About page.
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/settings_store_win.h"
#include "support/device_use_store.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/in_process_program.h"
#include "support/process_helpers.h"
#include "ui/settings_window.h"
#include "win/files.h"
#include "win/log_file.h"

extern "C" decltype(&ShellExecuteW) __imp_ShellExecuteW;

namespace luvek::test {
namespace {

std::uint64_t SizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string Contents(const std::wstring& path) {
  const std::vector<std::uint8_t> bytes = win::ReadWholeFile(path, 4 << 20);
  return std::string(bytes.begin(), bytes.end());
}

TEST(LogTest, GrowsNoLargerThanAboutAMegabyteAndKeepsTheNewestLines) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"luvek-log-test";
  RemoveTree(folder);
  win::LogFile log(folder);
  const std::wstring filler(200, L'x');
  for (int i = 0; i < 6000; ++i) log.Write(L"line " + std::to_wstring(i) + L" " + filler);
  log.Write(L"the last line\nwith a break in it");

  EXPECT_LE(SizeOf(log.Path()), win::LogFile::kFileLimitBytes);
  EXPECT_LE(SizeOf(log.OlderPath()), win::LogFile::kFileLimitBytes);
  EXPECT_GT(SizeOf(log.OlderPath()), win::LogFile::kFileLimitBytes / 2) << "the older half is kept";
  const std::string newest = Contents(log.Path());
  EXPECT_NE(newest.find("the last line with a break in it\r\n"), std::string::npos)
      << "one record a line";
  EXPECT_EQ(Contents(log.OlderPath()).find("line 0 "), std::string::npos)
      << "the oldest lines went";
  RemoveTree(folder);
}

// The running program says in its log that it started and why its reminder is off the
// screen: here a pause kept from the last run.
TEST(LogTest, TheProgramLogsWhyTheRemindersAreHeldBack) {
  ClearStoredSettings();
  StoreText(kPauseValue, L"resume");
  const std::wstring path = win::LogFolder() + L"\\luvek.log";
  const std::uint64_t start = SizeOf(path);
  {
    LuvekProcess luvek;
    ASSERT_TRUE(WaitForWindow(luvek.Id(), L"TLuvekUIHost", nullptr, 20000));
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return Contents(path).find("held back: paused", start) != std::string::npos; },
        10000));
  }
  const std::string logged = Contents(path).substr(start);
  EXPECT_NE(logged.find(" starts\r\n"), std::string::npos) << logged;
  ClearStoredSettings();
}

// A call of a program that runs names that program; here the program's own entry, begun
// since the machine's start and not ended, as Windows would write it for a program that
// used the microphone.
TEST(LogTest, TheLogNamesTheProgramThatHoldsACall) {
  ClearStoredSettings();
  const std::wstring manager =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager";
  // Windows names the entry after the program's full path, as its process reports it.
  wchar_t full[MAX_PATH] = {};
  GetFullPathNameW(LuvekExePath().c_str(), MAX_PATH, full, nullptr);
  ASSERT_TRUE(test::StoreDeviceUse(
      {L"microphone\\NonPackaged\\" + test::DeviceUseEntryName(full), test::SinceTheStart(), 0}));
  const std::wstring path = win::LogFolder() + L"\\luvek.log";
  const std::uint64_t before = SizeOf(path);
  {
    LuvekProcess luvek;
    ASSERT_TRUE(WaitForWindow(luvek.Id(), L"TLuvekUIHost", nullptr, 20000));
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return Contents(path).find("in a call (luvek.exe)", before) != std::string::npos; },
        10000))
        << Contents(path).substr(before);
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, manager.c_str());
  ClearStoredSettings();
}

std::wstring g_opened;
HINSTANCE WINAPI RecordOpened(HWND, LPCWSTR, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
  g_opened = file ? file : L"";
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

TEST(LogTest, TheAboutPageOpensTheLogOrItsFolder) {
  ImportOverride<decltype(&ShellExecuteW)> shell(__imp_ShellExecuteW, &RecordOpened);
  InProcessProgram window;
  const std::wstring folder = win::LogFolder();
  const std::wstring path = folder + L"\\luvek.log";
  g_opened.clear();
  SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(kOpenLog, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window.Window(), kOpenLog)));
  EXPECT_EQ(g_opened, win::FileExists(path) ? path : folder);
  EXPECT_TRUE(win::DirectoryExists(folder));

  win::LogFile(folder).Write(L"a line, so that there is a log");
  SendMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(kOpenLog, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window.Window(), kOpenLog)));
  EXPECT_EQ(g_opened, path);
}

}  // namespace
}  // namespace luvek::test

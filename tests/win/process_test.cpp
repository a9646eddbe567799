// luvek.exe started as a real process, looked at and driven from outside as a user
// or the shell would.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <vector>

#include "overlay/placement.h"
#include "support/process_helpers.h"
#include "win/files.h"
#include "win/handles.h"

namespace luvek::test {
namespace {

constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kExitTimeoutMs = 10000;

HWND WaitForOverlay(const LuvekProcess& luvek) {
  return WaitForWindow(luvek.Id(), nullptr, L"Luvek Mark", kStartTimeoutMs);
}

bool WaitUntilHidden(HWND window, DWORD timeout_ms) {
  const DWORD start = GetTickCount();
  while (IsWindowVisible(window)) {
    if (GetTickCount() - start > timeout_ms) return false;
    Sleep(20);
  }
  return true;
}

DWORD CloseThroughHost(LuvekProcess& luvek) {
  HWND host = WaitForWindow(luvek.Id(), L"TLuvekUIHost", nullptr, 1000);
  if (!host) return static_cast<DWORD>(-1);
  PostMessageW(host, WM_CLOSE, 0, 0);
  return luvek.WaitForExit(kExitTimeoutMs);
}

std::wstring ProgramFolder() {
  wchar_t common[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common);
  return std::wstring(common) + L"\\Luvek";
}

TEST(ProgramTest, HostStaysHiddenOffTheDesktopWithoutTaskbarButton) {
  LuvekProcess luvek;
  ASSERT_TRUE(WaitForOverlay(luvek));
  HWND host = WaitForWindow(luvek.Id(), L"TLuvekUIHost", nullptr, 1000);
  ASSERT_TRUE(host);
  EXPECT_EQ(WindowText(host), L"LuvekUIHost");
  EXPECT_TRUE(WaitUntilHidden(host, 5000)) << "the host hides itself once activated";

  RECT rect{};
  GetWindowRect(host, &rect);
  EXPECT_EQ(rect.left, 10 * GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right - rect.left, 410);
  EXPECT_EQ(rect.bottom - rect.top, 435);
  EXPECT_EQ(GetWindowLongW(host, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_EQ(GetWindowLongW(host, GWL_STYLE) & WS_CAPTION, 0);

  // Its owner is the hidden application window, which keeps the taskbar empty.
  HWND owner = GetWindow(host, GW_OWNER);
  ASSERT_TRUE(owner);
  EXPECT_FALSE(IsWindowVisible(owner));

  // Each activation hides it again.
  // Each activation hides it again; another window takes the foreground first, as
  // hiding the host leaves it the foreground window when nothing else is there.
  {
    win::WindowHandle other(CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50,
                                            50, nullptr, nullptr, nullptr, nullptr));
    SetForegroundWindow(other.Get());
    ShowWindow(host, SW_SHOWNORMAL);
    SetForegroundWindow(host);
    EXPECT_TRUE(WaitUntilHidden(host, 5000));
  }

  EXPECT_EQ(CloseThroughHost(luvek), 0u) << "a close request to the host ends the program";
}

TEST(ProgramTest, OverlayShowsTopmostClickThroughAtBottomRight) {
  LuvekProcess luvek;
  HWND overlay = WaitForOverlay(luvek);
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(IsWindowVisible(overlay));

  const LONG ex_style = GetWindowLongW(overlay, GWL_EXSTYLE);
  EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
  EXPECT_TRUE(ex_style & WS_EX_LAYERED);
  EXPECT_TRUE(ex_style & WS_EX_TRANSPARENT) << "click-through by default";
  EXPECT_EQ(ex_style & WS_EX_APPWINDOW, 0);
  HWND owner = GetWindow(overlay, GW_OWNER);
  ASSERT_TRUE(owner);
  EXPECT_FALSE(IsWindowVisible(owner));

  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const Point expected =
      BottomRightPlacement(work.right - work.left, work.bottom - work.top, 150, 150);
  RECT rect{};
  GetWindowRect(overlay, &rect);
  EXPECT_EQ(rect.left, expected.x);
  EXPECT_EQ(rect.top, expected.y);
  EXPECT_EQ(rect.right - rect.left, 150);
  EXPECT_EQ(rect.bottom - rect.top, 150);

  EXPECT_EQ(CloseThroughHost(luvek), 0u);
}

TEST(ProgramTest, SecondStartWarnsAndEndsWithZeroWhileTheFirstRuns) {
  LuvekProcess first;
  ASSERT_TRUE(WaitForOverlay(first));

  // Wine's relay trace of the second start records the flags of its message box; it
  // goes to the standard error that this test program shares with its children.
  ASSERT_FALSE(WindowsPathFromEnv(L"LUVEK_STDERR_LOG").empty()) << "LUVEK_STDERR_LOG is not set";
  const std::size_t trace_start = StderrLogSize();
  TraceCalls relay(L"user32.MessageBoxW");
  LuvekProcess second;
  HWND box = WaitForWindow(second.Id(), L"#32770", L"Luvek", kStartTimeoutMs);
  relay.Stop();  // only once the program has read it at start-up
  ASSERT_TRUE(box) << "the second start shows a message box";
  EXPECT_EQ(WindowText(GetDlgItem(box, 0xFFFF)), L"App is already executed");
  EXPECT_TRUE(GetDlgItem(box, IDOK));
  EXPECT_FALSE(GetDlgItem(box, IDCANCEL));
  // Nothing else of the second start is on screen: no overlay, no host.
  for (HWND window : TopLevelWindowsOf(second.Id())) {
    if (window == box || !IsWindowVisible(window)) continue;
    ADD_FAILURE() << "unexpected window " << testing::PrintToString(ClassNameOf(window));
  }

  SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(second.WaitForExit(kExitTimeoutMs), 0u);
  const std::string calls = StderrLogSince(trace_start);
  EXPECT_NE(calls.find("L\"App is already executed\","), std::string::npos) << calls;
  EXPECT_NE(calls.find("L\"Luvek\",00000030)"), std::string::npos)
      << "MB_OK | MB_ICONWARNING: " << calls;
  EXPECT_EQ(first.WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_TRUE(IsWindowVisible(WaitForOverlay(first)));

  // Once the first has ended, the mutex is free for a new start.
  EXPECT_EQ(CloseThroughHost(first), 0u);
  LuvekProcess third;
  EXPECT_TRUE(WaitForOverlay(third));
  EXPECT_EQ(CloseThroughHost(third), 0u);
}

// Ten starts at the same moment, as a double-click and a Run entry at log-on might
// make: one keeps running, the nine others say so and end with exit code 0.
TEST(ProgramTest, TenStartsAtOnceLeaveOneRunning) {
  std::vector<LuvekProcess> starts;
  for (int i = 0; i < 10; ++i) starts.emplace_back();
  std::vector<bool> refused(starts.size(), false);
  int refusals = 0;
  const DWORD start = GetTickCount();
  while (refusals < 9 && GetTickCount() - start < 60000) {
    for (std::size_t i = 0; i < starts.size(); ++i) {
      if (refused[i]) continue;
      HWND box = WaitForWindow(starts[i].Id(), L"#32770", L"Luvek", 0);
      if (!box) continue;
      EXPECT_EQ(WindowText(GetDlgItem(box, 0xFFFF)), L"App is already executed");
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      EXPECT_EQ(starts[i].WaitForExit(kExitTimeoutMs), 0u);
      refused[i] = true;
      ++refusals;
    }
    Sleep(50);
  }
  ASSERT_EQ(refusals, 9);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (refused[i]) continue;
    EXPECT_EQ(starts[i].WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_TRUE(WaitForOverlay(starts[i]));
    EXPECT_EQ(CloseThroughHost(starts[i]), 0u);
  }
}

TEST(ProgramTest, CreatesOnlyTheMissingFolders) {
  const std::wstring program = ProgramFolder();
  const std::wstring themes = program + L"\\Themes";
  struct Case {
    const char* name;
    bool program_exists;
    bool themes_exists;
  };
  const Case cases[] = {
      {"nothing there", false, false},
      {"only the themes folder missing", true, false},
      {"both there", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RemoveTree(program));
    // A marker in each existing folder shows it was kept, not made anew.
    if (c.program_exists) {
      ASSERT_TRUE(CreateDirectoryW(program.c_str(), nullptr));
      CloseHandle(CreateFileW((program + L"\\marker").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, 0, nullptr));
    }
    if (c.themes_exists) {
      ASSERT_TRUE(CreateDirectoryW(themes.c_str(), nullptr));
      CloseHandle(CreateFileW((themes + L"\\Sunrise.lvkt").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, 0, nullptr));
    }
    LuvekProcess luvek;
    ASSERT_TRUE(WaitForOverlay(luvek));
    EXPECT_TRUE(GetFileAttributesW(themes.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_NE(GetFileAttributesW(themes.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW((program + L"\\marker").c_str()) != INVALID_FILE_ATTRIBUTES,
              c.program_exists);
    EXPECT_EQ(GetFileAttributesW((themes + L"\\Sunrise.lvkt").c_str()) != INVALID_FILE_ATTRIBUTES,
              c.themes_exists);
    EXPECT_EQ(CloseThroughHost(luvek), 0u);
  }
}

}  // namespace
}  // namespace luvek::test

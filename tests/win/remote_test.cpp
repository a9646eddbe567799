// Another start of luvek.exe with a switch tells the running program what to do, as a
// script, a launcher or the Task Scheduler would: real processes, their exit codes and
// what they write on standard error.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/luvek_app.h"
#include "base/remote_command.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "win/application.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/log_file.h"

namespace luvek::test {
namespace {

constexpr DWORD kExitTimeoutMs = 30000;
constexpr DWORD kEffectTimeoutMs = 10000;

constexpr char kNotRunningLine[] = "Luvek: no Luvek is running in this session.\r\n";
constexpr char kPauseValueLine[] =
    "Luvek: -pause takes a number of minutes from 1 to 1440, or tomorrow.\r\n";

std::string FileText(const std::wstring& path) {
  const std::vector<std::uint8_t> bytes = win::ReadWholeFile(path, 4 << 20);
  return std::string(bytes.begin(), bytes.end());
}

std::int64_t UtcNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

struct Outcome {
  DWORD exit_code;
  std::string error_output;
};

// A start with `arguments` whose standard error is a file, as a script's redirection or a
// console would take it.
Outcome StartWith(const std::wstring& arguments) {
  wchar_t path[MAX_PATH] = {};
  GetFullPathNameW(L"remote-stderr.txt", MAX_PATH, path, nullptr);
  DWORD exit_code = 0;
  {
    LuvekProcess start(arguments, path);
    exit_code = start.WaitForExit(kExitTimeoutMs);
  }
  return {exit_code, FileText(path)};
}

// The stored pause once it is `expected`, or what it was when the time ran out: the
// running program takes a command at once and carries it out a moment later.
std::wstring StoredPauseOnceIt(const std::wstring& expected) {
  PumpMessagesUntil([&] { return Stored(kPauseValue) == expected; }, kEffectTimeoutMs);
  return Stored(kPauseValue);
}

// The end of a stored timed pause, or -1.
std::int64_t StoredPauseEnd() {
  const std::wstring stored = Stored(kPauseValue);
  if (stored.rfind(L"until;", 0) != 0) return -1;
  return std::stoll(stored.substr(6));
}

HWND ApplicationWindowOf(DWORD process_id) {
  return WaitForWindow(process_id, win::kApplicationClassName, nullptr, kStartTimeoutMs);
}

class RemoteTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearStoredSettings();
    StoreText(L"showsplash", L"False");
  }
  void TearDown() override { ClearStoredSettings(); }

  // Started only where a test asks: a RunningLuvek starts its program as it is made.
  void StartProgram() {
    running_ = std::make_unique<RunningLuvek>();
    Start(*running_);
    ASSERT_TRUE(running_->overlay);
    ASSERT_TRUE(running_->settings);
  }
  RunningLuvek& Running() { return *running_; }

  std::unique_ptr<RunningLuvek> running_;
};

const wchar_t* const kEverySwitch[] = {L"-pause 30", L"-pause tomorrow", L"-resume",  L"-shownow",
                                       L"-done",     L"-snooze",         L"-settings"};

// No program runs: each switch says so and ends, with 2, and starts none.
TEST_F(RemoteTest, WithoutARunningProgramEverySwitchEndsWithTwo) {
  for (const wchar_t* arguments : kEverySwitch) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(arguments)));
    const Outcome outcome = StartWith(arguments);
    EXPECT_EQ(outcome.exit_code, 2u);
    EXPECT_EQ(outcome.error_output, kNotRunningLine);
  }
  EXPECT_EQ(Stored(kPauseValue), L"missing") << "nothing started and saved";
}

// A value a switch does not take ends with 1 and a line, whether a program runs or not,
// and tells the running one nothing.
TEST_F(RemoteTest, AValueASwitchDoesNotTakeEndsWithOne) {
  const struct {
    const wchar_t* arguments;
    const char* line;
  } rows[] = {
      {L"-pause 0", kPauseValueLine},
      {L"-pause soon", kPauseValueLine},
      {L"-pause", kPauseValueLine},
      {L"-pause 1441", kPauseValueLine},
      {L"-pause 30 more", "Luvek: too many arguments after -pause.\r\n"},
      {L"-resume now", "Luvek: too many arguments after -resume.\r\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.arguments)));
    const Outcome outcome = StartWith(row.arguments);
    EXPECT_EQ(outcome.exit_code, 1u);
    EXPECT_EQ(outcome.error_output, row.line);
  }
  StartProgram();
  const Outcome outcome = StartWith(L"-pause soon");
  EXPECT_EQ(outcome.exit_code, 1u);
  EXPECT_EQ(outcome.error_output, kPauseValueLine);
  PumpMessages(500);
  EXPECT_EQ(Stored(kPauseValue), L"missing");
}

// The text of this process's console screen.
std::wstring ConsoleScreen() {
  win::FileHandle screen(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!GetConsoleScreenBufferInfo(screen.Get(), &buffer)) return L"(no console)";
  std::wstring shown(static_cast<std::size_t>(buffer.dwSize.X) * buffer.dwSize.Y, L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(screen.Get(), shown.data(), static_cast<DWORD>(shown.size()),
                              COORD{0, 0}, &read);
  shown.resize(read);
  return shown;
}

// A command prompt gives a windowed program no standard handles: the line goes to the
// console of the program that started it. This test makes a console of its own and
// starts the program without one (DETACHED_PROCESS), as Windows starts a windowed program
// from a prompt, and also with the console it shares, as Wine starts it; it reads the
// line back from the console's screen.
TEST_F(RemoteTest, TheLineReachesTheConsoleOfTheProgramThatStartedIt) {
  for (const DWORD flags : {DWORD{DETACHED_PROCESS}, DWORD{0}}) {
    SCOPED_TRACE(flags);
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    std::wstring command = L"\"" + LuvekExePath() + L"\" -pause soon";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, flags, nullptr,
                               nullptr, &startup, &info));
    win::KernelHandle process(info.hProcess);
    CloseHandle(info.hThread);
    ASSERT_EQ(WaitForSingleObject(process.Get(), kExitTimeoutMs), WAIT_OBJECT_0);
    DWORD exit_code = 0;
    GetExitCodeProcess(process.Get(), &exit_code);
    EXPECT_EQ(exit_code, 1u);
    const std::wstring shown = ConsoleScreen();
    FreeConsole();
    EXPECT_NE(shown.find(L"Luvek: -pause takes a number of minutes from 1 to 1440, or tomorrow."),
              std::wstring::npos)
        << testing::PrintToString(shown.substr(0, 200));
  }
}

// The pause is the running program's own, saved as the tray's would be.
TEST_F(RemoteTest, TheRunningProgramPausesForMinutesUntilTomorrowAndResumes) {
  StartProgram();
  const std::int64_t before = UtcNow();
  const Outcome minutes = StartWith(L"-pause 45");
  const std::int64_t after = UtcNow();
  EXPECT_EQ(minutes.exit_code, 0u);
  EXPECT_EQ(minutes.error_output, "");
  PumpMessagesUntil([] { return StoredPauseEnd() > 0; }, kEffectTimeoutMs);
  EXPECT_GE(StoredPauseEnd(), before + 45 * 60);
  EXPECT_LE(StoredPauseEnd(), after + 45 * 60);

  EXPECT_EQ(StartWith(L"-resume").exit_code, 0u);
  EXPECT_EQ(StoredPauseOnceIt(L""), L"");

  EXPECT_EQ(StartWith(L"-pause tomorrow").exit_code, 0u);
  PumpMessagesUntil([] { return StoredPauseEnd() > 0; }, kEffectTimeoutMs);
  const std::int64_t tomorrow = StoredPauseEnd();
  EXPECT_GT(tomorrow, UtcNow());
  EXPECT_LE(tomorrow, UtcNow() + 7 * 24 * 3600);
  EXPECT_EQ(tomorrow % 60, 0) << "on the minute the working day starts";

  EXPECT_EQ(StartWith(L"-resume").exit_code, 0u);
  EXPECT_EQ(StoredPauseOnceIt(L""), L"");
}

// A reminder every four hours shows for five seconds at the start and then not for hours;
// -shownow shows it again.
TEST_F(RemoteTest, ShowNowPutsTheReminderOnTheScreen) {
  StoreText(kScheduleValue, L"every;240;5");
  StartProgram();
  ASSERT_TRUE(PumpMessagesUntil([&] { return !IsWindowVisible(Running().overlay); }, 20000));
  EXPECT_EQ(StartWith(L"-shownow").exit_code, 0u);
  EXPECT_TRUE(PumpMessagesUntil([&] { return IsWindowVisible(Running().overlay) != FALSE; },
                                kEffectTimeoutMs));
}

// The way in when the tray icon cannot be reached: the window opens in front.
TEST_F(RemoteTest, SettingsOpensTheWindowInFront) {
  StartProgram();
  ASSERT_FALSE(IsWindowVisible(Running().settings));
  EXPECT_EQ(StartWith(L"-settings").exit_code, 0u);
  EXPECT_TRUE(PumpMessagesUntil([&] { return IsWindowVisible(Running().settings) != FALSE; },
                                kEffectTimeoutMs));
  EXPECT_TRUE(PumpMessagesUntil([&] { return GetForegroundWindow() == Running().settings; },
                                kEffectTimeoutMs));

  // Asked again while open, behind another window: to the front where the user put it.
  SetWindowPos(Running().settings, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  win::WindowHandle other(CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50,
                                          50, nullptr, nullptr, nullptr, nullptr));
  SetForegroundWindow(other.Get());
  ASSERT_TRUE(PumpMessagesUntil([&] { return GetForegroundWindow() == other.Get(); }, 5000));
  EXPECT_EQ(StartWith(L"-settings").exit_code, 0u);
  EXPECT_TRUE(PumpMessagesUntil([&] { return GetForegroundWindow() == Running().settings; },
                                kEffectTimeoutMs));
  RECT place{};
  GetWindowRect(Running().settings, &place);
  EXPECT_EQ(place.left, 40);
  EXPECT_EQ(place.top, 30);
}

// What Done and Snooze do to a showing is the answering's own; here, that the running
// program took them and came to answering (its log says so just before).
TEST_F(RemoteTest, DoneAndSnoozeReachTheRunningProgram) {
  StartProgram();
  const std::wstring log = win::LogFolder() + L"\\luvek.log";
  for (const wchar_t* answer : {L"-done", L"-snooze"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(answer)));
    const std::size_t start = FileText(log).size();
    const Outcome outcome = StartWith(answer);
    EXPECT_EQ(outcome.exit_code, 0u);
    EXPECT_EQ(outcome.error_output, "");
    const std::string line =
        "told from the command line: " + std::string(answer, answer + wcslen(answer));
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return FileText(log).find(line, start) != std::string::npos; }, kEffectTimeoutMs))
        << FileText(log).substr(start);
  }
}

// Any program on the desktop may send the window anything: only a command in its one
// form is taken, and the sender hears which.
TEST_F(RemoteTest, WhatOtherProgramsSendIsRefusedUnlessItIsACommand) {
  StartProgram();
  HWND window = ApplicationWindowOf(Running().process.Id());
  ASSERT_TRUE(window);
  auto bytes_of = [](std::uint32_t version, std::uint32_t action, std::uint32_t minutes) {
    std::vector<std::uint8_t> bytes(12);
    const std::uint32_t words[] = {version, action, minutes};
    for (int w = 0; w < 3; ++w)
      for (int i = 0; i < 4; ++i) bytes[4 * w + i] = static_cast<std::uint8_t>(words[w] >> (8 * i));
    return bytes;
  };
  std::vector<std::uint8_t> longer = bytes_of(1, 1, 30);
  longer.push_back(0);
  const struct {
    const char* what;
    ULONG_PTR tag;
    std::vector<std::uint8_t> bytes;
  } refused[] = {
      {"another tag", 1, bytes_of(1, 1, 30)},
      {"too short", kRemoteCommandTag, std::vector<std::uint8_t>(8, 1)},
      {"too long", kRemoteCommandTag, longer},
      {"nothing", kRemoteCommandTag, {}},
      {"a later version", kRemoteCommandTag, bytes_of(2, 1, 30)},
      {"an unknown action", kRemoteCommandTag, bytes_of(1, 99, 0)},
      {"a pause of no minutes", kRemoteCommandTag, bytes_of(1, 1, 0)},
      {"a pause of two days", kRemoteCommandTag, bytes_of(1, 1, 2880)},
  };
  auto send = [&](ULONG_PTR tag, std::vector<std::uint8_t> bytes) {
    const COPYDATASTRUCT data{tag, static_cast<DWORD>(bytes.size()),
                              bytes.empty() ? nullptr : bytes.data()};
    DWORD_PTR answer = 77;
    SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                        5000, &answer);
    return answer;
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(send(row.tag, row.bytes), static_cast<DWORD_PTR>(FALSE));
  }
  PumpMessages(500);
  EXPECT_EQ(Stored(kPauseValue), L"missing") << "none of them paused";

  EXPECT_EQ(send(kRemoteCommandTag, bytes_of(1, 1, 30)), static_cast<DWORD_PTR>(TRUE));
  EXPECT_TRUE(
      PumpMessagesUntil([] { return StoredPauseEnd() > UtcNow() + 25 * 60; }, kEffectTimeoutMs));
}

// The program in this process, told as another start tells it: a pause shows in the
// tray's look and tooltip at once, and a flood of commands is cut off where the waiting
// ones are too many, until the program has carried them out.
TEST_F(RemoteTest, ACommandTakenShowsInTheTrayAndAFloodIsCutOff) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown());
  const HWND window = win::Application::Current()->Handle();
  auto tell = [window](RemoteAction action, std::int32_t minutes = 0) {
    auto bytes = RemoteCommandBytes({action, minutes});
    const COPYDATASTRUCT data{kRemoteCommandTag, static_cast<DWORD>(bytes.size()), bytes.data()};
    return SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  };
  EXPECT_EQ(tell(RemoteAction::kPause, 30), TRUE);
  EXPECT_TRUE(PumpMessagesUntil([&] { return !app.OverlayShown(); }, kEffectTimeoutMs));
  EXPECT_TRUE(app.TrayLooksPaused());
  EXPECT_NE(app.TrayTooltip().find(L" - paused until "), std::wstring::npos) << app.TrayTooltip();
  EXPECT_EQ(tell(RemoteAction::kResume), TRUE);
  EXPECT_TRUE(PumpMessagesUntil([&] { return app.OverlayShown(); }, kEffectTimeoutMs));
  EXPECT_FALSE(app.TrayLooksPaused());

  int taken = 0;
  for (int i = 0; i < 40; ++i) taken += tell(RemoteAction::kShowNow) == TRUE ? 1 : 0;
  EXPECT_EQ(taken, 32);
  PumpMessages(300);
  EXPECT_EQ(tell(RemoteAction::kShowNow), TRUE) << "taken again once the others were done";
  PumpMessages(300);
}

}  // namespace
}  // namespace luvek::test

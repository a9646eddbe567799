// Knowing that the user is in a call, and which program holds the device, from the
// store where Windows records each program's use of the camera and the microphone: a
// table of stored entries as Windows writes them (leftovers of a crash before the
// machine's start among them), the news of a change (also of a store that appears only
// after the start), a program that ends without writing its end, and the message loop
// that waits for such news alongside messages. Wine has no capture endpoint here, so the
// store answers for the microphone too; Core Audio's sessions are a table of their own
// (tests/native/device_use_test.cpp).
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "overlay/call_watch_win.h"
#include "overlay/capture_sessions_win.h"
#include "support/fast_clock.h"
#include "support/process_helpers.h"
#include "win/application.h"
#include "win/handles.h"
#include "win/registry_watch.h"

namespace luvek {
namespace {

const std::wstring kStore = kConsentStoreKey;
// The parent of the store: a fresh Wine prefix has none of it, so the tests own it.
const std::wstring kManager = L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager";

constexpr std::uint64_t kFileTimeUnitsPerMs = 10000;

std::uint64_t FileTimeNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// A moment of this machine's run, and one of the day before its start.
const std::uint64_t kSinceStart = FileTimeNow() - 1000 * kFileTimeUnitsPerMs;
const std::uint64_t kBeforeStart = FileTimeNow() - (GetTickCount64() + 24 * 3600 * 1000) * kFileTimeUnitsPerMs;

// A desktop program's entry is named after its path, with '#' for each '\'.
std::wstring EntryName(std::wstring path) {
  std::replace(path.begin(), path.end(), L'\\', L'#');
  return path;
}

std::wstring Shouted(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), towupper);
  return text;
}

std::wstring ThisProgramPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

const std::wstring kThisProgram = EntryName(ThisProgramPath());
const std::wstring kThisProgramName = ThisProgramPath().substr(ThisProgramPath().find_last_of(L'\\') + 1);

struct Entry {
  std::wstring path;  // below the store
  std::optional<std::uint64_t> start;
  std::optional<std::uint64_t> stop;
  DWORD stop_type = REG_QWORD;
};

void Store(const Entry& entry) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (kStore + L"\\" + entry.path).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  win::RegKey owned(key);
  if (entry.start) {
    RegSetValueExW(key, L"LastUsedTimeStart", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&*entry.start), 8);
  }
  if (entry.stop) {
    const auto size = static_cast<DWORD>(entry.stop_type == REG_QWORD ? 8 : 4);
    RegSetValueExW(key, L"LastUsedTimeStop", 0, entry.stop_type, reinterpret_cast<const BYTE*>(&*entry.stop), size);
  }
}

class CallWatchTest : public testing::Test {
 protected:
  void SetUp() override {
    HKEY existing = nullptr;
    ASSERT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, kManager.c_str(), 0, KEY_READ, &existing), ERROR_SUCCESS)
        << "the store is the test's own only where no Windows made it";
    ASSERT_FALSE(MicrophoneSessions()) << "with a capture endpoint, the store would not answer for the microphone";
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kManager.c_str()); }
};

TEST_F(CallWatchTest, AUseInProgressBeganSinceTheStartHasNotEndedAndItsProgramRuns) {
  const std::wstring desktop = L"microphone\\NonPackaged\\";
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::optional<std::wstring> program;
  };
  const Case cases[] = {
      {"no store", {}, std::nullopt},
      {"a packaged app on the camera", {{L"webcam\\Contoso.Meet_8wekyb3d8bbwe", kSinceStart, 0}}, L"Contoso.Meet"},
      {"its use ended", {{L"webcam\\Contoso.Meet_8wekyb3d8bbwe", kSinceStart, kSinceStart + 10}}, std::nullopt},
      {"no end written yet", {{L"microphone\\Contoso.Meet_8wekyb3d8bbwe", kSinceStart, std::nullopt}},
       L"Contoso.Meet"},
      {"never used", {{L"microphone\\Contoso.Meet_8wekyb3d8bbwe", std::nullopt, std::nullopt}}, std::nullopt},
      {"this program on the microphone", {{desktop + kThisProgram, kSinceStart, 0}}, kThisProgramName},
      {"in other letter case", {{L"webcam\\NonPackaged\\" + Shouted(kThisProgram), kSinceStart, 0}},
       Shouted(kThisProgramName)},
      {"a desktop program done, another app never used",
       {{desktop + kThisProgram, kSinceStart, kSinceStart + 5}, {L"webcam\\Other", std::nullopt, std::nullopt}},
       std::nullopt},
      {"an end of another type reads as no end", {{L"webcam\\Odd", kSinceStart, 5, REG_DWORD}}, L"Odd"},
      {"a start of 0", {{L"webcam\\Zero", 0, 0}}, std::nullopt},
      {"another capability is no call", {{L"location\\Maps", kSinceStart, 0}}, std::nullopt},
      // What a crash or an uninstall leaves behind, across restarts.
      {"a removed program's leftover", {{desktop + L"C:#Program Files#Gone#meet.exe", kBeforeStart, 0}},
       std::nullopt},
      {"a removed program since the start", {{desktop + L"C:#Program Files#Gone#meet.exe", kSinceStart, 0}},
       std::nullopt},
      {"this program's leftover", {{desktop + kThisProgram, kBeforeStart, 0}}, std::nullopt},
      {"a packaged app's leftover", {{L"webcam\\Contoso.Meet_8wekyb3d8bbwe", kBeforeStart, 0}}, std::nullopt},
      {"a leftover beside a use",
       {{desktop + L"C:#Program Files#Gone#meet.exe", kBeforeStart, 0}, {desktop + kThisProgram, kSinceStart, 0}},
       kThisProgramName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteTreeW(HKEY_CURRENT_USER, kManager.c_str());
    for (const Entry& entry : c.entries) Store(entry);
    EXPECT_EQ(ProgramUsingCameraOrMicrophone(), c.program);
    EXPECT_EQ(ProgramUsingCameraOrMicrophone(CallSources::kStoreOnly), c.program);
  }
}

// Before any call ever, the store does not exist: a parent is watched, and the store's
// first entry is news; once it exists, the store itself is watched.
TEST_F(CallWatchTest, AStoreThatAppearsLaterIsNoticed) {
  win::RegistryWatch watch(kStore);
  ASSERT_TRUE(watch.Event());
  EXPECT_NE(watch.WatchedPath(), kStore);
  EXPECT_TRUE(kStore.starts_with(watch.WatchedPath())) << "a parent stands in";
  EXPECT_EQ(WaitForSingleObject(watch.Event(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  Store({L"webcam\\Contoso.Meet_8wekyb3d8bbwe", 1000, 0});
  ASSERT_EQ(WaitForSingleObject(watch.Event(), 5000), WAIT_OBJECT_0);
  watch.Rearm();
  EXPECT_EQ(watch.WatchedPath(), kStore);
  Store({L"webcam\\Contoso.Meet_8wekyb3d8bbwe", 1000, 3000});
  EXPECT_EQ(WaitForSingleObject(watch.Event(), 5000), WAIT_OBJECT_0) << "a value's change below it";
}

// The watch tells of a change of the answer only, from the registry's news, and names
// the program.
TEST_F(CallWatchTest, CallWatchReportsTheStartAndEndOfACall) {
  std::vector<bool> heard;
  CallWatch watch([&](bool in_call) { heard.push_back(in_call); });
  EXPECT_FALSE(watch.InCall());
  Store({L"microphone\\NonPackaged\\" + kThisProgram, kSinceStart, 0});
  watch.OnStoreChanged();
  EXPECT_EQ(watch.Program(), kThisProgramName);
  Store({L"webcam\\Other", std::nullopt, std::nullopt});
  watch.OnStoreChanged();  // nothing new for the answer
  Store({L"microphone\\NonPackaged\\" + kThisProgram, kSinceStart, kSinceStart + 20});
  watch.OnStoreChanged();
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(watch.Program(), L"");
}

// A program that ends while it uses the device, as a crash does, writes no end and
// the store sends no news: the next look the program asks for, at one of its own wakes,
// ends the call. A look is asked of the loop, and not more often than it is due.
TEST_F(CallWatchTest, AProgramThatEndsWithoutWritingItsEndEndsTheCallAtTheNextLook) {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  std::wstring notepad = std::wstring(system) + L"\\notepad.exe";
  STARTUPINFOW startup{sizeof(startup)};
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessW(notepad.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
  win::KernelHandle process(started.hProcess);
  win::KernelHandle thread(started.hThread);
  WaitForInputIdle(process.Get(), 5000);
  Store({L"webcam\\NonPackaged\\" + Shouted(EntryName(notepad)), kSinceStart, 0});

  test::FastClock clock(20);
  std::vector<bool> heard;
  CallWatch watch([&](bool in_call) { heard.push_back(in_call); });
  EXPECT_EQ(watch.Program(), L"NOTEPAD.EXE") << "from the start, by the store alone";
  test::PumpMessages(100);  // the look asked for at the start
  EXPECT_TRUE(watch.InCall());
  TerminateProcess(process.Get(), 1);
  WaitForSingleObject(process.Get(), 5000);
  watch.LookAgainIfDue();
  win::Application::Current()->RunSignalledHandlers();
  EXPECT_TRUE(watch.InCall()) << "no look is due yet";
  Sleep(static_cast<DWORD>(CallWatch::kLookAgainAfterMs / 20 + 50));
  watch.LookAgainIfDue();
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return !watch.InCall(); }, 3000)) << "the loop looked";
  EXPECT_EQ(heard, (std::vector<bool>{false}));
}

// The program's loop waits for the watched objects and for messages together: a signal
// runs its handler, and a message queued meanwhile is still dispatched.
TEST(MessageLoopTest, WatchedObjectsAndMessagesBothWakeTheLoop) {
  win::Application& application = *win::Application::Current();
  win::KernelHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  int signals = 0;
  application.WatchHandle(event.Get(), [&] {
    ++signals;
    application.Terminate();
  });
  SetEvent(event.Get());
  application.Run();
  EXPECT_EQ(signals, 1);
  application.UnwatchHandle(event.Get());
  SetEvent(event.Get());
  PostMessageW(application.Handle(), WM_NULL, 0, 0);
  application.Terminate();
  application.Run();
  EXPECT_EQ(signals, 1) << "forgotten, it runs no more";
}

}  // namespace
}  // namespace luvek

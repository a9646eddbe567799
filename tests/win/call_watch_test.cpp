// Knowing that the user is in a call from the store where Windows records each program's
// use of the camera and the microphone: a table of stored entries, the news of a change
// (also of a store that appears only after the start), and the message loop that waits
// for such news alongside messages.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "overlay/call_watch_win.h"
#include "win/application.h"
#include "win/handles.h"
#include "win/registry_watch.h"

namespace luvek {
namespace {

const std::wstring kStore = kConsentStoreKey;
// The parent of the store: a fresh Wine prefix has none of it, so the tests own it.
const std::wstring kManager = L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager";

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
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kManager.c_str()); }
};

TEST_F(CallWatchTest, AUseInProgressIsOneThatBeganAndHasNotEnded) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    bool in_call;
  };
  const Case cases[] = {
      {"no store", {}, false},
      {"a packaged app on the camera", {{L"webcam\\Contoso.Meet_8wekyb3d8bbwe", 1000, 0}}, true},
      {"its use ended", {{L"webcam\\Contoso.Meet_8wekyb3d8bbwe", 1000, 2000}}, false},
      {"no end written yet", {{L"microphone\\Contoso.Meet_8wekyb3d8bbwe", 1000, std::nullopt}}, true},
      {"never used", {{L"microphone\\Contoso.Meet_8wekyb3d8bbwe", std::nullopt, std::nullopt}}, false},
      {"a desktop program on the microphone",
       {{L"microphone\\NonPackaged\\C:#Program Files#Talk#talk.exe", 1000, 0}},
       true},
      {"a desktop program done, another app never used",
       {{L"microphone\\NonPackaged\\C:#talk.exe", 1000, 1500}, {L"webcam\\Other", std::nullopt, std::nullopt}},
       false},
      {"an end of another type reads as no end", {{L"webcam\\Odd", 1000, 5, REG_DWORD}}, true},
      {"a start of 0", {{L"webcam\\Zero", 0, 0}}, false},
      {"another capability is no call", {{L"location\\Maps", 1000, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteTreeW(HKEY_CURRENT_USER, kManager.c_str());
    for (const Entry& entry : c.entries) Store(entry);
    EXPECT_EQ(CameraOrMicrophoneInUse(), c.in_call);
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

// The watch tells of a change of the answer only, from the registry's news.
TEST_F(CallWatchTest, CallWatchReportsTheStartAndEndOfACall) {
  std::vector<bool> heard;
  CallWatch watch([&](bool in_call) { heard.push_back(in_call); });
  EXPECT_FALSE(watch.InCall());
  Store({L"microphone\\NonPackaged\\C:#talk.exe", 1000, 0});
  watch.OnStoreChanged();
  Store({L"webcam\\Other", std::nullopt, std::nullopt});
  watch.OnStoreChanged();  // nothing new for the answer
  Store({L"microphone\\NonPackaged\\C:#talk.exe", 1000, 2000});
  watch.OnStoreChanged();
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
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

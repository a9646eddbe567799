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
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "reminding/call_watch_win.h"
#include "reminding/capture_sessions_win.h"
#include "support/device_use_store.h"
#include "support/fast_clock.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "win/application.h"
#include "win/com.h"
#include "win/handles.h"
#include "win/registry_watch.h"
#include "win/sensor_activity.h"

extern "C" decltype(&GetProcAddress) __imp_GetProcAddress;
extern "C" decltype(&LoadLibraryExW) __imp_LoadLibraryExW;

namespace luvek {
namespace {

const std::wstring kStore = kConsentStoreKey;
// The parent of the store: a fresh Wine prefix has none of it, so the tests own it.
const std::wstring kManager =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager";

using test::DeviceUse;
using test::DeviceUseEntryName;

// A moment of this machine's run, and one of the day before its start.
const std::uint64_t kSinceStart = test::SinceTheStart();
const std::uint64_t kBeforeStart = test::BeforeTheStart();

std::wstring Shouted(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), towupper);
  return text;
}

std::wstring ThisProgramPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

const std::wstring kThisProgram = DeviceUseEntryName(ThisProgramPath());
const std::wstring kThisProgramName =
    ThisProgramPath().substr(ThisProgramPath().find_last_of(L'\\') + 1);

using Entry = DeviceUse;

void Store(const Entry& entry) { ASSERT_TRUE(test::StoreDeviceUse(entry)) << "the entry's key"; }

class CallWatchTest : public testing::Test {
 protected:
  void SetUp() override {
    HKEY existing = nullptr;
    ASSERT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, kManager.c_str(), 0, KEY_READ, &existing),
              ERROR_SUCCESS)
        << "the store is the test's own only where no Windows made it";
    ASSERT_FALSE(MicrophoneSessions())
        << "with a capture endpoint, the store would not answer for the microphone";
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
      {"a packaged app on the camera",
       {{L"webcam\\Contoso.Meet_8wekyb3d8bbwe", kSinceStart, 0}},
       L"Contoso.Meet"},
      {"its use ended",
       {{L"webcam\\Contoso.Meet_8wekyb3d8bbwe", kSinceStart, kSinceStart + 10}},
       std::nullopt},
      {"no end written yet",
       {{L"microphone\\Contoso.Meet_8wekyb3d8bbwe", kSinceStart, std::nullopt}},
       L"Contoso.Meet"},
      {"never used",
       {{L"microphone\\Contoso.Meet_8wekyb3d8bbwe", std::nullopt, std::nullopt}},
       std::nullopt},
      {"this program on the microphone",
       {{desktop + kThisProgram, kSinceStart, 0}},
       kThisProgramName},
      {"in other letter case",
       {{L"webcam\\NonPackaged\\" + Shouted(kThisProgram), kSinceStart, 0}},
       Shouted(kThisProgramName)},
      {"a desktop program done, another app never used",
       {{desktop + kThisProgram, kSinceStart, kSinceStart + 5},
        {L"webcam\\Other", std::nullopt, std::nullopt}},
       std::nullopt},
      {"an end of another type reads as no end",
       {{L"webcam\\Odd", kSinceStart, 5, REG_DWORD}},
       L"Odd"},
      {"a start of 0", {{L"webcam\\Zero", 0, 0}}, std::nullopt},
      {"another capability is no call", {{L"location\\Maps", kSinceStart, 0}}, std::nullopt},
      // What a crash or an uninstall leaves behind, across restarts.
      {"a removed program's leftover",
       {{desktop + L"C:#Program Files#Gone#meet.exe", kBeforeStart, 0}},
       std::nullopt},
      {"a removed program since the start",
       {{desktop + L"C:#Program Files#Gone#meet.exe", kSinceStart, 0}},
       std::nullopt},
      {"this program's leftover", {{desktop + kThisProgram, kBeforeStart, 0}}, std::nullopt},
      {"a packaged app's leftover",
       {{L"webcam\\Contoso.Meet_8wekyb3d8bbwe", kBeforeStart, 0}},
       std::nullopt},
      {"a leftover beside a use",
       {{desktop + L"C:#Program Files#Gone#meet.exe", kBeforeStart, 0},
        {desktop + kThisProgram, kSinceStart, 0}},
       kThisProgramName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteTreeW(HKEY_CURRENT_USER, kManager.c_str());
    for (const Entry& entry : c.entries) Store(entry);
    EXPECT_EQ(ProgramUsingCameraOrMicrophone(), c.program);
    EXPECT_EQ(ProgramUsingCameraOrMicrophone({.core_audio = false}), c.program);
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
  ASSERT_TRUE(CreateProcessW(notepad.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &started));
  win::KernelHandle process(started.hProcess);
  win::KernelHandle thread(started.hThread);
  WaitForInputIdle(process.Get(), 5000);
  Store({L"webcam\\NonPackaged\\" + Shouted(DeviceUseEntryName(notepad)), kSinceStart, 0});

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

// Wine's GetProcessHandleCount answers 0. A new handle takes the lowest free slot, so
// among more new events than there are free slots the highest tells how many are in use.
std::uintptr_t KernelHandlesInUse() {
  constexpr int kProbes = 1024;
  std::vector<win::KernelHandle> probes;
  std::uintptr_t highest = 0;
  for (int i = 0; i < kProbes; ++i) {
    probes.emplace_back(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    highest = std::max(highest, reinterpret_cast<std::uintptr_t>(probes.back().Get()));
  }
  return highest / 4 - kProbes;
}

// Each look asks Core Audio, the registry and, for a desktop program's entry, every
// process: hundreds of looks leave the process's handles where they were.
TEST_F(CallWatchTest, RepeatedLooksLeaveHandlesFlat) {
  Store({L"microphone\\NonPackaged\\" + kThisProgram, kSinceStart, 0});
  Store({L"webcam\\NonPackaged\\C:#Program Files#Gone#meet.exe", kSinceStart, 0});
  CallWatch watch(nullptr);
  for (int i = 0; i < 20; ++i) watch.Look();
  const std::uintptr_t before = KernelHandlesInUse();
  for (int i = 0; i < 300; ++i) watch.Look();
  EXPECT_LE(KernelHandlesInUse(), before + 4);
  EXPECT_EQ(watch.Program(), kThisProgramName);
}

// Windows 10 2004 and later: Media Foundation's sensor activity monitor, which Wine
// lacks, stands in here with the reports Windows would send, from a thread of its own.
namespace camera {

struct Stream {
  ULONG process_id;
  bool streaming;
};

class Process final : public win::ComObject<Process, win::IMFSensorProcessActivity> {
 public:
  explicit Process(Stream stream) : stream_(stream) {}
  static bool Answers(REFIID iid) {
    return iid == IID_IUnknown || iid == __uuidof(win::IMFSensorProcessActivity);
  }
  HRESULT STDMETHODCALLTYPE GetProcessId(ULONG* id) override {
    return *id = stream_.process_id, S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetStreamingState(BOOL* streaming) override {
    return *streaming = stream_.streaming, S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetStreamingMode(win::SensorDeviceMode* mode) override {
    return *mode = win::SensorDeviceMode::kShared, S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetReportTime(FILETIME* time) override { return *time = {}, S_OK; }

 private:
  friend class win::ComObject<Process, win::IMFSensorProcessActivity>;
  ~Process() = default;
  Stream stream_;
};

class Camera final : public win::ComObject<Camera, win::IMFSensorActivityReport> {
 public:
  Camera(std::wstring link, std::vector<Stream> streams)
      : link_(std::move(link)), streams_(std::move(streams)) {}
  static bool Answers(REFIID iid) {
    return iid == IID_IUnknown || iid == __uuidof(win::IMFSensorActivityReport);
  }
  HRESULT STDMETHODCALLTYPE GetFriendlyName(LPWSTR, ULONG, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSymbolicLink(LPWSTR link, ULONG capacity, ULONG* written) override {
    if (capacity <= link_.size()) return E_NOT_SUFFICIENT_BUFFER;
    link_.copy(link, link_.size());
    link[link_.size()] = L'\0';
    *written = static_cast<ULONG>(link_.size() + 1);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetProcessCount(ULONG* count) override {
    return *count = static_cast<ULONG>(streams_.size()), S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetProcessActivity(ULONG index,
                                               win::IMFSensorProcessActivity** activity) override {
    if (index >= streams_.size()) return E_INVALIDARG;
    *activity = new Process(streams_[index]);
    return S_OK;
  }

 private:
  friend class win::ComObject<Camera, win::IMFSensorActivityReport>;
  ~Camera() = default;
  std::wstring link_;
  std::vector<Stream> streams_;
};

class Report final : public win::ComObject<Report, win::IMFSensorActivitiesReport> {
 public:
  explicit Report(std::vector<std::pair<std::wstring, std::vector<Stream>>> cameras)
      : cameras_(std::move(cameras)) {}
  static bool Answers(REFIID iid) {
    return iid == IID_IUnknown || iid == __uuidof(win::IMFSensorActivitiesReport);
  }
  HRESULT STDMETHODCALLTYPE GetCount(ULONG* count) override {
    return *count = static_cast<ULONG>(cameras_.size()), S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetActivityReport(ULONG index,
                                              win::IMFSensorActivityReport** report) override {
    if (index >= cameras_.size()) return E_INVALIDARG;
    *report = new Camera(cameras_[index].first, cameras_[index].second);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetActivityReportByDeviceName(LPCWSTR,
                                                          win::IMFSensorActivityReport**) override {
    return E_NOTIMPL;
  }

 private:
  friend class win::ComObject<Report, win::IMFSensorActivitiesReport>;
  ~Report() = default;
  std::vector<std::pair<std::wstring, std::vector<Stream>>> cameras_;
};

win::IMFSensorActivitiesReportCallback* g_callback = nullptr;  // held by the monitor
int g_started = 0;                                             // MFStartup less MFShutdown
bool g_stopped = false;

// Sends a report as Windows does, from another thread.
void Send(std::vector<std::pair<std::wstring, std::vector<Stream>>> cameras) {
  std::thread([&] {
    Report* report = new Report(std::move(cameras));
    g_callback->OnActivitiesReport(report);
    report->Release();
  }).join();
}

class Monitor final : public win::ComObject<Monitor, win::IMFSensorActivityMonitor> {
 public:
  explicit Monitor(win::IMFSensorActivitiesReportCallback* callback) {
    callback->AddRef();
    g_callback = callback;
  }
  static bool Answers(REFIID iid) {
    return iid == IID_IUnknown || iid == __uuidof(win::IMFSensorActivityMonitor);
  }
  // The first report comes at the start: here a camera that nobody uses.
  HRESULT STDMETHODCALLTYPE Start() override {
    Send({{L"\\\\?\\usb#front", {}}});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Stop() override { return g_stopped = true, S_OK; }

 private:
  friend class win::ComObject<Monitor, win::IMFSensorActivityMonitor>;
  ~Monitor() { std::exchange(g_callback, nullptr)->Release(); }
};

HRESULT WINAPI CreateMonitor(win::IMFSensorActivitiesReportCallback* callback,
                             win::IMFSensorActivityMonitor** out) {
  *out = new Monitor(callback);
  return S_OK;
}
HRESULT WINAPI Startup(ULONG, DWORD) { return ++g_started, S_OK; }
HRESULT WINAPI Shutdown() { return --g_started, S_OK; }

decltype(&GetProcAddress) g_real_get_proc_address = nullptr;
decltype(&LoadLibraryExW) g_real_load_library = nullptr;

FARPROC WINAPI ProcAddress(HMODULE module, const char* name) {
  const auto as_proc = [](auto function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
  };
  if (reinterpret_cast<std::uintptr_t>(name) > 0xFFFF) {
    const std::string_view wanted = name;
    if (wanted == "MFCreateSensorActivityMonitor") return as_proc(&CreateMonitor);
    if (wanted == "MFStartup") return as_proc(&Startup);
    if (wanted == "MFShutdown") return as_proc(&Shutdown);
  }
  return g_real_get_proc_address(module, name);
}

// Media Foundation's DLLs are some other DLL, loaded and freed as they would be.
HMODULE WINAPI MediaFoundationStandIn(LPCWSTR name, HANDLE file, DWORD flags) {
  const std::wstring_view wanted = name;
  if (wanted == L"mfplat.dll" || wanted == L"mfsensorgroup.dll")
    return g_real_load_library(L"version.dll", file, flags);
  return g_real_load_library(name, file, flags);
}

}  // namespace camera

// Where the monitor runs, its reports tell whether a camera is in use, and the store's
// camera entries are no longer read: its answer is the one Windows documents.
TEST_F(CallWatchTest, TheCameraMonitorsReportsTellOfTheCameraBeforeTheStore) {
  test::ImportOverride<decltype(&GetProcAddress)> functions(__imp_GetProcAddress,
                                                            &camera::ProcAddress);
  camera::g_real_get_proc_address = functions.Real();
  test::ImportOverride<decltype(&LoadLibraryExW)> libraries(__imp_LoadLibraryExW,
                                                            &camera::MediaFoundationStandIn);
  camera::g_real_load_library = libraries.Real();
  camera::g_stopped = false;
  Store({L"webcam\\NonPackaged\\" + kThisProgram, kSinceStart, 0});
  STARTUPINFOW startup{sizeof(startup)};
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION started{};
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring notepad = std::wstring(system) + L"\\notepad.exe";
  ASSERT_TRUE(CreateProcessW(notepad.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &started));
  win::KernelHandle process(started.hProcess);
  win::KernelHandle thread(started.hThread);
  WaitForInputIdle(process.Get(), 5000);
  {
    std::vector<bool> heard;
    CallWatch watch([&](bool in_call) { heard.push_back(in_call); });
    EXPECT_EQ(watch.Program(), kThisProgramName) << "the start reads the store alone";
    EXPECT_EQ(camera::g_callback, nullptr) << "nor starts the monitor";
    test::PumpMessages(200);
    ASSERT_NE(camera::g_callback, nullptr) << "the loop's first look did";
    EXPECT_FALSE(watch.InCall()) << "the monitor saw no stream";

    const std::wstring front = L"\\\\?\\usb#front";
    const std::wstring back = L"\\\\?\\usb#back";
    camera::Send({{front, {{GetCurrentProcessId(), true}}}});
    test::PumpMessages(100);
    EXPECT_FALSE(watch.InCall()) << "our own process is no call";
    camera::Send({{back, {{started.dwProcessId, true}}}, {front, {}}});
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return watch.InCall(); }, 3000));
    EXPECT_EQ(watch.Program(), L"notepad.exe");
    camera::Send({{front, {{started.dwProcessId, true}}}});
    camera::Send({{back, {{started.dwProcessId, false}}}});
    test::PumpMessages(100);
    EXPECT_TRUE(watch.InCall()) << "a camera not in the report keeps its last state";
    camera::Send({{front, {}}});
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return !watch.InCall(); }, 3000));
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
  }
  EXPECT_TRUE(camera::g_stopped);
  EXPECT_EQ(camera::g_callback, nullptr) << "the monitor went";
  EXPECT_EQ(camera::g_started, 0) << "Media Foundation shut down as often as started";
  TerminateProcess(process.Get(), 1);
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

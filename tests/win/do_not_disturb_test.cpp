// Do Not Disturb and focus sessions. Wine publishes no Do Not Disturb profile and has no
// focus session manager: ntdll's and combase's functions are answered here through
// GetProcAddress's import slot, as Windows would answer them, and their news is sent
// from another thread, as ntdll's worker thread and the shell send it.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/luvek_app.h"
#include "reminding/do_not_disturb_win.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "win/focus_sessions.h"
#include "win/log_file.h"

extern "C" decltype(&GetProcAddress) __imp_GetProcAddress;

namespace luvek {
namespace {

using win::PublishedStateName;
using win::PublishedStateStamp;

constexpr LONG kStatusNotFound = static_cast<LONG>(0xC0000225);
constexpr LONG kStatusBufferTooSmall = static_cast<LONG>(0xC0000023);

std::vector<BYTE> Number(std::uint32_t value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

// What this "Windows" publishes and what the program asked of it.
struct Ntdll {
  bool has_query = true;
  bool has_subscribe = true;
  LONG status = 0;
  std::vector<BYTE> data = Number(0);
  PublishedStateStamp stamp = 7;
  // As the program subscribed.
  win::PublishedStateCallback callback = nullptr;
  void* context = nullptr;
  std::optional<PublishedStateStamp> subscribed_after;
  std::vector<void*> unsubscribed;
};
Ntdll g_ntdll;
void* const kSubscription = reinterpret_cast<void*>(std::uintptr_t{0x5B5});

LONG NTAPI QueryState(const PublishedStateName* name, const GUID*, const void*,
                      PublishedStateStamp* stamp, void* buffer, ULONG* size) {
  if (*name != win::kQuietHoursProfileState) return kStatusNotFound;
  if (g_ntdll.status < 0) return g_ntdll.status;
  const ULONG needed = static_cast<ULONG>(g_ntdll.data.size());
  if (*size < needed) {
    *size = needed;
    return kStatusBufferTooSmall;
  }
  std::memcpy(buffer, g_ntdll.data.data(), needed);
  *size = needed;
  *stamp = g_ntdll.stamp;
  return 0;
}

LONG NTAPI Subscribe(void** subscription, PublishedStateName name, PublishedStateStamp stamp,
                     win::PublishedStateCallback callback, void* context, const GUID*, ULONG,
                     ULONG) {
  if (name != win::kQuietHoursProfileState) return kStatusNotFound;
  g_ntdll.callback = callback;
  g_ntdll.context = context;
  g_ntdll.subscribed_after = stamp;
  *subscription = kSubscription;
  return 0;
}

LONG NTAPI Unsubscribe(void* subscription) {
  g_ntdll.unsubscribed.push_back(subscription);
  return 0;
}

// The profile changes: ntdll calls back on a thread of its own.
void PublishFromAnotherThread(const std::vector<BYTE>& data) {
  const DWORD caller = GetCurrentThreadId();
  std::thread worker([&] {
    ASSERT_NE(GetCurrentThreadId(), caller);
    ++g_ntdll.stamp;
    g_ntdll.data = data;
    g_ntdll.callback(win::kQuietHoursProfileState, g_ntdll.stamp, nullptr, g_ntdll.context,
                     data.empty() ? nullptr : data.data(), static_cast<ULONG>(data.size()));
  });
  worker.join();
}

// This "Windows 11"'s focus session manager.
struct FocusShell {
  bool has_factory = false;
  HRESULT factory_result = S_OK;
  bool supported = true;
  bool active = false;
  std::wstring asked_class;
  IUnknown* handler = nullptr;  // as the program added it
  std::vector<INT64> removed;
  LONG live_objects = 0;
};
FocusShell g_focus;
constexpr INT64 kFocusToken = 42;

template <typename Self, typename Interface>
class FakeInspectable : public win::ComObject<Self, Interface> {
 public:
  HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }

 protected:
  FakeInspectable() { ++g_focus.live_objects; }
  ~FakeInspectable() { --g_focus.live_objects; }
};

class FakeManager final : public FakeInspectable<FakeManager, win::IFocusSessionManager> {
 public:
  static bool Answers(REFIID iid) {
    return iid == IID_IUnknown || iid == __uuidof(IInspectable) ||
           iid == __uuidof(win::IFocusSessionManager);
  }
  HRESULT STDMETHODCALLTYPE get_IsFocusActive(boolean* active) override {
    *active = g_focus.active;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSession(HSTRING, IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TryStartFocusSession(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE TryStartFocusSessionWithEndTime(INT64, IInspectable**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DeactivateFocus() override { return E_NOTIMPL; }
  // An event source keeps the handler as the delegate interface it asks for.
  HRESULT STDMETHODCALLTYPE add_IsFocusActiveChanged(IUnknown* handler,
                                                     EventRegistrationToken* token) override {
    void* delegate = nullptr;
    if (FAILED(handler->QueryInterface(__uuidof(win::IFocusActiveChangedHandler), &delegate)))
      return E_INVALIDARG;
    g_focus.handler = static_cast<IUnknown*>(delegate);
    token->value = kFocusToken;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_IsFocusActiveChanged(EventRegistrationToken token) override {
    g_focus.removed.push_back(token.value);
    if (token.value == kFocusToken && g_focus.handler)
      std::exchange(g_focus.handler, nullptr)->Release();
    return S_OK;
  }

 private:
  friend class win::ComObject<FakeManager, win::IFocusSessionManager>;
  ~FakeManager() = default;
};

class FakeStatics final : public FakeInspectable<FakeStatics, win::IFocusSessionManagerStatics> {
 public:
  static bool Answers(REFIID iid) {
    return iid == IID_IUnknown || iid == __uuidof(IInspectable) ||
           iid == __uuidof(win::IFocusSessionManagerStatics);
  }
  HRESULT STDMETHODCALLTYPE GetDefault(win::IFocusSessionManager** manager) override {
    *manager = new FakeManager();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsSupported(boolean* supported) override {
    *supported = g_focus.supported;
    return S_OK;
  }

 private:
  friend class win::ComObject<FakeStatics, win::IFocusSessionManagerStatics>;
  ~FakeStatics() = default;
};

decltype(&GetProcAddress) g_real_get_proc_address = nullptr;

HRESULT WINAPI GetActivationFactory(HSTRING class_id, REFIID iid, void** factory) {
  using RawBuffer = const wchar_t*(WINAPI*)(HSTRING, UINT32*);
  const auto raw = reinterpret_cast<RawBuffer>(reinterpret_cast<void*>(
      g_real_get_proc_address(GetModuleHandleW(L"combase.dll"), "WindowsGetStringRawBuffer")));
  UINT32 length = 0;
  const wchar_t* name = raw ? raw(class_id, &length) : nullptr;
  g_focus.asked_class.assign(name ? name : L"", name ? length : 0);
  *factory = nullptr;
  if (FAILED(g_focus.factory_result)) return g_focus.factory_result;
  auto* statics = new FakeStatics();
  const HRESULT result = statics->QueryInterface(iid, factory);
  statics->Release();
  return result;
}

FARPROC WINAPI ProcAddress(HMODULE module, const char* name) {
  const auto as_proc = [](auto function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
  };
  if (reinterpret_cast<std::uintptr_t>(name) > 0xFFFF) {
    const std::string_view wanted = name;
    if (wanted == win::kQueryPublishedStateName)
      return g_ntdll.has_query ? as_proc(&QueryState) : nullptr;
    if (wanted == win::kSubscribeToPublishedStateName)
      return g_ntdll.has_subscribe ? as_proc(&Subscribe) : nullptr;
    if (wanted == win::kUnsubscribeFromPublishedStateName)
      return g_ntdll.has_subscribe ? as_proc(&Unsubscribe) : nullptr;
    if (wanted == "RoGetActivationFactory")
      return g_focus.has_factory ? as_proc(&GetActivationFactory) : nullptr;
  }
  return g_real_get_proc_address(module, name);
}

class DoNotDisturbTest : public testing::Test {
 protected:
  DoNotDisturbTest() { g_real_get_proc_address = functions_.Real(); }
  void SetUp() override {
    g_ntdll = Ntdll{};
    g_focus = FocusShell{};
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
  }

  // The window the watch tells, as the application window is told.
  HWND NewsWindow() {
    if (!window_) {
      window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    }
    return window_;
  }

  // The window's thread takes the news that came for it, as the application's loop
  // hands it over; how many came.
  int TakeNews(DoNotDisturbWatch& watch) {
    int taken = 0;
    MSG message{};
    while (PeekMessageW(&message, window_, kDoNotDisturbNews, kDoNotDisturbNews, PM_REMOVE)) {
      watch.TakeNews(message.wParam, message.lParam);
      ++taken;
    }
    return taken;
  }

  test::ImportOverride<decltype(&GetProcAddress)> functions_{__imp_GetProcAddress, &ProcAddress};
  HWND window_ = nullptr;
};

// What the profile reads at the start: only 1 and 2 in four bytes hold back; a read that
// fails, a form not seen before or a missing function leave nothing held.
TEST_F(DoNotDisturbTest, TheProfileReadAtTheStartHoldsBackOnlyWhenKnownToBeOn) {
  const struct {
    const char* what;
    bool has_query;
    LONG status;
    std::vector<BYTE> data;
    DoNotDisturbProfile profile;
  } cases[] = {
      {"off", true, 0, Number(0), DoNotDisturbProfile::kOff},
      {"priority only", true, 0, Number(1), DoNotDisturbProfile::kOn},
      {"alarms only", true, 0, Number(2), DoNotDisturbProfile::kOn},
      {"a profile not seen before", true, 0, Number(3), DoNotDisturbProfile::kNotKnown},
      {"eight bytes", true, 0, {1, 0, 0, 0, 0, 0, 0, 0}, DoNotDisturbProfile::kNotKnown},
      {"more than the buffer holds", true, 0, std::vector<BYTE>(64, 1),
       DoNotDisturbProfile::kNotKnown},
      {"a failed read", true, kStatusNotFound, Number(1), DoNotDisturbProfile::kNotKnown},
      {"no such function", false, 0, Number(1), DoNotDisturbProfile::kNotKnown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_ntdll = Ntdll{.has_query = c.has_query, .status = c.status, .data = c.data};
    DoNotDisturbWatch watch(NewsWindow());
    EXPECT_EQ(watch.Profile(), c.profile);
    EXPECT_EQ(watch.On(), c.profile == DoNotDisturbProfile::kOn);
    EXPECT_EQ(watch.FollowsProfile(), c.has_query) << "followed wherever it can be read";
  }
}

// The news comes on ntdll's thread and changes nothing there: the window's thread takes
// it. The subscription begins after what was read and ends with the watch.
TEST_F(DoNotDisturbTest, ProfileNewsFromAnotherThreadIsTakenOnTheWindowsThread) {
  g_ntdll.data = Number(0);
  {
    DoNotDisturbWatch watch(NewsWindow());
    ASSERT_TRUE(watch.FollowsProfile());
    EXPECT_EQ(g_ntdll.subscribed_after, g_ntdll.stamp) << "the next change, not the last";
    EXPECT_EQ(g_ntdll.context, NewsWindow());
    EXPECT_FALSE(watch.On());

    const struct {
      const char* what;
      std::vector<BYTE> data;
      bool on;
    } news[] = {
        {"alarms only", Number(2), true},
        {"off", Number(0), false},
        {"priority only", Number(1), true},
        {"a profile not seen before", Number(3), false},
        {"priority only again", Number(1), true},
        {"eight bytes", {1, 0, 0, 0, 0, 0, 0, 0}, false},
        {"no data", {}, false},
    };
    for (const auto& n : news) {
      SCOPED_TRACE(n.what);
      const bool before = watch.On();
      PublishFromAnotherThread(n.data);
      EXPECT_EQ(watch.On(), before) << "not before the window's thread takes it";
      EXPECT_EQ(TakeNews(watch), 1);
      EXPECT_EQ(watch.On(), n.on);
    }
  }
  EXPECT_EQ(g_ntdll.unsubscribed, std::vector<void*>{kSubscription});
}

// Without the subscription's functions the profile is read once and kept.
TEST_F(DoNotDisturbTest, AProfileThatCannotBeFollowedIsReadOnce) {
  g_ntdll.has_subscribe = false;
  g_ntdll.data = Number(1);
  {
    DoNotDisturbWatch watch(NewsWindow());
    EXPECT_TRUE(watch.On());
    EXPECT_FALSE(watch.FollowsProfile());
  }
  EXPECT_TRUE(g_ntdll.unsubscribed.empty());
}

// A focus session counts where the type exists and says it is supported; anything else
// is no session. The program asks for the documented class by name.
TEST_F(DoNotDisturbTest, FocusSessionsCountOnlyWhereSupported) {
  const struct {
    const char* what;
    bool has_factory;
    HRESULT factory_result;
    bool supported;
    bool active;
    bool followed;
  } cases[] = {
      {"no WinRT activation", false, S_OK, true, true, false},
      {"no such type", true, REGDB_E_CLASSNOTREG, true, true, false},
      {"not supported", true, S_OK, false, true, false},
      {"supported, no session", true, S_OK, true, false, true},
      {"supported, a session on", true, S_OK, true, true, true},
  };
  g_ntdll.has_query = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_focus = FocusShell{.has_factory = c.has_factory,
                         .factory_result = c.factory_result,
                         .supported = c.supported,
                         .active = c.active};
    {
      DoNotDisturbWatch watch(NewsWindow());
      EXPECT_EQ(watch.FollowsFocusSessions(), c.followed);
      EXPECT_EQ(watch.FocusSessionActive(), c.followed && c.active);
      EXPECT_EQ(watch.On(), c.followed && c.active);
      if (c.has_factory) EXPECT_EQ(g_focus.asked_class, L"Windows.UI.Shell.FocusSessionManager");
    }
    EXPECT_EQ(g_focus.live_objects, 0) << "nothing of the shell's kept";
    EXPECT_EQ(g_focus.handler, nullptr) << "the handler removed";
  }
}

// The shell tells of a session's start and end on a thread of its own; the window's
// thread reads the state anew. The handler is removed by its token at the end.
TEST_F(DoNotDisturbTest, FocusSessionNewsFromAnotherThreadIsTakenOnTheWindowsThread) {
  g_ntdll.has_query = false;
  g_focus.has_factory = true;
  {
    DoNotDisturbWatch watch(NewsWindow());
    ASSERT_NE(g_focus.handler, nullptr);
    EXPECT_FALSE(watch.On());
    for (bool active : {true, false, true}) {
      SCOPED_TRACE(active);
      g_focus.active = active;
      std::thread shell([] {
        static_cast<win::IFocusActiveChangedHandler*>(g_focus.handler)->Invoke(nullptr, nullptr);
      });
      shell.join();
      EXPECT_EQ(watch.On(), !active) << "not before the window's thread takes it";
      EXPECT_EQ(TakeNews(watch), 1);
      EXPECT_EQ(watch.On(), active);
    }
  }
  EXPECT_EQ(g_focus.removed, std::vector<INT64>{kFocusToken});
  EXPECT_EQ(g_focus.live_objects, 0);
}

std::string LogText(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The log's last line of what holds the reminders back.
std::string LastHoldBack(const std::wstring& path) {
  const std::string text = LogText(path);
  const std::size_t at = text.rfind("reminders");
  return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

// In the running program the news wakes the watch at once: the user's state and the log
// of what holds the reminders back follow, and the When page's box turns it off.
TEST_F(DoNotDisturbTest, TheRunningProgramFollowsTheNewsAndTheWhenPagesChoice) {
  test::ClearStoredSettings();
  test::StoreNumber(kShowSplashValue, 0);
  wchar_t scratch[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, scratch);
  const std::wstring folder = std::wstring(scratch) + L"\\do-not-disturb-log";
  CreateDirectoryW(folder.c_str(), nullptr);
  win::LogFile log(folder);
  DeleteFileW(log.Path().c_str());
  win::SetProgramLog(&log);
  {
    g_ntdll.data = Number(0);
    LuvekApp app(LuvekApp::StartScreens::kSkipped);
    test::PumpMessages(200);
    ASSERT_NE(g_ntdll.callback, nullptr);
    EXPECT_FALSE(app.CurrentInputs().do_not_disturb);
    EXPECT_NE(LogText(log.Path()).find("do not disturb: Windows' profile is followed"),
              std::string::npos);

    PublishFromAnotherThread(Number(2));
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return app.CurrentInputs().do_not_disturb; }, 500));
    EXPECT_NE(LastHoldBack(log.Path()).find("Do Not Disturb"), std::string::npos)
        << "logged at once: " << LogText(log.Path());

    // Unticked on the When page, reported as the box reports a click.
    app.Window().Show(app.CurrentSettings(), 0);
    HWND box = nullptr;
    EnumChildWindows(
        app.Window().Handle(),
        [](HWND child, LPARAM found) {
          if (GetDlgCtrlID(child) != kDoNotDisturbEnabled) return TRUE;
          *reinterpret_cast<HWND*>(found) = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&box));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED) << "on at first";
    SendMessageW(box, BM_CLICK, 0, 0);
    test::PumpMessages(100);
    EXPECT_FALSE(app.CurrentSettings().behaviour.do_not_disturb_enabled);
    EXPECT_FALSE(app.CurrentInputs().do_not_disturb) << "the choice is off";
    EXPECT_EQ(LastHoldBack(log.Path()).find("Do Not Disturb"), std::string::npos)
        << LogText(log.Path());
    SendMessageW(box, BM_CLICK, 0, 0);
    test::PumpMessages(100);
    EXPECT_TRUE(app.CurrentInputs().do_not_disturb) << "on again";

    PublishFromAnotherThread(Number(0));
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return !app.CurrentInputs().do_not_disturb; }, 500));
  }
  EXPECT_EQ(g_ntdll.unsubscribed, std::vector<void*>{kSubscription});
  win::SetProgramLog(nullptr);
  test::ClearStoredSettings();
}

}  // namespace
}  // namespace luvek

// What a screen reader learns of Luvek: the reminder on the screen is an alert named by
// its text, read from another process through MSAA as a screen reader reads it; and a
// showing that comes on the screen is announced through UI Automation's notification
// and the system's alert event. Wine's UI Automation is partial, so the program's
// lookups of it by name (GetProcAddress) are answered by the test, as are its alert
// events (NotifyWinEvent).
#include <windows.h>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <memory>
#include <string>
#include <vector>

#include "app/luvek_app.h"
#include "overlay/overlay_win.h"
#include "settings/settings_store_win.h"
#include "support/fast_clock.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "ui/behaviour_page.h"
#include "ui/settings_window.h"
#include "win/application.h"
#include "win/com.h"

extern "C" decltype(&GetProcAddress) __imp_GetProcAddress;
extern "C" decltype(&NotifyWinEvent) __imp_NotifyWinEvent;

namespace luvek::test {
namespace {

using test::Accessible;
using test::ReadAccessible;

// The object identifier with which UI Automation asks a window for its provider.
constexpr LONG kUiaRootObjectId = -25;

class ScreenReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearStoredSettings();
    StoreNumber(kShowSplashValue, 0);
  }
  void TearDown() override { ClearStoredSettings(); }
};

TEST_F(ScreenReaderTest, TheReminderIsAnAlertNamedByItsTextAndThePreviewByItsTheme) {
  RunningLuvek luvek;
  Start(luvek);
  ASSERT_TRUE(luvek.overlay);
  const Accessible reminder = ReadAccessible(luvek.overlay);
  EXPECT_EQ(reminder.name, L"Sit up straight & breathe");
  EXPECT_EQ(reminder.role, ROLE_SYSTEM_ALERT);
  const Accessible preview = ReadAccessible(FindControl(luvek.settings, kPreview));
  EXPECT_EQ(preview.name, L"Default");
  EXPECT_EQ(preview.role, ROLE_SYSTEM_GRAPHIC);
}

std::vector<std::wstring> g_notified;
std::vector<HWND> g_alerts;
IRawElementProviderSimple* g_returned_provider = nullptr;
decltype(&GetProcAddress) g_real_lookup = nullptr;

HRESULT WINAPI RecordNotification(IRawElementProviderSimple*, int, int, BSTR text, BSTR) {
  g_notified.push_back(text ? text : L"");
  return S_OK;
}

LRESULT WINAPI KeepProvider(HWND, WPARAM, LPARAM, IRawElementProviderSimple* provider) {
  if (!provider) return 0;  // the window says it goes
  if (g_returned_provider) g_returned_provider->Release();
  g_returned_provider = provider;
  provider->AddRef();
  return 1;
}

FARPROC WINAPI LookUp(HMODULE module, LPCSTR name) {
  if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0) {
    if (std::string(name) == "UiaRaiseNotificationEvent")
      return reinterpret_cast<FARPROC>(&RecordNotification);
    if (std::string(name) == "UiaReturnRawElementProvider")
      return reinterpret_cast<FARPROC>(&KeepProvider);
  }
  return g_real_lookup(module, name);
}

void WINAPI RecordAlert(DWORD event, HWND window, LONG, LONG) {
  if (event == EVENT_SYSTEM_ALERT) g_alerts.push_back(window);
}

// A minute runs in seven and a half seconds: the showing at one minute is read out,
// and one asked for; none while the choice is off.
TEST_F(ScreenReaderTest, AShowingThatComesOnTheScreenIsReadOut) {
  StoreText(kScheduleValue, L"every;1;5");
  StoreNumber(kScreenReaderValue, 1);
  g_notified.clear();
  g_alerts.clear();
  ImportOverride<decltype(&GetProcAddress)> lookup(__imp_GetProcAddress, &LookUp);
  g_real_lookup = lookup.Real();
  ImportOverride<decltype(&NotifyWinEvent)> events(__imp_NotifyWinEvent, &RecordAlert);
  FastClock clock(8);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  const double start = clock.ElapsedMs();
  PumpMessagesUntil([&] { return clock.ElapsedMs() - start > 62000; }, 10000);
  ASSERT_EQ(g_notified, std::vector<std::wstring>{L"Sit up straight & breathe"})
      << "not at the start";
  HWND overlay = app.GetOverlay()->Window().Handle();
  EXPECT_EQ(g_alerts, std::vector<HWND>{overlay});

  // UI Automation asks the overlay for its element: an alert with the text.
  SendMessageW(overlay, WM_GETOBJECT, 0, static_cast<LPARAM>(kUiaRootObjectId));
  ASSERT_TRUE(g_returned_provider);
  VARIANT value{};
  g_returned_provider->GetPropertyValue(UIA_NamePropertyId, &value);
  EXPECT_EQ(std::wstring(value.bstrVal), L"Sit up straight & breathe");
  VariantClear(&value);
  g_returned_provider->GetPropertyValue(UIA_AriaRolePropertyId, &value);
  EXPECT_EQ(std::wstring(value.bstrVal), L"alert");
  VariantClear(&value);
  g_returned_provider->Release();
  g_returned_provider = nullptr;

  PumpMessagesUntil([&] { return clock.ElapsedMs() - start > 70000; },
                    5000);  // off the screen again
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuShowReminderNow, 0);
  PumpMessages(300);
  EXPECT_EQ(g_notified.size(), 2u) << "a showing asked for is read out too";
  SendMessageW(app.Window().Control(kScreenReaders), BM_CLICK, 0, 0);  // off
  PumpMessagesUntil([&] { return clock.ElapsedMs() - start > 122000; }, 10000);
  EXPECT_EQ(g_notified.size(), 2u) << "the choice is off";
}

// UI Automation's clients as Windows keeps them: each provider handed over is held until
// UiaDisconnectProvider lets go of it. What a window says as it goes is recorded.
struct UiAutomationClients {
  std::vector<IRawElementProviderSimple*> held;  // one reference each
  std::vector<HWND> told_gone;  // UiaReturnRawElementProvider(window, 0, 0, nullptr)
  std::vector<IRawElementProviderSimple*> disconnected;
};
UiAutomationClients g_clients;

LRESULT WINAPI HoldProvider(HWND window, WPARAM wparam, LPARAM lparam,
                            IRawElementProviderSimple* provider) {
  if (!provider) {
    if (wparam == 0 && lparam == 0) g_clients.told_gone.push_back(window);
    return 0;
  }
  provider->AddRef();
  g_clients.held.push_back(provider);
  return 1;
}

HRESULT WINAPI LetGoOfProvider(IRawElementProviderSimple* provider) {
  g_clients.disconnected.push_back(provider);
  std::erase_if(g_clients.held, [provider](IRawElementProviderSimple* held) {
    if (held == provider) held->Release();
    return held == provider;
  });
  return S_OK;
}

FARPROC WINAPI LookUpHoldingProviders(HMODULE module, LPCSTR name) {
  if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0) {
    if (std::string(name) == "UiaReturnRawElementProvider") {
      return reinterpret_cast<FARPROC>(&HoldProvider);
    }
    if (std::string(name) == "UiaDisconnectProvider") {
      return reinterpret_cast<FARPROC>(&LetGoOfProvider);
    }
  }
  return g_real_lookup(module, name);
}

// An overlay made anew, again and again (its object replaced, or its window destroyed
// with its owner and made again), leaves no provider with UI Automation: the window
// says it goes, the provider is disconnected, and nothing holds it any more. Two clients
// ask for each window. Wine's UI Automation is partial, so the test answers for it.
TEST_F(ScreenReaderTest, AnOverlayMadeAnewLeavesNothingWithUiAutomation) {
  ImportOverride<decltype(&GetProcAddress)> lookup(__imp_GetProcAddress, &LookUpHoldingProviders);
  g_real_lookup = lookup.Real();
  enum class Going { kItsObject, kItsWindow };
  for (const Going going : {Going::kItsObject, Going::kItsWindow}) {
    auto overlay = std::make_unique<OverlayWindow>();
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(testing::Message() << (going == Going::kItsObject ? "object" : "window")
                                      << " gone, round " << round);
      g_clients = {};
      if (!overlay) overlay = std::make_unique<OverlayWindow>();
      overlay->SetSpokenText(L"Drink water");
      HWND window = overlay->Handle();
      for (int client = 0; client < 2; ++client) {
        SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(kUiaRootObjectId));
      }
      ASSERT_EQ(g_clients.held.size(), 2u);
      IRawElementProviderSimple* provider = g_clients.held.front();
      provider->AddRef();  // the test's own, to see who else holds it

      if (going == Going::kItsObject) {
        overlay.reset();
      } else {
        DestroyWindow(window);
      }
      EXPECT_EQ(g_clients.told_gone, std::vector<HWND>{window});
      EXPECT_EQ(g_clients.disconnected, std::vector<IRawElementProviderSimple*>{provider});
      EXPECT_TRUE(g_clients.held.empty());
      EXPECT_EQ(provider->Release(), 0u) << "the provider is still held";
      for (IRawElementProviderSimple* held : g_clients.held) held->Release();
    }
  }
}

}  // namespace
}  // namespace luvek::test

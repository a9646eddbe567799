#include "reminding/do_not_disturb_win.h"

#include <array>
#include <cwchar>
#include <span>
#include <utility>

#include "win/system_function.h"

namespace luvek {
namespace {

constexpr bool Succeeded(LONG status) { return status >= 0; }  // NT_SUCCESS

// On ntdll's worker thread: only the window handle is used, so a watch that has gone
// leaves nothing behind to touch.
LONG NTAPI OnProfileChanged(win::PublishedStateName, win::PublishedStateStamp, GUID*, void* context,
                            const void* buffer, ULONG size) {
  const DoNotDisturbProfile profile = ProfileFromPublishedState(
      buffer != nullptr, std::span(static_cast<const std::byte*>(buffer), buffer ? size : 0));
  PostMessageW(static_cast<HWND>(context), kDoNotDisturbNews, ProfileToMessageNumber(profile),
               kProfileNews);
  return 0;
}

// What IsFocusActiveChanged calls, on any thread: the window reads the state itself.
class FocusActiveChanged final
    : public win::ComObject<FocusActiveChanged, win::IFocusActiveChangedHandler> {
 public:
  explicit FocusActiveChanged(HWND window) : window_(window) {}
  static bool Answers(REFIID iid) {
    return iid == IID_IUnknown || iid == IID_IAgileObject ||
           iid == __uuidof(win::IFocusActiveChangedHandler);
  }
  HRESULT STDMETHODCALLTYPE Invoke(win::IFocusSessionManager*, IInspectable*) override {
    PostMessageW(window_, kDoNotDisturbNews, 0, kFocusSessionNews);
    return S_OK;
  }

 private:
  friend class win::ComObject<FocusActiveChanged, win::IFocusActiveChangedHandler>;
  ~FocusActiveChanged() = default;
  HWND window_;
};

}  // namespace

DoNotDisturbWatch::DoNotDisturbWatch(HWND window) : window_(window) {
  FollowProfile();
  FollowFocusSessions();
}

DoNotDisturbWatch::~DoNotDisturbWatch() {
  if (subscription_) unsubscribe_(std::exchange(subscription_, nullptr));
  if (focus_manager_) focus_manager_->remove_IsFocusActiveChanged(focus_token_);
  focus_manager_.Reset();
}

// Read once now, then followed from the stamp read: the first news is the next change.
void DoNotDisturbWatch::FollowProfile() {
  const auto query = win::LoadedSystemFunction<win::QueryPublishedStateFunction>(
      L"ntdll.dll", win::kQueryPublishedStateName);
  const auto subscribe = win::LoadedSystemFunction<win::SubscribeToPublishedStateFunction>(
      L"ntdll.dll", win::kSubscribeToPublishedStateName);
  const auto unsubscribe = win::LoadedSystemFunction<win::UnsubscribeFromPublishedStateFunction>(
      L"ntdll.dll", win::kUnsubscribeFromPublishedStateName);
  if (!query) return;
  // Room for more than the profile's four bytes, so that a longer form is seen as such.
  alignas(8) std::array<std::byte, 16> buffer{};
  ULONG size = buffer.size();
  win::PublishedStateStamp stamp = 0;
  const win::PublishedStateName name = win::kQuietHoursProfileState;
  const bool read = Succeeded(query(&name, nullptr, nullptr, &stamp, buffer.data(), &size)) &&
                    size <= buffer.size();
  profile_ = ProfileFromPublishedState(read, std::span(buffer.data(), read ? size : 0));
  if (!subscribe || !unsubscribe) return;
  void* subscription = nullptr;
  if (Succeeded(subscribe(&subscription, name, stamp, &OnProfileChanged, window_, nullptr, 0, 0))) {
    subscription_ = subscription;
    unsubscribe_ = unsubscribe;
  }
}

// Where the type is missing, not supported or any step fails, no session is followed.
void DoNotDisturbWatch::FollowFocusSessions() {
  combase_.Reset(LoadLibraryExW(L"combase.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  const auto factory_of =
      win::FunctionIn<win::GetActivationFactoryFunction>(combase_.Get(), "RoGetActivationFactory");
  const auto reference = win::FunctionIn<win::CreateStringReferenceFunction>(
      combase_.Get(), "WindowsCreateStringReference");
  HSTRING_HEADER header{};
  HSTRING name = nullptr;
  win::ComPtr<win::IFocusSessionManagerStatics> statics;
  boolean supported = false;
  win::ComPtr<win::IFocusSessionManager> manager;
  const bool found =
      factory_of && reference &&
      SUCCEEDED(reference(win::kFocusSessionManagerClass,
                          static_cast<UINT32>(std::wcslen(win::kFocusSessionManagerClass)), &header,
                          &name)) &&
      SUCCEEDED(factory_of(name, __uuidof(win::IFocusSessionManagerStatics),
                           reinterpret_cast<void**>(statics.Put()))) &&
      statics && SUCCEEDED(statics->get_IsSupported(&supported)) && supported &&
      SUCCEEDED(statics->GetDefault(manager.Put())) && manager;
  if (found) {
    auto* handler = new FocusActiveChanged(window_);
    if (SUCCEEDED(manager->add_IsFocusActiveChanged(handler, &focus_token_)))
      focus_manager_ = std::move(manager);
    handler->Release();
  }
  if (!focus_manager_) {
    manager.Reset();
    statics.Reset();
    combase_.Reset();
    return;
  }
  focus_active_ = FocusActiveNow();
}

bool DoNotDisturbWatch::FocusActiveNow() const {
  boolean active = false;
  return focus_manager_ && SUCCEEDED(focus_manager_->get_IsFocusActive(&active)) && active;
}

bool DoNotDisturbWatch::TakeNews(WPARAM wparam, LPARAM lparam) {
  const bool was_on = On();
  if (lparam == kFocusSessionNews) {
    focus_active_ = FocusActiveNow();
  } else if (lparam == kProfileNews) {
    profile_ = ProfileFromMessageNumber(wparam);
  }
  return On() != was_on;
}

}  // namespace luvek

#include "win/alert_element.h"

#include <oleacc.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include "win/accessible.h"
#include "win/system_function.h"

namespace luvek::win {
namespace {

// Values of UI Automation that older headers lack.
constexpr long kCustomControlType = 50025;
constexpr long kAssertiveLiveSetting = 2;
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationImportantMostRecent = 1;
// The object identifier of WM_GETOBJECT with which UI Automation asks for a provider.
constexpr LONG kUiaRootObjectId = -25;
constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);

using ReturnRawElementProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
using DisconnectProvider = HRESULT(WINAPI*)(IRawElementProviderSimple*);

template <typename Function>
Function UiaFunction(const char* name) {
  HMODULE core = GetModuleHandleW(L"uiautomationcore.dll");
  if (!core) core = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return FunctionIn<Function>(core, name);
}

VARIANT TextValue(const std::wstring& text) {
  VARIANT value{};
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(text.c_str());
  return value;
}

VARIANT Number(long number) {
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = number;
  return value;
}

VARIANT Flag(bool flag) {
  VARIANT value{};
  value.vt = VT_BOOL;
  value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  return value;
}

}  // namespace

class AlertElement::Provider final : public ComObject<Provider, IRawElementProviderSimple> {
 public:
  explicit Provider(HWND window) : window_(window) {}

  static bool Answers(REFIID iid) {
    return iid == IID_IUnknown || iid == __uuidof(IRawElementProviderSimple);
  }

  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                            ProviderOptions_UseComThreading);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
    *pattern = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
    VariantInit(value);
    switch (property) {
      case UIA_NamePropertyId:
        *value = TextValue(name);
        break;
      case UIA_ControlTypePropertyId:
        *value = Number(kCustomControlType);
        break;
      case UIA_LocalizedControlTypePropertyId:
      case UIA_AriaRolePropertyId:
        *value = TextValue(L"alert");
        break;
      case UIA_LiveSettingPropertyId:
        *value = Number(kAssertiveLiveSetting);
        break;
      case UIA_IsControlElementPropertyId:
      case UIA_IsContentElementPropertyId:
        *value = Flag(true);
        break;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
    *host = nullptr;
    if (!window_) return kElementNotAvailable;
    const auto from_hwnd = UiaFunction<HostProviderFromHwnd>("UiaHostProviderFromHwnd");
    return from_hwnd ? from_hwnd(window_, host) : S_OK;
  }

  // The window went: the screen reader's reference outlives it.
  void Forget() { window_ = nullptr; }

  std::wstring name;

 private:
  friend class ComObject<Provider, IRawElementProviderSimple>;
  ~Provider() = default;

  HWND window_;
};

AlertElement::AlertElement(HWND window) : window_(window), provider_(new Provider(window)) {}

AlertElement::~AlertElement() {
  if (given_to_ui_automation_) DisconnectFromUiAutomation();
  provider_->Forget();
  provider_->Release();
}

void AlertElement::DisconnectFromUiAutomation() {
  if (const auto give = UiaFunction<ReturnRawElementProvider>("UiaReturnRawElementProvider")) {
    give(window_, 0, 0, nullptr);
  }
  if (const auto disconnect = UiaFunction<DisconnectProvider>("UiaDisconnectProvider")) {
    disconnect(provider_);
  }
}

void AlertElement::SetName(const std::wstring& name) {
  provider_->name = name;
  SetAccessibleName(window_, name, ROLE_SYSTEM_ALERT);
}

const std::wstring& AlertElement::Name() const { return provider_->name; }

bool AlertElement::AnswerGetObject(WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (static_cast<LONG>(lparam) != kUiaRootObjectId) return false;
  const auto give = UiaFunction<ReturnRawElementProvider>("UiaReturnRawElementProvider");
  if (!give) return false;
  given_to_ui_automation_ = true;
  result = give(window_, wparam, lparam, provider_);
  return true;
}

void AlertElement::Announce() {
  if (const auto raise = UiaFunction<RaiseNotificationEvent>("UiaRaiseNotificationEvent")) {
    given_to_ui_automation_ = true;
    BSTR text = SysAllocString(provider_->name.c_str());
    BSTR activity = SysAllocString(L"Luvek.Reminder");
    raise(provider_, kNotificationKindOther, kNotificationImportantMostRecent, text, activity);
    SysFreeString(activity);
    SysFreeString(text);
  }
  NotifyWinEvent(EVENT_SYSTEM_ALERT, window_, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace luvek::win

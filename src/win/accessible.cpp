#include "win/accessible.h"

#include <commctrl.h>
#include <oleacc.h>

#include <memory>

#include "win/com.h"

namespace luvek::win {
namespace {

struct AccessibleFacts {
  std::wstring name;
  LONG role = 0;
};

constexpr UINT_PTR kSubclassId = 0x4C76;  // "Lv"
constexpr wchar_t kFactsProperty[] = L"LuvekAccessibleFacts";

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The standard client object with the name, and the role, answered from the facts.
class NamedAccessible final : public ComObject<NamedAccessible, IAccessible> {
 public:
  NamedAccessible(ComPtr<IAccessible> inner, AccessibleFacts facts)
      : inner_(std::move(inner)), facts_(std::move(facts)) {}

  static bool Answers(REFIID iid) {
    return iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child)) return inner_->get_accName(child, name);
    *name = SysAllocString(facts_.name.c_str());
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child) || facts_.role == 0) return inner_->get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = facts_.role;
    return S_OK;
  }

  // The rest is the standard object's.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return inner_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return inner_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return inner_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong) override {
    return inner_->Invoke(id, iid, locale, flags, params, result, exception, wrong);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return inner_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return inner_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return inner_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return inner_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return inner_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return inner_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return inner_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return inner_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return inner_->get_accKeyboardShortcut(child, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return inner_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return inner_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return inner_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return inner_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return inner_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return inner_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return inner_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return inner_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return inner_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return inner_->put_accValue(child, value);
  }

 private:
  friend class ComObject<NamedAccessible, IAccessible>;
  ~NamedAccessible() = default;

  ComPtr<IAccessible> inner_;
  AccessibleFacts facts_;
};

LRESULT CALLBACK AnswerWithFacts(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                 DWORD_PTR data) {
  auto* facts = reinterpret_cast<AccessibleFacts*>(data);
  if (message == WM_GETOBJECT && static_cast<LONG>(lparam) == OBJID_CLIENT) {
    ComPtr<IAccessible> standard;
    if (SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                            reinterpret_cast<void**>(standard.Put())))) {
      auto* named = new NamedAccessible(std::move(standard), *facts);
      const LRESULT result = LresultFromObject(IID_IAccessible, wparam, named);
      named->Release();
      return result;
    }
  }
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, &AnswerWithFacts, kSubclassId);
    RemovePropW(window, kFactsProperty);
    delete facts;
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace

// A window already answered for keeps its subclass, found by a property of the window,
// and takes the new facts.
void SetAccessibleName(HWND window, const std::wstring& name, LONG role) {
  if (auto* known = static_cast<AccessibleFacts*>(GetPropW(window, kFactsProperty))) {
    *known = {name, role};
    return;
  }
  auto facts = std::make_unique<AccessibleFacts>(AccessibleFacts{name, role});
  if (!SetWindowSubclass(window, &AnswerWithFacts, kSubclassId,
                         reinterpret_cast<DWORD_PTR>(facts.get())))
    return;
  SetPropW(window, kFactsProperty, facts.get());
  facts.release();
}

}  // namespace luvek::win

#pragma once

// Windows 11's focus sessions (Windows.UI.Shell.FocusSessionManager, Windows 11
// 10.0.23504 and later), as the SDK's windows.ui.shell.h declares them; mingw-w64's
// headers lack them. The program reaches them through combase's functions, looked up by
// name: Wine and older Windows have neither the functions' answer nor the type.
#include <windows.h>
#include <eventtoken.h>
#include <hstring.h>
#include <inspectable.h>

namespace luvek::win {

inline constexpr wchar_t kFocusSessionManagerClass[] = L"Windows.UI.Shell.FocusSessionManager";

// Declared in full for the table's layout; the program calls only IsFocusActive and
// the event's two.
struct IFocusSessionManager : public IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_IsFocusActive(boolean* active) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSession(HSTRING id, IInspectable** session) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryStartFocusSession(IInspectable** session) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryStartFocusSessionWithEndTime(INT64 end_time,
                                                                    IInspectable** session) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeactivateFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE add_IsFocusActiveChanged(IUnknown* handler,
                                                             EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_IsFocusActiveChanged(EventRegistrationToken token) = 0;
};

struct IFocusSessionManagerStatics : public IInspectable {
  virtual HRESULT STDMETHODCALLTYPE GetDefault(IFocusSessionManager** manager) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsSupported(boolean* supported) = 0;
};

// TypedEventHandler<FocusSessionManager, Object>: what IsFocusActiveChanged calls.
struct IFocusActiveChangedHandler : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IFocusSessionManager* sender, IInspectable* args) = 0;
};

// RoGetActivationFactory and WindowsCreateStringReference, of combase.dll.
using GetActivationFactoryFunction = HRESULT(WINAPI*)(HSTRING class_id, REFIID iid, void** factory);
using CreateStringReferenceFunction = HRESULT(WINAPI*)(const wchar_t* text, UINT32 length,
                                                       HSTRING_HEADER* header, HSTRING* string);

}  // namespace luvek::win

__CRT_UUID_DECL(luvek::win::IFocusSessionManager, 0xe7ffbaa9, 0xd8be, 0x5dbf, 0xba, 0xc6, 0x49,
                0x36, 0x48, 0x42, 0xe3, 0x7e)
__CRT_UUID_DECL(luvek::win::IFocusSessionManagerStatics, 0x834df764, 0xcb9a, 0x5d0a, 0xaa, 0x9f,
                0x73, 0xdf, 0x4f, 0x24, 0x93, 0x95)
// A parameterised interface's id is derived from its signature, as WinRT defines it.
__CRT_UUID_DECL(luvek::win::IFocusActiveChangedHandler, 0x88ebdc98, 0x220d, 0x59cd, 0x9c, 0xef,
                0xa3, 0x4a, 0x27, 0xc3, 0x6f, 0x98)

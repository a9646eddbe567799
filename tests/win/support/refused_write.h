#pragma once

#include <windows.h>

#include <cwchar>
#include <utility>

// The slot of the program's import table through which every call to RegSetValueExW
// goes, ours included (the registry code is linked into the test executable).
extern "C" decltype(&RegSetValueExW) __imp_RegSetValueExW;

namespace luvek::test {

// While it is replaced, RegSetValueExW refuses to write one value name, as Windows
// does when another program deletes the key in the middle of a save.
class RefusedWrite {
 public:
  explicit RefusedWrite(const wchar_t* name) {
    refused_ = name;
    real_ = Swap(&Refuse);
  }
  ~RefusedWrite() { Swap(real_); }

 private:
  static LSTATUS WINAPI Refuse(HKEY key, const wchar_t* name, DWORD reserved, DWORD type,
                               const BYTE* data, DWORD size) {
    if (name && std::wcscmp(name, refused_) == 0) return ERROR_KEY_DELETED;
    return real_(key, name, reserved, type, data, size);
  }
  static decltype(&RegSetValueExW) Swap(decltype(&RegSetValueExW) function) {
    DWORD protection = 0;
    VirtualProtect(&__imp_RegSetValueExW, sizeof(function), PAGE_READWRITE, &protection);
    const auto previous = std::exchange(__imp_RegSetValueExW, function);
    VirtualProtect(&__imp_RegSetValueExW, sizeof(function), protection, &protection);
    return previous;
  }
  static inline const wchar_t* refused_ = nullptr;
  static inline decltype(&RegSetValueExW) real_ = nullptr;
};

}  // namespace luvek::test

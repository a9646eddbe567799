#pragma once

#include <windows.h>

namespace luvek::win {

// A function of a system DLL that the process has loaded already (user32, kernel32,
// ntdll), looked up by name: for the functions of newer Windows, and for those a test
// answers through GetProcAddress's slot. Null where the DLL or the function is missing,
// and the caller does without.
template <typename Function>
Function LoadedSystemFunction(const wchar_t* module, const char* name) {
  HMODULE loaded = GetModuleHandleW(module);
  if (!loaded) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(loaded, name)));
}

}  // namespace luvek::win

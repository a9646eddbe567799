#pragma once

#include <windows.h>

namespace luvek::win {

// A function of `module` by name, as the type it has; null where the module or the
// function is missing, and the caller does without.
template <typename Function>
Function FunctionIn(HMODULE module, const char* name) {
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A function of a system DLL that the process has loaded already (user32, kernel32,
// ntdll), looked up by name: for the functions of newer Windows, and for those a test
// answers through GetProcAddress's slot.
template <typename Function>
Function LoadedSystemFunction(const wchar_t* module, const char* name) {
  return FunctionIn<Function>(GetModuleHandleW(module), name);
}

}  // namespace luvek::win

#pragma once

#include <windows.h>

#include "support/import_override.h"

extern "C" decltype(&GetLastInputInfo) __imp_GetLastInputInfo;

namespace luvek::test {

// A test display has no user: until some test moves the pointer, Wine reports no input
// since the machine started, and the program would take the user for away. While this
// lives, the program (linked into the test) sees at most a minute without input, less
// than the shortest time away a user can choose, and the real figure below that; a test
// of being away replaces the call again for itself.
class AttentiveUser {
 public:
  AttentiveUser() { real_ = override_.Real(); }

 private:
  static BOOL WINAPI LastInput(LASTINPUTINFO* info) {
    if (!real_(info)) return FALSE;
    const DWORD now = GetTickCount();
    if (now - info->dwTime > kLongestIdleMs) info->dwTime = now - kLongestIdleMs;
    return TRUE;
  }
  static constexpr DWORD kLongestIdleMs = 60000;
  static inline decltype(&GetLastInputInfo) real_ = nullptr;
  ImportOverride<decltype(&GetLastInputInfo)> override_{__imp_GetLastInputInfo, &LastInput};
};

}  // namespace luvek::test

#pragma once

#include <windows.h>

#include <string>

namespace luvek::win {

// What a screen reader learns of `window` through MSAA (its client object) where the
// standard object does not say it well: the name, and a role when `role` is not 0
// (ROLE_SYSTEM_ALERT, ROLE_SYSTEM_GRAPHIC, ...); everything else is the standard
// object's. Set again to change it; it goes with the window.
void SetAccessibleName(HWND window, const std::wstring& name, LONG role = 0);

}  // namespace luvek::win

#pragma once

#include <windows.h>

#include "win/handles.h"

namespace luvek::win {

// A grey, half-transparent copy of `icon` at its own size, for a state that is switched
// off (the notification area's "paused"); null when it cannot be made.
IconHandle DimmedIcon(HICON icon);

}  // namespace luvek::win

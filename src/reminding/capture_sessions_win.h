#pragma once

#include <optional>
#include <vector>

#include "reminding/device_use.h"

namespace luvek {

// The audio sessions of every active capture endpoint (the microphones), from Core
// Audio; none when it has no such endpoint or cannot be asked, and the consent store
// must stand in. COM must be initialised on the calling thread.
std::optional<std::vector<CaptureSession>> MicrophoneSessions();

}  // namespace luvek

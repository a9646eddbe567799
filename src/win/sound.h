#pragma once

#include <string>

namespace luvek::win {

// Plays the WAV file at `path` without waiting for it; the system's notification sound
// when `path` is empty or the file cannot be played (gone, or no sound Windows can play).
void PlayNotificationSound(const std::wstring& path);

// Whether the file at `path` begins as a WAV sound does (a RIFF file of the WAVE form).
bool LooksLikeWaveFile(const std::wstring& path);

}  // namespace luvek::win

#include "win/sound.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstring>

#include "win/handles.h"

namespace luvek::win {

void PlayNotificationSound(const std::wstring& path) {
  if (!path.empty() && PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT))
    return;
  // The sound the user set for notifications; where Windows has none by that name, its
  // default sound.
  PlaySoundW(L"Notification.Default", nullptr, SND_ALIAS | SND_ASYNC);
}

bool LooksLikeWaveFile(const std::wstring& path) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  char header[12] = {};
  DWORD read = 0;
  if (!ReadFile(file.Get(), header, sizeof(header), &read, nullptr) || read != sizeof(header))
    return false;
  return std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
}

}  // namespace luvek::win

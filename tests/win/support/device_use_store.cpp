#include "support/device_use_store.h"

#include <algorithm>

#include "reminding/call_watch_win.h"
#include "win/handles.h"

namespace luvek::test {

std::uint64_t FileTimeNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

std::uint64_t SinceTheStart() { return FileTimeNow() - 1000 * kFileTimeUnitsPerMs; }

std::uint64_t BeforeTheStart() {
  return FileTimeNow() - (GetTickCount64() + 24 * 3600 * 1000) * kFileTimeUnitsPerMs;
}

std::wstring DeviceUseEntryName(std::wstring program_path) {
  std::replace(program_path.begin(), program_path.end(), L'\\', L'#');
  return program_path;
}

bool StoreDeviceUse(const DeviceUse& use) {
  const std::wstring path = std::wstring(kConsentStoreKey) + L"\\" + use.path;
  win::RegKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      key.Put(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  if (use.start) {
    RegSetValueExW(key.Get(), L"LastUsedTimeStart", 0, REG_QWORD,
                   reinterpret_cast<const BYTE*>(&*use.start), 8);
  }
  if (use.stop) {
    const auto size = static_cast<DWORD>(use.stop_type == REG_QWORD ? 8 : 4);
    RegSetValueExW(key.Get(), L"LastUsedTimeStop", 0, use.stop_type,
                   reinterpret_cast<const BYTE*>(&*use.stop), size);
  }
  return true;
}

}  // namespace luvek::test

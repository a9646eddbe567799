#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace luvek::test {

// Times as the consent store keeps them: FILETIME units, 100 ns since 1601.
inline constexpr std::uint64_t kFileTimeUnitsPerMs = 10000;
std::uint64_t FileTimeNow();
// A second ago, within this machine's run; and a day before the machine's start, as a
// leftover of a program that crashed then would have it.
std::uint64_t SinceTheStart();
std::uint64_t BeforeTheStart();

// A desktop program's entry is named after its full path, with '#' for each '\'.
std::wstring DeviceUseEntryName(std::wstring program_path);

// One entry below the consent store (for example L"microphone\\NonPackaged\\" plus an
// entry name), its values written as Windows writes them; an absent time is not written.
// The stop is a REG_QWORD unless `stop_type` says otherwise, as a damaged store may have it.
struct DeviceUse {
  std::wstring path;
  std::optional<std::uint64_t> start;
  std::optional<std::uint64_t> stop;
  DWORD stop_type = REG_QWORD;
};
// False when the entry's key could not be made.
bool StoreDeviceUse(const DeviceUse& use);

}  // namespace luvek::test

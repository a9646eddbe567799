#include "resource_usage.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>

namespace luvek::test {
namespace {

std::uint32_t NextGdiSlot() {
  HBITMAP probe = CreateBitmap(1, 1, 1, 32, nullptr);
  const auto slot = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(probe) & 0xFFFF);
  DeleteObject(probe);
  return slot;
}

std::uint32_t NextUserSlot() {
  HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               nullptr);
  const auto slot = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(probe) & 0xFFFF);
  DestroyWindow(probe);
  return slot;
}

// Committed private memory, summed region by region: what PrivateUsage reports on
// Windows, for systems that leave PrivateUsage at zero.
std::uint64_t CommittedPrivateKib() {
  std::uint64_t bytes = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (auto* address = static_cast<const char*>(nullptr);
       VirtualQuery(address, &region, sizeof(region)) == sizeof(region);
       address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += region.RegionSize;
  }
  return bytes / 1024;
}

}  // namespace

ResourceUsage CurrentResourceUsage() {
  ResourceUsage usage;
  usage.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  usage.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  usage.counted = usage.gdi != 0 || usage.user != 0;
  if (!usage.counted) {
    usage.gdi = NextGdiSlot();
    usage.user = NextUserSlot();
  }
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof(memory);
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                       sizeof(memory));
  usage.private_kib = memory.PrivateUsage / 1024;
  if (usage.private_kib == 0) usage.private_kib = CommittedPrivateKib();
  return usage;
}

std::string Describe(const ResourceUsage& usage) {
  char text[160];
  std::snprintf(text, sizeof(text), "%s GDI %u, USER %u, private memory %llu KiB",
                usage.counted ? "objects:" : "next free slots:", usage.gdi, usage.user,
                static_cast<unsigned long long>(usage.private_kib));
  return text;
}

}  // namespace luvek::test

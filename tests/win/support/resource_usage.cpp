#include "resource_usage.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace luvek::test {
namespace {

// Wine takes a new GDI handle from the freed slots first, last-freed-first, and only
// then from the never-used slots above them, in order. So among more new objects than
// there are freed slots, the highest slot is the handles in use plus the objects made,
// less one: a count of the objects in use that no order of freeing can move. (The next
// free slot alone moves with the order in which the last objects were freed.)
constexpr int kGdiProbes = 2048;

std::uint32_t GdiSlotsInUse() {
  std::vector<HBITMAP> probes;
  probes.reserve(kGdiProbes);
  std::uint32_t highest = 0;
  for (int i = 0; i < kGdiProbes; ++i) {
    HBITMAP probe = CreateBitmap(1, 1, 1, 32, nullptr);
    if (!probe) break;
    probes.push_back(probe);
    highest = std::max(
        highest, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(probe) & 0xFFFF));
  }
  for (HBITMAP probe : probes) DeleteObject(probe);
  return highest + 1 - static_cast<std::uint32_t>(probes.size());
}

std::uint32_t NextUserSlot() {
  HWND probe =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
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
    usage.gdi = GdiSlotsInUse();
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
  const char* format = usage.counted
                           ? "objects: GDI %u, USER %u, private memory %llu KiB"
                           : "GDI slots in use %u, next USER slot %u, private memory %llu KiB";
  std::snprintf(text, sizeof(text), format, usage.gdi, usage.user,
                static_cast<unsigned long long>(usage.private_kib));
  return text;
}

}  // namespace luvek::test

#pragma once

#include <cstdint>
#include <string>

namespace luvek::test {

// What a process holds, to show that repeated work leaves it where it was.
struct ResourceUsage {
  // GDI and USER objects. Windows counts them (GetGuiResources); Wine's
  // GetGuiResources is a stub, so there `gdi` counts the GDI handle slots in use, and
  // `user` is the slot that the next new window would take: slots are reused
  // last-freed-first, so it stays put when every window made is destroyed again, and
  // climbs with each one leaked.
  std::uint32_t gdi = 0;
  std::uint32_t user = 0;
  bool counted = false;  // true: real counts; false: slot figures
  // Committed private memory in KiB.
  std::uint64_t private_kib = 0;
};

ResourceUsage CurrentResourceUsage();
std::string Describe(const ResourceUsage& usage);

}  // namespace luvek::test

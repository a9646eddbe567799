#pragma once

#include <cstdint>
#include <string>

namespace luvek::test {

// What a process holds, to show that repeated work leaves it where it was.
struct ResourceUsage {
  // GDI and USER objects. Windows counts them (GetGuiResources); Wine's
  // GetGuiResources is a stub, so there these are the slots that the next new object
  // would take: handle slots are reused last-freed-first, so they stay put exactly
  // when every object made is freed again, and climb with each one leaked.
  std::uint32_t gdi = 0;
  std::uint32_t user = 0;
  bool counted = false;  // true: real counts; false: next-slot figures
  // Committed private memory in KiB.
  std::uint64_t private_kib = 0;
};

ResourceUsage CurrentResourceUsage();
std::string Describe(const ResourceUsage& usage);

}  // namespace luvek::test

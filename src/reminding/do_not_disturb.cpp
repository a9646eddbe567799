#include "reminding/do_not_disturb.h"

namespace luvek {
namespace {

constexpr std::size_t kPublishedSize = 4;
constexpr std::uint32_t kProfileOff = 0;
constexpr std::uint32_t kProfileAlarmsOnly = 2;

}  // namespace

DoNotDisturbProfile ProfileFromPublishedState(bool read, std::span<const std::byte> data) {
  if (!read || data.size() != kPublishedSize) return DoNotDisturbProfile::kNotKnown;
  // Windows writes it in the machine's order, little-endian on every machine it runs on.
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < kPublishedSize; ++i)
    value |= std::uint32_t{std::to_integer<std::uint8_t>(data[i])} << (8 * i);
  if (value == kProfileOff) return DoNotDisturbProfile::kOff;
  if (value <= kProfileAlarmsOnly) return DoNotDisturbProfile::kOn;
  return DoNotDisturbProfile::kNotKnown;
}

std::uintptr_t ProfileToMessageNumber(DoNotDisturbProfile profile) {
  return static_cast<std::uintptr_t>(profile);
}

DoNotDisturbProfile ProfileFromMessageNumber(std::uintptr_t number) {
  switch (number) {
    case static_cast<std::uintptr_t>(DoNotDisturbProfile::kOff):
      return DoNotDisturbProfile::kOff;
    case static_cast<std::uintptr_t>(DoNotDisturbProfile::kOn):
      return DoNotDisturbProfile::kOn;
    default:
      return DoNotDisturbProfile::kNotKnown;
  }
}

}  // namespace luvek

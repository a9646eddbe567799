#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace luvek {

// The Do Not Disturb (Focus Assist) profile in effect, as Windows publishes it: a 4-byte
// number, 0 off, 1 priority only, 2 alarms only. Windows documents neither the number
// nor where it is published, so anything else it might say is not trusted.
enum class DoNotDisturbProfile {
  kNotKnown,  // not published here, unreadable, or a form not seen before: holds nothing
  kOff,
  kOn,  // priority only or alarms only
};

// The profile from what a read of the published state gave: `read` false for a failed
// read, else its bytes.
DoNotDisturbProfile ProfileFromPublishedState(bool read, std::span<const std::byte> data);

// The profile as a number that passes through a window message and back; a number that
// came from elsewhere is not known.
std::uintptr_t ProfileToMessageNumber(DoNotDisturbProfile profile);
DoNotDisturbProfile ProfileFromMessageNumber(std::uintptr_t number);

}  // namespace luvek

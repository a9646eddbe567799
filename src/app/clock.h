#pragma once

#include <cstdint>
#include <string>

#include "reminding/working_hours.h"

namespace luvek {

// The local wall clock as the working hours read it: weeks from Monday, minutes of the day.
LocalTime LocalNow(int* seconds_into_minute = nullptr);

// The local wall clock in milliseconds since 1970-01-01 00:00 as it reads (UTC plus the
// time zone's offset now), as PresenceInputs::local_ms takes it.
std::int64_t LocalMsNow();

// Seconds since 1970 in UTC: a pause's end, which holds across a restart and a new time zone.
std::int64_t UtcSecondsNow();

// A pause's end as the user reads times ("14:30" or "2:30 PM"), today or another day;
// empty when the system cannot say it.
std::u16string LocalTimeText(std::int64_t utc_seconds);

}  // namespace luvek

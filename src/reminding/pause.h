#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace luvek {

// What the user chose in the tray's "Pause" menu.
enum class PauseChoice { k30Minutes, k1Hour, k2Hours, kUntilTomorrow, kUntilResumed };

enum class PauseKind { kNone, kUntilTime, kUntilResumed };

// A pause of every reminder as the program keeps it: none, until a moment in UTC
// seconds since the Unix epoch (so that it holds across a restart, a sleep and a change
// of time zone), or until the user resumes. `until_utc_seconds` means something only
// for kUntilTime.
struct Pause {
  PauseKind kind = PauseKind::kNone;
  std::int64_t until_utc_seconds = 0;
  bool operator==(const Pause&) const = default;
};

// The latest end a stored pause may name: 3000-01-01 00:00:00 UTC. Later ones are no
// clock's reading but a damaged value.
inline constexpr std::int64_t kLatestPauseEnd = 32503680000;
// The longest a timed pause lasts from now: a week until the next working day, and a
// day to spare. A pause ending further away (the clock set back, a damaged store) has
// run long enough and is over.
inline constexpr std::int64_t kLongestPauseSeconds = 8 * 24 * 60 * 60;

// The pause that `choice` starts at `now_utc_seconds`. Until tomorrow ends
// `minutes_until_tomorrow` (from MinutesUntilNextStart, taken within 1 minute to a week)
// after the start of the current minute, so on the minute the working day starts.
Pause PauseFrom(PauseChoice choice, std::int64_t now_utc_seconds, int minutes_until_tomorrow);

// A pause of `minutes` from `now_utc_seconds`, as a script asks for one: at least a
// minute, and no longer than a timed pause may last.
Pause PauseForMinutes(int minutes, std::int64_t now_utc_seconds);

// Whether the reminders are paused at `now_utc_seconds`. A timed pause ends by itself
// at its time, however late the program looks (after a sleep, say).
bool IsPaused(const Pause& pause, std::int64_t now_utc_seconds);

// Seconds until a timed pause ends by itself, when it is running; none when there is no
// pause, it is over, or it lasts until resumed. The program wakes then to show again.
std::optional<std::int64_t> SecondsUntilPauseEnds(const Pause& pause, std::int64_t now_utc_seconds);

// The stored form: "" for no pause, "resume" for until resumed, "until;<seconds>" with
// the end in plain decimal, 0..kLatestPauseEnd (no sign, no leading zero). Anything
// else, a negative number or one past kLatestPauseEnd gives no value; the caller then
// keeps no pause. An end outside those limits is written as the nearest of them.
std::u16string PauseToText(const Pause& pause);
std::optional<Pause> PauseFromText(const std::u16string& text);

}  // namespace luvek

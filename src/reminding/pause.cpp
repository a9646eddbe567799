/*
 * Starts, tests and stores pauses; the current time is handed in, and nothing is remembered
 * between calls. PauseFrom and PauseForMinutes turn a choice or a length into an absolute end.
 * IsPaused and SecondsUntilPauseEnds both rely on TimedPauseRuns, so they agree on whether a timed
 * pause is still running. PauseToText and PauseFromText take a pause to its stored form and back.
 */
#include "reminding/pause.h"

#include <algorithm>
#include <string_view>

#include "base/plain_decimal.h"

namespace luvek {
namespace {

constexpr std::u16string_view kResumeText = u"resume";
constexpr std::u16string_view kUntilText = u"until;";
// A day less than kLongestPauseSeconds, so a pause of this length still counts as running in
// TimedPauseRuns.
constexpr int kMinutesPerWeek = 7 * 24 * 60;

Pause PauseFor(std::int64_t from_utc_seconds, std::int64_t seconds) {
  return Pause{PauseKind::kUntilTime, from_utc_seconds + seconds};
}

// Every time zone in use is a whole number of minutes from UTC, so a minute of UTC
// starts with the local one.
std::int64_t StartOfMinute(std::int64_t utc_seconds) {
  const std::int64_t into_minute = utc_seconds % 60;
  // The remainder takes the sign of the dividend: -30 leaves -30, which becomes 30 and gives -60,
  // the minute's start, where a plain subtraction would give 0.
  return utc_seconds - (into_minute < 0 ? into_minute + 60 : into_minute);
}

bool TimedPauseRuns(const Pause& pause, std::int64_t now_utc_seconds) {
  // A pause with exactly kLongestPauseSeconds left still runs, so the longest one PauseForMinutes
  // gives is in force from its first second.
  return pause.kind == PauseKind::kUntilTime && now_utc_seconds < pause.until_utc_seconds &&
         pause.until_utc_seconds - now_utc_seconds <= kLongestPauseSeconds;
}

}  // namespace

Pause PauseFrom(PauseChoice choice, std::int64_t now_utc_seconds, int minutes_until_tomorrow) {
  switch (choice) {
    case PauseChoice::k30Minutes:
      return PauseFor(now_utc_seconds, 30 * 60);
    case PauseChoice::k1Hour:
      return PauseFor(now_utc_seconds, 60 * 60);
    case PauseChoice::k2Hours:
      return PauseFor(now_utc_seconds, 2 * 60 * 60);
    case PauseChoice::kUntilTomorrow:
      // Counted from 10:00:40, 5 minutes end at 10:05:00. The lower limit of 1 keeps the end after
      // now, as the minute began at most 59 seconds ago.
      return PauseFor(StartOfMinute(now_utc_seconds),
                      std::int64_t{std::clamp(minutes_until_tomorrow, 1, kMinutesPerWeek)} * 60);
    case PauseChoice::kUntilResumed:
      break;
  }
  // The end is 0, as in PauseFromText, because comparing two pauses compares this field too.
  return Pause{PauseKind::kUntilResumed, 0};
}

Pause PauseForMinutes(int minutes, std::int64_t now_utc_seconds) {
  const std::int64_t longest_minutes = kLongestPauseSeconds / 60;
  // Clamped before the multiplication, to 1..11520 minutes, so no argument can overflow the
  // seconds.
  return PauseFor(now_utc_seconds, std::clamp<std::int64_t>(minutes, 1, longest_minutes) * 60);
}

bool IsPaused(const Pause& pause, std::int64_t now_utc_seconds) {
  return pause.kind == PauseKind::kUntilResumed || TimedPauseRuns(pause, now_utc_seconds);
}

std::optional<std::int64_t> SecondsUntilPauseEnds(const Pause& pause,
                                                  std::int64_t now_utc_seconds) {
  if (!TimedPauseRuns(pause, now_utc_seconds)) return std::nullopt;
  return pause.until_utc_seconds - now_utc_seconds;
}

std::u16string PauseToText(const Pause& pause) {
  switch (pause.kind) {
    case PauseKind::kUntilTime:
      return std::u16string(kUntilText) + PlainDecimalText(std::clamp<std::int64_t>(
                                              pause.until_utc_seconds, 0, kLatestPauseEnd));
    case PauseKind::kUntilResumed:
      return std::u16string(kResumeText);
    case PauseKind::kNone:
      break;
  }
  return u"";
}

std::optional<Pause> PauseFromText(const std::u16string& text) {
  const std::u16string_view view(text);
  if (view.empty()) return Pause{};
  if (view == kResumeText) return Pause{PauseKind::kUntilResumed, 0};
  if (!view.starts_with(kUntilText)) return std::nullopt;
  const auto until = PlainDecimalWithin(view.substr(kUntilText.size()), 0, kLatestPauseEnd);
  if (!until) return std::nullopt;
  return Pause{PauseKind::kUntilTime, *until};
}

}  // namespace luvek

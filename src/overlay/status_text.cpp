#include "overlay/status_text.h"

#include "overlay/plain_decimal.h"

namespace luvek {
namespace {

constexpr std::int64_t kMsPerMinute = 60000;
constexpr char16_t kEllipsis = u'\u2026';

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

std::u16string NextReminderText(std::int64_t ms) {
  const std::int64_t minutes = ms <= kMsPerMinute ? 1 : (ms + kMsPerMinute - 1) / kMsPerMinute;
  return u"next reminder in " + PlainDecimalText(minutes) + u" min";
}

// What the tooltip says after the title; empty when nothing is worth saying.
std::u16string Status(const StatusFacts& facts) {
  if (facts.paused) {
    return facts.paused_until.empty() ? u"paused" : u"paused until " + facts.paused_until;
  }
  if (facts.away) return u"away";
  if (facts.in_call) return u"in a call";
  if (facts.quiet) return u"quiet";
  if (facts.outside_working_hours) return u"outside working hours";
  if (facts.shown) return u"showing a reminder";
  if (facts.next_reminder_ms) return NextReminderText(*facts.next_reminder_ms);
  return u"";
}

std::u16string Shortened(std::u16string text) {
  if (text.size() <= kMaxTooltipLength) return text;
  std::size_t kept = kMaxTooltipLength - 1;
  if (IsHighSurrogate(text[kept - 1])) --kept;
  text.resize(kept);
  text.push_back(kEllipsis);
  return text;
}

}  // namespace

std::u16string StatusText(const StatusFacts& facts) {
  const std::u16string status = Status(facts);
  return Shortened(status.empty() ? facts.title : facts.title + u" - " + status);
}

}  // namespace luvek

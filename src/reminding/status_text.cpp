#include "reminding/status_text.h"

#include "base/plain_decimal.h"
#include "base/ui_text.h"

namespace luvek {
namespace {

constexpr std::int64_t kMsPerMinute = 60000;
constexpr char16_t kEllipsis = u'\u2026';

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

std::u16string NextReminderText(std::int64_t ms, const StatusWords& words) {
  const std::int64_t minutes = ms <= kMsPerMinute ? 1 : (ms + kMsPerMinute - 1) / kMsPerMinute;
  return FillIn(words.next_reminder_in, {PlainDecimalText(minutes)});
}

std::u16string WaitingText(const StatusFacts& facts, const StatusWords& words) {
  const std::u16string* until = &words.until_call_ends;
  if (facts.waiting_for == HoldReason::kQuiet) until = &words.until_quiet_ends;
  if (facts.waiting_for == HoldReason::kFullScreen) until = &words.until_full_screen_ends;
  if (facts.waiting_for == HoldReason::kProgramRule) until = &words.until_program_changes;
  if (facts.waiting == 1) return FillIn(words.one_waiting, {*until});
  return FillIn(words.many_waiting, {PlainDecimalText(facts.waiting), *until});
}

// What the tooltip says after the title; empty when nothing is worth saying.
std::u16string Status(const StatusFacts& facts, const StatusWords& words) {
  if (facts.paused) {
    return facts.paused_until.empty() ? words.paused
                                      : FillIn(words.paused_until, {facts.paused_until});
  }
  if (facts.away) return words.away;
  if (facts.waiting > 0 && CatchesUp(facts.waiting_for)) return WaitingText(facts, words);
  if (facts.in_call) {
    return facts.call_program.empty() ? words.in_call
                                      : FillIn(words.in_call_with, {facts.call_program});
  }
  if (facts.quiet) return words.quiet;
  if (facts.do_not_disturb) return words.do_not_disturb;
  if (!facts.program_in_front.empty())
    return FillIn(words.program_in_front, {facts.program_in_front});
  if (facts.outside_working_hours) return words.outside_working_hours;
  if (facts.shown) return words.showing;
  if (facts.next_reminder_ms) return NextReminderText(*facts.next_reminder_ms, words);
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

std::u16string StatusText(const StatusFacts& facts, const StatusWords& words) {
  const std::u16string status = Status(facts, words);
  return Shortened(status.empty() ? facts.title : facts.title + u" - " + status);
}

}  // namespace luvek

// Any stored text read as the overlay's remembered place, its schedule, its times of day,
// its snooze length, its opacity, its alignment, a reminder's monitor and a monitor's
// identity, text order and texts, the working hours, a pause, a hotkey, the language and a
// rule for the program in front:
// reading never fails, values are within their limits, and whatever reads as a value
// writes back to a text that reads the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "overlay/monitor_identity.h"
#include "overlay/remembered_place.h"
#include "reminding/monitor_choice.h"
#include "reminding/pause.h"
#include "reminding/program_rule.h"
#include "reminding/reminder_schedule.h"
#include "reminding/working_hours.h"
#include "settings/hotkeys.h"
#include "settings/language.h"
#include "settings/reminder_rules.h"
#include "settings/settings_rules.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

constexpr int kMinutesPerWeek = 7 * luvek::kMinutesPerDay;

void CheckWorkingHours(const std::u16string& text) {
  const auto hours = luvek::WorkingHoursFromText(text);
  if (!hours) return;
  Check(luvek::WorkingHoursToText(*hours) == text);  // one spelling for each value
  Check(luvek::WorkingHoursFromText(luvek::WorkingHoursToText(*hours)) == hours);
  Check(hours->start_minute >= 0 && hours->start_minute < luvek::kMinutesPerDay);
  Check(hours->end_minute >= 0 && hours->end_minute < luvek::kMinutesPerDay);
  for (const luvek::LocalTime now :
       {luvek::LocalTime{0, 0}, luvek::LocalTime{4, 1020}, luvek::LocalTime{6, 1439}}) {
    const int change = luvek::MinutesUntilChange(*hours, now);
    Check(change == luvek::kWorkingHoursNeverChange || (change >= 1 && change <= kMinutesPerWeek));
    const int start = luvek::MinutesUntilNextStart(*hours, now);
    Check(start >= 1 && start <= kMinutesPerWeek);
  }
}

void CheckPause(const std::u16string& text) {
  const auto pause = luvek::PauseFromText(text);
  if (!pause) return;
  Check(luvek::PauseToText(*pause) == text);  // one spelling for each value
  Check(luvek::PauseFromText(luvek::PauseToText(*pause)) == pause);
  Check(pause->until_utc_seconds >= 0 && pause->until_utc_seconds <= luvek::kLatestPauseEnd);
  for (std::int64_t now : {std::int64_t{0}, std::int64_t{1700000000}, luvek::kLatestPauseEnd}) {
    const auto left = luvek::SecondsUntilPauseEnds(*pause, now);
    Check(!left || (*left >= 1 && *left <= luvek::kLongestPauseSeconds));
  }
}

// Every text reads as a monitor, which writes back as it was read; found among monitors
// of that path and name, it is one of them.
void CheckMonitorIdentity(const std::u16string& text) {
  const luvek::MonitorIdentity monitor = luvek::MonitorIdentityFromText(text);
  Check(luvek::MonitorIdentityToText(monitor) == text);
  Check(luvek::MonitorIdentityFromText(luvek::MonitorIdentityToText(monitor)) == monitor);
  Check(monitor.path.empty() || monitor.path.size() <= luvek::kMaxMonitorPathLength);
  const std::vector<luvek::MonitorInfo> monitors = {{monitor.path, {}, true, monitor.device},
                                                    {monitor.device, {}, false, monitor.path}};
  const auto index = luvek::FindMonitor(monitor, monitors);
  Check(!index || *index < monitors.size());
  Check(monitor.device.empty() || index.has_value());
}

// Times of day read into a schedule write back as they were read, within their limits,
// and the moments they give lie ahead, within a week and a day.
void CheckTimesOfDay(const std::u16string& text) {
  luvek::ReminderSchedule schedule{false, 20, 30};
  if (!luvek::TimesOfDayFromText(text, schedule)) return;
  Check(luvek::TimesOfDayToText(schedule) == text);  // one spelling for each value
  Check(schedule.times_of_day.size() <= luvek::kMaxTimesOfDay);
  for (std::size_t i = 0; i < schedule.times_of_day.size(); ++i) {
    Check(schedule.times_of_day[i] >= 0 && schedule.times_of_day[i] < luvek::kMinutesPerDay);
    Check(i == 0 || schedule.times_of_day[i - 1] < schedule.times_of_day[i]);
  }
  schedule.at_times_of_day = true;
  for (const std::int64_t after : {std::int64_t{0}, std::int64_t{1799020800000} + 12345}) {
    const auto next = luvek::NextLocalShowing(schedule, after);
    Check(!next || (*next > after && *next <= after + 8 * std::int64_t{86400000}));
  }
}

void CheckSnoozeMinutes(const std::u16string& text) {
  const auto minutes = luvek::SnoozeMinutesFromText(text);
  if (!minutes) return;
  Check(luvek::SnoozeMinutesToText(*minutes) == text);
  Check(std::find(luvek::kSnoozeMinutes.begin(), luvek::kSnoozeMinutes.end(), *minutes) !=
        luvek::kSnoozeMinutes.end());
}

// A rule read keeps only file names, each once, at most the limit, and writes back to a
// text that reads the same rule.
void CheckProgramRule(const std::u16string& text) {
  const auto rule = luvek::ProgramRuleFromText(text);
  if (!rule) return;
  Check(rule->programs.size() <= luvek::kMaxRulePrograms);
  for (std::size_t i = 0; i < rule->programs.size(); ++i) {
    Check(luvek::IsProgramFileName(rule->programs[i]));
    for (std::size_t j = 0; j < i; ++j)
      Check(!luvek::SameProgram(rule->programs[i], rule->programs[j]));
  }
  Check(luvek::ProgramRuleFromText(luvek::ProgramRuleToText(*rule)) == rule);
  for (const std::u16string& in_front : rule->programs) luvek::ProgramRuleHolds(*rule, in_front);
}

void CheckHotkey(const std::u16string& text) {
  const auto hotkey = luvek::HotkeyFromText(text);
  if (!hotkey) return;
  Check(luvek::HotkeyToText(*hotkey) == text);  // one spelling for each key
  Check(hotkey->Empty() || luvek::IsHotkeyKey(hotkey->key));
  Check(hotkey->modifiers < 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);

  if (const auto schedule = luvek::ScheduleFromText(text)) {
    Check(luvek::ScheduleToText(*schedule) == text);  // one spelling for each schedule
    Check(schedule->always || (schedule->every_minutes >= luvek::kMinEveryMinutes &&
                               schedule->every_minutes <= luvek::kMaxEveryMinutes &&
                               schedule->for_seconds >= luvek::kMinForSeconds &&
                               schedule->for_seconds <= luvek::kMaxForSeconds));
    for (std::int64_t at : {std::int64_t{0}, std::int64_t{59999}, std::int64_t{1} << 40}) {
      const double level = luvek::ScheduledLevel(*schedule, at);
      Check(level >= 0.0 && level <= 1.0);
    }
  }
  if (const auto place = luvek::PlaceFromText(text)) {
    const auto again = luvek::PlaceFromText(luvek::PlaceToText(*place));
    Check(again && *again == *place);
  }
  const int opacity = luvek::OpacityFromText(text);
  Check(opacity >= luvek::kMinOpacity && opacity <= luvek::kMaxOpacity);
  Check(luvek::OpacityFromText(luvek::OpacityToText(opacity)) == opacity);
  const luvek::Alignment alignment = luvek::AlignmentFromText(text);
  Check(luvek::AlignmentFromText(luvek::AlignmentToText(alignment)) == alignment);
  if (const auto choice = luvek::MonitorChoiceFromText(text)) {
    Check(luvek::MonitorChoiceToText(*choice) == text);  // one spelling for each choice
    Check(luvek::MonitorChoiceFromText(luvek::MonitorChoiceToText(*choice)) == choice);
  }
  CheckMonitorIdentity(text);
  if (const auto order = luvek::TextOrderFromText(text)) {
    Check(luvek::TextOrderToText(*order) == text);
  }
  const std::vector<std::u16string> texts = luvek::TextListFromMultiString(text);
  Check(texts.size() <= luvek::kMaxTextsPerReminder);
  for (const std::u16string& entry : texts) {
    Check(!entry.empty() && entry.size() <= luvek::kMaxStoredTextLength);
  }
  Check(luvek::TextListFromMultiString(luvek::TextListToMultiString(texts)) == texts);
  CheckWorkingHours(text);
  CheckPause(text);
  CheckHotkey(text);
  CheckTimesOfDay(text);
  CheckSnoozeMinutes(text);
  CheckProgramRule(text);
  if (const auto choice = luvek::LanguageChoiceFromText(text))
    Check(luvek::LanguageChoiceToText(*choice) == text);
  return 0;
}

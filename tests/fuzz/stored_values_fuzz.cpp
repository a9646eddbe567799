// Any stored text read as the overlay's remembered place, its schedule, its opacity, its
// alignment, a reminder's monitor, text order and texts: reading never fails, values are
// within their limits, and whatever reads as a value writes back to a text that reads the
// same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "overlay/monitor_choice.h"
#include "overlay/remembered_place.h"
#include "overlay/reminder_schedule.h"
#include "settings/reminder_rules.h"
#include "settings/settings_rules.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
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
  if (const auto order = luvek::TextOrderFromText(text)) {
    Check(luvek::TextOrderToText(*order) == text);
  }
  const std::vector<std::u16string> texts = luvek::TextListFromMultiString(text);
  Check(texts.size() <= luvek::kMaxTextsPerReminder);
  for (const std::u16string& entry : texts) {
    Check(!entry.empty() && entry.size() <= luvek::kMaxStoredTextLength);
  }
  Check(luvek::TextListFromMultiString(luvek::TextListToMultiString(texts)) == texts);
  return 0;
}

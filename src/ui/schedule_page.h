#pragma once

#include <windows.h>

#include <vector>

#include "reminding/reminder_schedule.h"
#include "settings/settings.h"
#include "ui/page_ids.h"
#include "win/tab_sheet.h"

namespace luvek {

// Control identifiers of the Schedule page, also used by tests.
enum ScheduleControl : int {
  kScheduleLabel = kSchedulePageIds,
  kScheduleAlways,
  kScheduleEvery,
  kScheduleAtTimes,
  kEveryMinutes,
  kEveryMinutesSpin,
  kMinutesLabel,
  kKeepToClock,
  kTimesOfDay,  // the list of the times
  kTypedTime,   // the field a time is typed in
  kAddTime,
  kChangeTime,
  kRemoveTime,
  kScheduleDayFirst,  // Monday; the other days follow
  kTimeNote = kScheduleDayFirst + 7,
  kForLabel,
  kForSeconds,
  kForSecondsSpin,
  kSecondsLabel,
  kUntilAnswered,
  kSnoozeLabel,
  kSnoozeLength,
  kCatchUp,
  kSchedulePageIdsEnd,
};
static_assert(kSchedulePageIdsEnd <= kHistoryPageIds,
              "the Schedule page's identifiers stay in their block");

// What the user changed on the Schedule page.
enum class ScheduleChange { kNone, kSchedule, kSnoozeLength, kCatchUp };

// The settings window's Schedule page, for the reminder shown: always on the screen,
// every N minutes (counted from the start or kept to the clock), or at up to
// kMaxTimesOfDay times of day on chosen days; each showing for S seconds or until the
// user answers it; how long Snooze hides it; and whether a showing held back is shown
// once the hold ends. Times are typed in a field in the user's time format and added to,
// changed in or removed from the list with buttons; a typed text that is not a time
// changes nothing and a note below the days says so.
class SchedulePage {
 public:
  void Create(HWND tab_control, const RECT& area, HFONT font);
  void Layout(HFONT font, UINT dpi);
  // Where the page's last row ends, in 96-DPI units.
  static int Bottom();
  HWND Handle() const { return sheet_.Handle(); }
  // Handles a command from one of the page's controls (IDOK: Enter, which adds the time
  // typed while its field has the keyboard); says what the user changed.
  ScheduleChange OnCommand(int id, int code);

  ReminderSchedule Schedule() const;
  int SnoozeMinutes() const;
  bool CatchUp() const;
  // Shows the reminder's schedule, snooze length and catch-up without reporting a change.
  void Show(const Reminder& reminder);

 private:
  HWND Control(int id) const { return GetDlgItem(sheet_.Handle(), id); }
  // The three choices of when, one group for the arrow keys, whose rows have fields
  // between them.
  void GroupChoices();
  void GiveDaysAccessKeys();
  // Writes the numbers back within their limits once the user leaves a field.
  void TidyNumbers();
  // Adds the typed time, or puts it in place of the selected one; false, with the note
  // saying why, when the text is not a time or there is no room.
  bool TakeTypedTime(bool replace);
  bool RemoveSelectedTime();
  void ShowTimes(int selected_minute);
  void ShowNote(const std::wstring& note);
  void EnableParts();

  win::TabSheet sheet_;
  std::vector<int> times_;  // the list's minutes of the day, sorted, each once
  bool filling_ = false;    // the page itself is changing the controls
};

}  // namespace luvek

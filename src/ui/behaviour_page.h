#pragma once

#include <windows.h>

#include "reminding/behaviour_choices.h"
#include "reminding/reminder_schedule.h"
#include "win/tab_sheet.h"

namespace luvek {

// Control identifiers of the Behaviour page, also used by tests.
enum BehaviourControl : int {
  kFadeUnderCursor = 150,
  kOutOfTheWay,
  kHideFromCapture,
  kHideFromCaptureUnavailable,
  kScheduleLabel,
  kScheduleAlways,
  kScheduleEvery,
  kEveryMinutes,
  kEveryMinutesSpin,
  kMinutesFor,
  kForSeconds,
  kForSecondsSpin,
  kSecondsLabel,
  kSoundEnabled,
  kSoundChoice,
  kScreenReaders,
};

// What the user changed on the Behaviour page: a choice for all reminders, or the
// schedule of the reminder shown; or the user asks to choose a sound file.
enum class BehaviourChange { kNone, kChoices, kSchedule, kSoundFileWanted };

// The settings window's Behaviour page: fade under the cursor, step aside for
// full-screen programs, hide from screen capture, a sound as a scheduled showing comes
// (the system's notification sound or a file, for all reminders), and the schedule of
// the reminder shown.
class BehaviourPage {
 public:
  void Create(HWND tab_control, const RECT& area, HFONT font);
  void Layout(HFONT font, UINT dpi);
  HWND Handle() const { return sheet_.Handle(); }
  // Handles a command from one of the page's controls; says what the user changed.
  BehaviourChange OnCommand(int id, int code);

  BehaviourChoices Choices() const;
  ReminderSchedule Schedule() const;
  // Shows both without reporting a change.
  void SetChoices(const BehaviourChoices& choices, const ReminderSchedule& schedule);
  // Where the system cannot hide windows from capture, the box is unticked and
  // disabled and a note says why.
  void SetCaptureHidingAvailable(bool available);

 private:
  // Writes the numbers back within their limits once the user leaves a field.
  void TidyNumbers();
  HWND Control(int id) const { return GetDlgItem(sheet_.Handle(), id); }
  void EnableScheduleNumbers();
  // The sound list: the system's sound, the chosen file (when there is one) and a way
  // to choose another, with the sound in use selected.
  void ShowSound(const BehaviourChoices& choices);

  win::TabSheet sheet_;
  // The choices last shown, for those the page has no control for.
  BehaviourChoices shown_;
  bool filling_ = false;  // the page itself is changing the controls
};

}  // namespace luvek

#pragma once

#include <windows.h>

#include "overlay/behaviour_choices.h"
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
};

// The settings window's Behaviour page: fade under the cursor, step aside for
// full-screen programs, hide from screen capture, and the schedule.
class BehaviourPage {
 public:
  void Create(HWND tab_control, const RECT& area, HFONT font);
  void Layout(HFONT font, UINT dpi);
  HWND Handle() const { return sheet_.Handle(); }
  // Handles a command from one of the page's controls; true when the user changed
  // the choices.
  bool OnCommand(int id, int code);

  BehaviourChoices Choices() const;
  // Shows `choices` without reporting a change.
  void SetChoices(const BehaviourChoices& choices);
  // Where the system cannot hide windows from capture, the box is unticked and
  // disabled and a note says why.
  void SetCaptureHidingAvailable(bool available);

 private:
  // Writes the numbers back within their limits once the user leaves a field.
  void TidyNumbers();
  HWND Control(int id) const { return GetDlgItem(sheet_.Handle(), id); }
  void EnableScheduleNumbers();

  win::TabSheet sheet_;
  bool filling_ = false;  // the page itself is changing the controls
};

}  // namespace luvek

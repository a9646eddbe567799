#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "reminding/behaviour_choices.h"
#include "reminding/working_hours.h"
#include "ui/page_ids.h"
#include "win/tab_sheet.h"

namespace luvek {

// Control identifiers of the When page, also used by tests.
enum TimingControl : int {
  kAwayEnabled = kTimingPageIds,
  kAwayAfterLabel,
  kAwayMinutes,
  kAwayMinutesSpin,
  kAwayMinutesLabel,
  kAwayIsBreak,
  kQuietEnabled,
  kCallEnabled,
  kWorkingHoursEnabled,
  kWorkingDayFirst,  // Monday; the other days follow
  kWorkFromLabel = kWorkingDayFirst + 7,
  kWorkFrom,
  kWorkToLabel,
  kWorkTo,
  kDoNotDisturbEnabled,
  kTimingPageIdsEnd,
};
static_assert(kTimingPageIdsEnd <= kKeysPageIds, "the When page's identifiers stay in their block");

// The settings window's When page: when every reminder holds back for the user: away
// after some minutes without input (and whether that counts as a break), while Windows
// asks for quiet, during Do Not Disturb or a focus session, during calls, and outside
// the working hours (days, and a time range in the user's time format, in quarter
// hours). It shows the choices it is given and tells
// when the user changed one; the rest of the choices pass through it unchanged.
class TimingPage {
 public:
  void Create(HWND tab_control, const RECT& area, HFONT font);
  void Layout(HFONT font, UINT dpi);
  // Where the page's last row ends, in 96-DPI units.
  static int Bottom();
  HWND Handle() const { return sheet_.Handle(); }
  // True when the command changed a choice.
  bool OnCommand(int id, int code);
  // `base` with this page's choices as the controls show them.
  BehaviourChoices Choices(const BehaviourChoices& base) const;
  // Shows the choices without reporting a change.
  void SetChoices(const BehaviourChoices& choices);

 private:
  HWND Control(int id) const { return GetDlgItem(sheet_.Handle(), id); }
  // Fills a time list with the quarter hours and `minute`, which may lie between them.
  void ShowTime(int id, int minute);
  int ChosenTime(int id, int fallback) const;
  void EnableParts();

  win::TabSheet sheet_;
  // The minute of the day of each entry of the two time lists.
  std::vector<int> from_minutes_;
  std::vector<int> to_minutes_;
  bool filling_ = false;
};

}  // namespace luvek

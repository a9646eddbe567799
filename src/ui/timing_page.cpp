#include "ui/timing_page.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "base/ui_text.h"
#include "win/accessible.h"
#include "win/control_rows.h"
#include "win/controls.h"
#include "win/text.h"
#include "win/texts.h"
#include "win/time_text.h"

namespace luvek {
namespace {

// The working days' boxes, Monday first, side by side.
std::vector<win::ControlSpec> DayBoxes() {
  std::vector<win::ControlSpec> boxes;
  for (int day = 0; day < kDaysPerWeek; ++day) {
    boxes.push_back({kWorkingDayFirst + day, WC_BUTTONW, 0, 9 + 38 * day, 0, 38, 20,
                     BS_AUTOCHECKBOX | WS_TABSTOP});
  }
  return boxes;
}

// The page's rows from top to bottom, each row's controls from left to right: the tab
// order.
const win::LaidOutRows& Rows() {
  static const win::LaidOutRows rows = win::LayOutRows({
      {8,
       {{kAwayEnabled, WC_BUTTONW, IDS_AWAY_ENABLED, 9, 0, 268, 22, BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {2,
       {{kAwayAfterLabel, WC_STATICW, IDS_AWAY_AFTER, 27, 3, 30, 14, SS_LEFT},
        {kAwayMinutes, WC_EDITW, 0, 60, 0, 40, 20, ES_NUMBER | WS_BORDER | WS_TABSTOP},
        {kAwayMinutesLabel, WC_STATICW, IDS_AWAY_MINUTES, 120, 3, 150, 14, SS_LEFT | SS_NOPREFIX}}},
      {4,
       {{kAwayIsBreak, WC_BUTTONW, IDS_AWAY_IS_BREAK, 27, 0, 250, 22,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {6,
       {{kQuietEnabled, WC_BUTTONW, IDS_QUIET_ENABLED, 9, 0, 268, 22,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {4,
       {{kDoNotDisturbEnabled, WC_BUTTONW, IDS_DO_NOT_DISTURB_ENABLED, 9, 0, 268, 22,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {4,
       {{kCallEnabled, WC_BUTTONW, IDS_CALL_ENABLED, 9, 0, 268, 22, BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {6,
       {{kWorkingHoursEnabled, WC_BUTTONW, IDS_WORKING_HOURS_ENABLED, 9, 0, 268, 22,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {2, DayBoxes()},
      {8,
       {{kWorkFromLabel, WC_STATICW, IDS_WORK_FROM, 27, 4, 30, 14, SS_LEFT},
        {kWorkFrom, WC_COMBOBOXW, 0, 60, 0, 90, 200, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {kWorkToLabel, WC_STATICW, IDS_WORK_TO, 158, 4, 16, 14, SS_LEFT},
        {kWorkTo, WC_COMBOBOXW, 0, 178, 0, 90, 200, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP}}},
  });
  return rows;
}

constexpr int kQuarterHour = 15;

}  // namespace

int TimingPage::Bottom() { return Rows().bottom; }

void TimingPage::Create(HWND tab_control, const RECT& area, HFONT font) {
  std::u16string keys_taken;
  sheet_.Create(tab_control, area);
  for (const auto& row : Rows().controls) {
    win::CreateControl(sheet_.Handle(), row, font);
    if (row.text) keys_taken += AccessKeyOf(win::ToU16(win::Text(row.text))).value_or(u' ');
  }
  // The days' names are the system's: each takes a letter no other control of the page
  // has, where it has one.
  std::vector<std::u16string> days;
  for (int day = 0; day < kDaysPerWeek; ++day)
    days.push_back(win::ToU16(win::ShortestDayName(day)));
  const std::vector<std::u16string> marked = WithAccessKeys(days, keys_taken);
  for (int day = 0; day < kDaysPerWeek; ++day) {
    SetWindowTextW(Control(kWorkingDayFirst + day), win::ToWide(marked[day]).c_str());
  }
  SetWindowLongPtrW(
      win::AttachSpin(sheet_.Handle(), Control(kAwayMinutes), kMinAwayMinutes, kMaxAwayMinutes),
      GWLP_ID, kAwayMinutesSpin);
  // The field's label before it says "after"; the words after it say what it holds.
  win::SetAccessibleName(Control(kAwayMinutes), win::Text(IDS_AWAY_MINUTES));
  SetChoices(BehaviourChoices{});
}

void TimingPage::Layout(HFONT font, UINT dpi) {
  for (const auto& row : Rows().controls) win::PlaceControl(Control(row.id), row, font, dpi);
  SendMessageW(Control(kAwayMinutesSpin), UDM_SETBUDDY,
               reinterpret_cast<WPARAM>(Control(kAwayMinutes)), 0);
}

bool TimingPage::OnCommand(int id, int code) {
  if (filling_) return false;
  if (id == kAwayMinutes) return code == EN_CHANGE;
  if (id == kWorkFrom || id == kWorkTo) return code == CBN_SELCHANGE;
  const bool box = id == kAwayEnabled || id == kAwayIsBreak || id == kQuietEnabled ||
                   id == kDoNotDisturbEnabled || id == kCallEnabled || id == kWorkingHoursEnabled ||
                   (id >= kWorkingDayFirst && id < kWorkingDayFirst + kDaysPerWeek);
  if (!box || code != BN_CLICKED) return false;
  EnableParts();
  return true;
}

BehaviourChoices TimingPage::Choices(const BehaviourChoices& base) const {
  BehaviourChoices choices = base;
  choices.away_enabled = win::IsChecked(Control(kAwayEnabled));
  choices.away_minutes =
      win::NumberIn(Control(kAwayMinutes), kMinAwayMinutes, kMaxAwayMinutes, base.away_minutes);
  choices.away_counts_as_break = win::IsChecked(Control(kAwayIsBreak));
  choices.quiet_enabled = win::IsChecked(Control(kQuietEnabled));
  choices.do_not_disturb_enabled = win::IsChecked(Control(kDoNotDisturbEnabled));
  choices.call_enabled = win::IsChecked(Control(kCallEnabled));
  WorkingHours& hours = choices.working_hours;
  hours.enabled = win::IsChecked(Control(kWorkingHoursEnabled));
  for (int day = 0; day < kDaysPerWeek; ++day)
    hours.days[day] = win::IsChecked(Control(kWorkingDayFirst + day));
  hours.start_minute = ChosenTime(kWorkFrom, base.working_hours.start_minute);
  hours.end_minute = ChosenTime(kWorkTo, base.working_hours.end_minute);
  return choices;
}

void TimingPage::SetChoices(const BehaviourChoices& choices) {
  filling_ = true;
  win::SetChecked(Control(kAwayEnabled), choices.away_enabled);
  SendMessageW(Control(kAwayMinutesSpin), UDM_SETPOS32, 0, choices.away_minutes);
  win::SetChecked(Control(kAwayIsBreak), choices.away_counts_as_break);
  win::SetChecked(Control(kQuietEnabled), choices.quiet_enabled);
  win::SetChecked(Control(kDoNotDisturbEnabled), choices.do_not_disturb_enabled);
  win::SetChecked(Control(kCallEnabled), choices.call_enabled);
  const WorkingHours& hours = choices.working_hours;
  win::SetChecked(Control(kWorkingHoursEnabled), hours.enabled);
  for (int day = 0; day < kDaysPerWeek; ++day)
    win::SetChecked(Control(kWorkingDayFirst + day), hours.days[day]);
  ShowTime(kWorkFrom, hours.start_minute);
  ShowTime(kWorkTo, hours.end_minute);
  EnableParts();
  filling_ = false;
}

// Built afresh at each showing, so that a change of the user's time format shows.
void TimingPage::ShowTime(int id, int minute) {
  std::vector<int>& minutes = id == kWorkFrom ? from_minutes_ : to_minutes_;
  minutes.clear();
  for (int m = 0; m < kMinutesPerDay; m += kQuarterHour) minutes.push_back(m);
  if (minute % kQuarterHour != 0)
    minutes.insert(std::upper_bound(minutes.begin(), minutes.end(), minute), minute);
  HWND list = Control(id);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (int m : minutes) win::AddComboItem(list, win::TimeOfDayText(m));
  const auto at = std::find(minutes.begin(), minutes.end(), minute);
  SendMessageW(list, CB_SETCURSEL, at == minutes.end() ? 0 : at - minutes.begin(), 0);
}

int TimingPage::ChosenTime(int id, int fallback) const {
  const std::vector<int>& minutes = id == kWorkFrom ? from_minutes_ : to_minutes_;
  const auto index = static_cast<std::size_t>(SendMessageW(Control(id), CB_GETCURSEL, 0, 0));
  return index < minutes.size() ? minutes[index] : fallback;
}

// What a switched-off choice governs is greyed.
void TimingPage::EnableParts() {
  const bool away = win::IsChecked(Control(kAwayEnabled));
  for (int id : {kAwayMinutes, kAwayMinutesSpin, kAwayIsBreak}) EnableWindow(Control(id), away);
  const bool hours = win::IsChecked(Control(kWorkingHoursEnabled));
  for (int id = kWorkingDayFirst; id <= kWorkTo; ++id) EnableWindow(Control(id), hours);
}

}  // namespace luvek

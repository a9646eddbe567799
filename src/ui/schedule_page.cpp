#include "ui/schedule_page.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <optional>
#include <string>

#include "base/typed_time.h"
#include "base/ui_text.h"
#include "win/accessible.h"
#include "win/control_rows.h"
#include "win/controls.h"
#include "win/text.h"
#include "win/texts.h"
#include "win/time_text.h"

namespace luvek {
namespace {

constexpr int kDays = 7;
// A time written as the note's example of what to type.
constexpr int kExampleMinute = 17 * 60 + 30;

std::vector<win::ControlSpec> DayBoxes() {
  std::vector<win::ControlSpec> boxes;
  for (int day = 0; day < kDays; ++day) {
    boxes.push_back({kScheduleDayFirst + day, WC_BUTTONW, 0, 35 + 35 * day, 0, 35, 20,
                     BS_AUTOCHECKBOX | WS_TABSTOP});
  }
  return boxes;
}

// The page's rows from top to bottom, each row's controls from left to right: the tab
// order, but for "At times of day", which joins the other two choices of when (see
// GroupChoices).
const win::LaidOutRows& Rows() {
  static const win::LaidOutRows rows = win::LayOutRows({
      {10, {{kScheduleLabel, WC_STATICW, IDS_SHOW_THE_REMINDER, 9, 0, 200, 14, SS_LEFT}}},
      {3,
       {{kScheduleAlways, WC_BUTTONW, IDS_SCHEDULE_ALWAYS, 17, 0, 200, 20,
         BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP}}},
      {3,
       {{kScheduleEvery, WC_BUTTONW, IDS_SCHEDULE_EVERY, 17, 0, 50, 20, BS_AUTORADIOBUTTON},
        {kEveryMinutes, WC_EDITW, 0, 88, 0, 44, 20, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP},
        {kMinutesLabel, WC_STATICW, IDS_SCHEDULE_MINUTES, 150, 3, 80, 14, SS_LEFT | SS_NOPREFIX}}},
      {1,
       {{kKeepToClock, WC_BUTTONW, IDS_KEEP_TO_CLOCK, 35, 0, 243, 20,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {3,
       {{kScheduleAtTimes, WC_BUTTONW, IDS_SCHEDULE_AT_TIMES, 17, 0, 200, 20, BS_AUTORADIOBUTTON}}},
      {2,
       {{kTimesOfDay, WC_LISTBOXW, 0, 35, 0, 80, 68,
         LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
        {kTypedTime, WC_EDITW, 0, 121, 1, 66, 20, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {kAddTime, WC_BUTTONW, IDS_ADD_TIME, 193, 0, 85, 22, BS_PUSHBUTTON | WS_TABSTOP},
        {kChangeTime, WC_BUTTONW, IDS_CHANGE_TIME, 193, 23, 85, 22, BS_PUSHBUTTON | WS_TABSTOP},
        {kRemoveTime, WC_BUTTONW, IDS_REMOVE_TIME, 193, 46, 85, 22, BS_PUSHBUTTON | WS_TABSTOP}}},
      {3, DayBoxes()},
      {1, {{kTimeNote, WC_STATICW, 0, 35, 0, 243, 26, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL}}},
      {3,
       {{kForLabel, WC_STATICW, IDS_SHOWING_FOR, 17, 3, 66, 14, SS_LEFT},
        {kForSeconds, WC_EDITW, 0, 88, 0, 44, 20, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP},
        {kSecondsLabel, WC_STATICW, IDS_SECONDS, 150, 3, 80, 14, SS_LEFT | SS_NOPREFIX}}},
      {1,
       {{kUntilAnswered, WC_BUTTONW, IDS_UNTIL_ANSWERED, 35, 0, 243, 20,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {10,
       {{kSnoozeLabel, WC_STATICW, IDS_SNOOZE_FOR, 9, 4, 75, 14, SS_LEFT},
        {kSnoozeLength, WC_COMBOBOXW, 0, 88, 0, 100, 200,
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP}}},
      {6, {{kCatchUp, WC_BUTTONW, IDS_CATCH_UP, 9, 0, 269, 22, BS_AUTOCHECKBOX | WS_TABSTOP}}},
  });
  return rows;
}

int SnoozeIndexOf(int minutes) {
  const auto* at = std::find(kSnoozeMinutes.begin(), kSnoozeMinutes.end(), minutes);
  if (at == kSnoozeMinutes.end())
    at = std::find(kSnoozeMinutes.begin(), kSnoozeMinutes.end(), kDefaultSnoozeMinutes);
  return static_cast<int>(at - kSnoozeMinutes.begin());
}

}  // namespace

int SchedulePage::Bottom() { return Rows().bottom; }

void SchedulePage::Create(HWND tab_control, const RECT& area, HFONT font) {
  sheet_.Create(tab_control, area);
  for (const auto& row : Rows().controls) win::CreateControl(sheet_.Handle(), row, font);
  GroupChoices();
  GiveDaysAccessKeys();
  SetWindowLongPtrW(
      win::AttachSpin(sheet_.Handle(), Control(kEveryMinutes), kMinEveryMinutes, kMaxEveryMinutes),
      GWLP_ID, kEveryMinutesSpin);
  SetWindowLongPtrW(
      win::AttachSpin(sheet_.Handle(), Control(kForSeconds), kMinForSeconds, kMaxForSeconds),
      GWLP_ID, kForSecondsSpin);
  for (int minutes : kSnoozeMinutes) {
    win::AddComboItem(Control(kSnoozeLength),
                      win::Text(IDS_SNOOZE_MINUTES, {std::to_wstring(minutes)}));
  }
  // Fields with no label just before them are named as a label would name them.
  win::SetAccessibleName(Control(kEveryMinutes), win::Text(IDS_MINUTES_BETWEEN_NAME));
  win::SetAccessibleName(Control(kForSeconds), win::Text(IDS_SECONDS_SHOWN_NAME));
  win::SetAccessibleName(Control(kTimesOfDay), win::Text(IDS_TIMES_OF_DAY_NAME));
  win::SetAccessibleName(Control(kTypedTime), win::Text(IDS_TYPED_TIME_NAME));
  Show(Reminder{});
}

// Made in the order of the rows, "At times of day" would start a group of its own after
// the minutes' field, and neither the arrow keys nor the buttons' own unticking would
// join it to the other two.
void SchedulePage::GroupChoices() {
  SetWindowPos(Control(kScheduleAtTimes), Control(kScheduleEvery), 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The days' names are the system's: each takes a letter no other control of the page
// has, where it has one.
void SchedulePage::GiveDaysAccessKeys() {
  std::u16string keys_taken;
  for (const auto& row : Rows().controls) {
    if (row.text) keys_taken += AccessKeyOf(win::ToU16(win::Text(row.text))).value_or(u' ');
  }
  std::vector<std::u16string> days;
  for (int day = 0; day < kDays; ++day) days.push_back(win::ToU16(win::ShortestDayName(day)));
  const std::vector<std::u16string> marked = WithAccessKeys(days, keys_taken);
  for (int day = 0; day < kDays; ++day) {
    SetWindowTextW(Control(kScheduleDayFirst + day), win::ToWide(marked[day]).c_str());
  }
}

void SchedulePage::Layout(HFONT font, UINT dpi) {
  for (const auto& row : Rows().controls) win::PlaceControl(Control(row.id), row, font, dpi);
  // A spin box places itself beside its field when told the field again.
  SendMessageW(Control(kEveryMinutesSpin), UDM_SETBUDDY,
               reinterpret_cast<WPARAM>(Control(kEveryMinutes)), 0);
  SendMessageW(Control(kForSecondsSpin), UDM_SETBUDDY,
               reinterpret_cast<WPARAM>(Control(kForSeconds)), 0);
  win::WidenToEntries(Control(kSnoozeLength), dpi);
}

ScheduleChange SchedulePage::OnCommand(int id, int code) {
  if (filling_) return ScheduleChange::kNone;
  const bool clicked = code == BN_CLICKED;
  switch (id) {
    case IDOK:  // Enter
      if (GetFocus() != Control(kTypedTime)) return ScheduleChange::kNone;
      return TakeTypedTime(false) ? ScheduleChange::kSchedule : ScheduleChange::kNone;
    case kAddTime:
    case kChangeTime:
      if (!clicked) return ScheduleChange::kNone;
      return TakeTypedTime(id == kChangeTime) ? ScheduleChange::kSchedule : ScheduleChange::kNone;
    case kRemoveTime:
      return clicked && RemoveSelectedTime() ? ScheduleChange::kSchedule : ScheduleChange::kNone;
    case kTimesOfDay:
      if (code == LBN_SELCHANGE) {
        const int selected = win::ListSelection(Control(kTimesOfDay));
        if (selected >= 0) {
          SetWindowTextW(Control(kTypedTime), win::TimeOfDayText(times_[selected]).c_str());
        }
        EnableParts();
      }
      return ScheduleChange::kNone;
    case kTypedTime:
      // The time as the list writes it once the user leaves; a text that is no time stays.
      if (code == EN_KILLFOCUS) {
        const std::wstring typed = win::ControlText(Control(kTypedTime));
        if (const auto minute = TypedTimeOfDay(win::ToU16(typed), win::UserDayHalfMarks())) {
          SetWindowTextW(Control(kTypedTime), win::TimeOfDayText(*minute).c_str());
        }
      }
      return ScheduleChange::kNone;
    case kEveryMinutes:
    case kForSeconds:
      if (code == EN_KILLFOCUS) TidyNumbers();
      return code == EN_CHANGE ? ScheduleChange::kSchedule : ScheduleChange::kNone;
    case kSnoozeLength:
      return code == CBN_SELCHANGE ? ScheduleChange::kSnoozeLength : ScheduleChange::kNone;
    case kCatchUp:
      return clicked ? ScheduleChange::kCatchUp : ScheduleChange::kNone;
    case kScheduleAlways:
    case kScheduleEvery:
    case kScheduleAtTimes:
    case kKeepToClock:
    case kUntilAnswered:
      EnableParts();
      return clicked ? ScheduleChange::kSchedule : ScheduleChange::kNone;
  }
  const bool day = id >= kScheduleDayFirst && id < kScheduleDayFirst + kDays;
  return day && clicked ? ScheduleChange::kSchedule : ScheduleChange::kNone;
}

ReminderSchedule SchedulePage::Schedule() const {
  ReminderSchedule schedule;
  schedule.always = win::IsChecked(Control(kScheduleAlways));
  schedule.at_times_of_day = win::IsChecked(Control(kScheduleAtTimes));
  schedule.every_minutes = win::NumberIn(Control(kEveryMinutes), kMinEveryMinutes, kMaxEveryMinutes,
                                         ReminderSchedule{}.every_minutes);
  schedule.for_seconds = win::NumberIn(Control(kForSeconds), kMinForSeconds, kMaxForSeconds,
                                       ReminderSchedule{}.for_seconds);
  schedule.keep_to_clock = win::IsChecked(Control(kKeepToClock));
  schedule.times_of_day = times_;
  for (int day = 0; day < kDays; ++day)
    schedule.days[day] = win::IsChecked(Control(kScheduleDayFirst + day));
  schedule.until_answered = win::IsChecked(Control(kUntilAnswered));
  return schedule;
}

int SchedulePage::SnoozeMinutes() const {
  const int chosen = win::ComboSelection(Control(kSnoozeLength));
  return chosen >= 0 && chosen < static_cast<int>(kSnoozeMinutes.size()) ? kSnoozeMinutes[chosen]
                                                                         : kDefaultSnoozeMinutes;
}

bool SchedulePage::CatchUp() const { return win::IsChecked(Control(kCatchUp)); }

void SchedulePage::Show(const Reminder& reminder) {
  filling_ = true;
  const ReminderSchedule& schedule = reminder.schedule;
  const bool at_times = !schedule.always && schedule.at_times_of_day;
  win::SetChecked(Control(kScheduleAlways), schedule.always);
  win::SetChecked(Control(kScheduleEvery), !schedule.always && !at_times);
  win::SetChecked(Control(kScheduleAtTimes), at_times);
  SendMessageW(Control(kEveryMinutesSpin), UDM_SETPOS32, 0, schedule.every_minutes);
  SendMessageW(Control(kForSecondsSpin), UDM_SETPOS32, 0, schedule.for_seconds);
  win::SetChecked(Control(kKeepToClock), schedule.keep_to_clock);
  times_ = schedule.times_of_day;
  std::sort(times_.begin(), times_.end());
  times_.erase(std::unique(times_.begin(), times_.end()), times_.end());
  ShowTimes(-1);
  SetWindowTextW(Control(kTypedTime), L"");
  for (int day = 0; day < kDays; ++day)
    win::SetChecked(Control(kScheduleDayFirst + day), schedule.days[day]);
  win::SetChecked(Control(kUntilAnswered), schedule.until_answered);
  win::SetComboSelection(Control(kSnoozeLength), SnoozeIndexOf(reminder.snooze_minutes));
  win::SetChecked(Control(kCatchUp), reminder.catch_up);
  ShowNote(L"");
  EnableParts();
  filling_ = false;
}

bool SchedulePage::TakeTypedTime(bool replace) {
  HWND field = Control(kTypedTime);
  const std::wstring typed = win::ControlText(field);
  const std::optional<int> minute = TypedTimeOfDay(win::ToU16(typed), win::UserDayHalfMarks());
  const int selected = win::ListSelection(Control(kTimesOfDay));
  replace = replace && selected >= 0;
  const bool listed = minute && std::find(times_.begin(), times_.end(), *minute) != times_.end();
  std::wstring why;
  if (!minute) {
    why = win::Text(IDS_NOT_A_TIME, {typed, win::TimeOfDayText(kExampleMinute)});
  } else if (listed && !(replace && times_[selected] == *minute)) {
    why = win::Text(IDS_TIME_LISTED, {win::TimeOfDayText(*minute)});
  } else if (!replace && times_.size() >= static_cast<std::size_t>(kMaxTimesOfDay)) {
    why = win::Text(IDS_AT_MOST_TIMES, {std::to_wstring(kMaxTimesOfDay)});
  }
  if (!why.empty()) {
    ShowNote(why);
    // The keyboard goes back to what was typed, to mend it.
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    return false;
  }
  ShowNote(L"");
  if (replace) times_.erase(times_.begin() + selected);
  times_.insert(std::upper_bound(times_.begin(), times_.end(), *minute), *minute);
  ShowTimes(*minute);
  SetWindowTextW(field, L"");
  return true;
}

bool SchedulePage::RemoveSelectedTime() {
  const int selected = win::ListSelection(Control(kTimesOfDay));
  if (selected < 0) return false;
  // Greyed for a moment as the list is written again, Remove would lose the keyboard.
  const bool had_keyboard = GetFocus() == Control(kRemoveTime);
  times_.erase(times_.begin() + selected);
  ShowTimes(-1);
  // The one after it, or the new last, so that Remove pressed again goes on.
  if (!times_.empty()) {
    win::SetListSelection(Control(kTimesOfDay),
                          std::min(selected, static_cast<int>(times_.size()) - 1));
  }
  ShowNote(L"");
  EnableParts();
  // With the last time gone, the keyboard goes on where a time is typed.
  if (had_keyboard)
    SetFocus(Control(IsWindowEnabled(Control(kRemoveTime)) ? kRemoveTime : kTypedTime));
  return true;
}

// Written afresh at each showing, so that a change of the user's time format shows.
void SchedulePage::ShowTimes(int selected_minute) {
  HWND list = Control(kTimesOfDay);
  win::ClearListBox(list);
  for (int minute : times_) win::AddListItem(list, win::TimeOfDayText(minute));
  const auto at = std::find(times_.begin(), times_.end(), selected_minute);
  win::SetListSelection(list, at == times_.end() ? -1 : static_cast<int>(at - times_.begin()));
  EnableParts();
}

// The note speaks as an alert, so that a screen reader reads it out as it comes.
void SchedulePage::ShowNote(const std::wstring& note) {
  HWND shown = Control(kTimeNote);
  SetWindowTextW(shown, note.c_str());
  ShowWindow(shown, note.empty() ? SW_HIDE : SW_SHOWNA);
  if (note.empty()) return;
  win::SetAccessibleName(shown, note, ROLE_SYSTEM_ALERT);
  NotifyWinEvent(EVENT_SYSTEM_ALERT, shown, OBJID_CLIENT, CHILDID_SELF);
}

// The text becomes the number the schedule uses; as that number has not changed,
// nothing is reported.
void SchedulePage::TidyNumbers() {
  const ReminderSchedule schedule = Schedule();
  filling_ = true;
  SendMessageW(Control(kEveryMinutesSpin), UDM_SETPOS32, 0, schedule.every_minutes);
  SendMessageW(Control(kForSecondsSpin), UDM_SETPOS32, 0, schedule.for_seconds);
  filling_ = false;
}

// What the choice of when does not use is greyed.
void SchedulePage::EnableParts() {
  const bool every = win::IsChecked(Control(kScheduleEvery));
  const bool at_times = win::IsChecked(Control(kScheduleAtTimes));
  const bool always = !every && !at_times;
  for (int id : {kEveryMinutes, kEveryMinutesSpin, kKeepToClock}) EnableWindow(Control(id), every);
  for (int id : {kTimesOfDay, kTypedTime, kAddTime}) EnableWindow(Control(id), at_times);
  const bool selected = win::ListSelection(Control(kTimesOfDay)) >= 0;
  for (int id : {kChangeTime, kRemoveTime}) EnableWindow(Control(id), at_times && selected);
  for (int day = 0; day < kDays; ++day) EnableWindow(Control(kScheduleDayFirst + day), at_times);
  EnableWindow(Control(kUntilAnswered), !always);
  const bool seconds = !always && !win::IsChecked(Control(kUntilAnswered));
  for (int id : {kForSeconds, kForSecondsSpin}) EnableWindow(Control(id), seconds);
}

}  // namespace luvek

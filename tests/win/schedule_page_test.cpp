// The settings window's Schedule page, in the test process with a listener that writes
// down what it hears: what the page shows of a reminder, what it reports as the user
// works its controls (through their own handlers: a click, typed text, the dialog keys),
// the times of day typed, listed and refused, and what a screen reader learns.
#include "ui/schedule_page.h"

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "base/typed_time.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/in_process_program.h"
#include "support/no_events.h"
#include "support/process_helpers.h"
#include "ui/settings_window.h"
#include "win/controls.h"
#include "win/screen.h"
#include "win/text.h"
#include "win/texts.h"
#include "win/time_text.h"

extern "C" decltype(&NotifyWinEvent) __imp_NotifyWinEvent;

namespace luvek::test {
namespace {

// The page's events, each with its value, in the order heard.
class ScheduleEvents : public NoEvents {
 public:
  std::vector<ReminderSchedule> schedules;
  std::vector<std::wstring> heard;

  void OnScheduleChanged(const ReminderSchedule& schedule) override {
    schedules.push_back(schedule);
    heard.push_back(L"schedule");
  }
  void OnSnoozeLengthChosen(int minutes) override {
    heard.push_back(L"snooze " + std::to_wstring(minutes));
  }
  void OnCatchUpChanged(bool catch_up) override {
    heard.push_back(L"catch-up " + std::to_wstring(catch_up));
  }
};

constexpr int At(int hour, int minute) { return hour * 60 + minute; }

ReminderSchedule AtTimes(std::vector<int> times) {
  ReminderSchedule schedule;
  schedule.always = false;
  schedule.at_times_of_day = true;
  schedule.times_of_day = std::move(times);
  return schedule;
}

Settings WithReminder(const Reminder& reminder) {
  Settings settings;
  settings.reminders = {reminder};
  return settings;
}

class SchedulePageTest : public testing::Test {
 protected:
  HWND Control(int id) const { return window_.Control(id); }
  void Click(int id) const { SendMessageW(Control(id), BM_CLICK, 0, 0); }
  bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
  // Shown on its page, whether or not the window is on the screen.
  bool Shown(int id) const { return (GetWindowLongW(Control(id), GWL_STYLE) & WS_VISIBLE) != 0; }
  void Show(const ReminderSchedule& schedule) const {
    Reminder reminder;
    reminder.schedule = schedule;
    window_.Show(WithReminder(reminder), 0);
  }
  // As typing does, with the notifications an edit control sends.
  void Type(int id, const std::wstring& text) const {
    SendMessageW(Control(id), EM_SETSEL, 0, -1);
    SendMessageW(Control(id), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  }
  void AddTyped(const std::wstring& text) const {
    Type(kTypedTime, text);
    Click(kAddTime);
  }
  // A click on an entry of the times' list, as the list reports it.
  void SelectTime(int index) const {
    HWND list = Control(kTimesOfDay);
    win::SetListSelection(list, index);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kTimesOfDay, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  }
  std::vector<std::wstring> Listed() const {
    std::vector<std::wstring> entries;
    HWND list = Control(kTimesOfDay);
    for (int i = 0; i < win::ListItemCount(list); ++i)
      entries.push_back(win::ListItemText(list, i));
    return entries;
  }
  static std::vector<std::wstring> TextsOf(const std::vector<int>& minutes) {
    std::vector<std::wstring> texts;
    for (int minute : minutes) texts.push_back(win::TimeOfDayText(minute));
    return texts;
  }
  std::wstring Note() const {
    return Shown(kTimeNote) ? win::ControlText(Control(kTimeNote)) : L"";
  }

  ScheduleEvents events_;
  // Hidden: its controls work the same, and Wine would wait for a window manager.
  mutable SettingsWindow window_{events_};
};

// Whatever a reminder's schedule, snooze length and catch-up, the page shows them as
// they are, reads them back the same, and reports nothing while it shows them.
TEST_F(SchedulePageTest, ShowsEachScheduleAndReadsItBackSilently) {
  ReminderSchedule every;
  every.always = false;
  every.every_minutes = 45;
  every.for_seconds = 12;
  every.keep_to_clock = true;
  ReminderSchedule at_times = AtTimes({At(9, 0), At(12, 30), At(17, 45)});
  at_times.days = {true, true, true, true, true, false, false};
  at_times.until_answered = true;
  at_times.for_seconds = 90;
  ReminderSchedule full = AtTimes({});
  for (int hour = 8; hour < 20; ++hour) full.times_of_day.push_back(At(hour, 15));
  const struct {
    const char* what;
    ReminderSchedule schedule;
    int snooze_minutes;
    bool catch_up;
  } cases[] = {
      {"always", ReminderSchedule{}, 10, true},
      {"every 45 minutes on the clock", every, 5, false},
      {"at three times on working days, until answered", at_times, 30, true},
      {"at twelve times", full, 15, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reminder reminder;
    reminder.schedule = c.schedule;
    reminder.snooze_minutes = c.snooze_minutes;
    reminder.catch_up = c.catch_up;
    window_.Show(WithReminder(reminder), 0);
    EXPECT_EQ(window_.Schedule(), c.schedule);
    EXPECT_EQ(window_.SnoozeMinutes(), c.snooze_minutes);
    EXPECT_EQ(window_.CatchUp(), c.catch_up);
    EXPECT_EQ(Listed(), TextsOf(c.schedule.times_of_day));
  }
  EXPECT_EQ(win::ComboItemText(Control(kSnoozeLength), 3), L"30 minutes");
  PumpMessages(50);
  EXPECT_TRUE(events_.heard.empty());
}

// What a choice of when does not use is greyed: the minutes and the clock for every N
// minutes, the times and days for times of day, the seconds unless a showing ends by
// itself.
TEST_F(SchedulePageTest, WhatTheChoiceDoesNotUseIsGreyed) {
  const struct {
    int choice;
    bool until_answered;
    bool minutes, times, seconds, until;
  } cases[] = {
      {kScheduleAlways, false, false, false, false, false},
      {kScheduleEvery, false, true, false, true, true},
      {kScheduleEvery, true, true, false, false, true},
      {kScheduleAtTimes, false, false, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.choice << " " << c.until_answered);
    ReminderSchedule schedule = AtTimes({At(9, 0)});
    schedule.until_answered = c.until_answered;
    Show(schedule);
    Click(c.choice);
    for (int id : {kEveryMinutes, kKeepToClock}) EXPECT_EQ(Enabled(id), c.minutes) << id;
    for (int id : std::initializer_list<int>{kTimesOfDay, kTypedTime, kAddTime, kScheduleDayFirst,
                                             kScheduleDayFirst + 6})
      EXPECT_EQ(Enabled(id), c.times) << id;
    EXPECT_EQ(Enabled(kForSeconds), c.seconds);
    EXPECT_EQ(Enabled(kUntilAnswered), c.until);
    EXPECT_TRUE(Enabled(kSnoozeLength));
    EXPECT_TRUE(Enabled(kCatchUp));
  }
}

// The user's changes are reported as they are made, each with the whole schedule: the
// three choices are one group, so choosing one unticks the others.
TEST_F(SchedulePageTest, ReportsEachChangeWithTheWholeSchedule) {
  Show(ReminderSchedule{});
  Click(kScheduleAtTimes);
  EXPECT_FALSE(win::IsChecked(Control(kScheduleAlways)));
  EXPECT_FALSE(win::IsChecked(Control(kScheduleEvery)));
  ASSERT_EQ(events_.schedules.size(), 1u);
  EXPECT_FALSE(events_.schedules.back().always);
  EXPECT_TRUE(events_.schedules.back().at_times_of_day);

  AddTyped(L"17:30");
  AddTyped(L" 9:05 ");
  AddTyped(L"7pm");
  EXPECT_EQ(events_.schedules.back().times_of_day,
            (std::vector<int>{At(9, 5), At(17, 30), At(19, 0)}))
      << "in the order of the day";
  EXPECT_EQ(Listed(), TextsOf({At(9, 5), At(17, 30), At(19, 0)}));
  EXPECT_EQ(win::ControlText(Control(kTypedTime)), L"") << "ready for the next";
  EXPECT_EQ(win::ListSelection(Control(kTimesOfDay)), 2) << "the one added";

  // Chosen in the list, a time comes into the field to be changed.
  SelectTime(0);
  EXPECT_EQ(win::ControlText(Control(kTypedTime)), win::TimeOfDayText(At(9, 5)));
  ASSERT_TRUE(Enabled(kChangeTime));
  Type(kTypedTime, L"21:45");
  Click(kChangeTime);
  EXPECT_EQ(events_.schedules.back().times_of_day,
            (std::vector<int>{At(17, 30), At(19, 0), At(21, 45)}));
  SelectTime(1);
  Click(kRemoveTime);
  EXPECT_EQ(events_.schedules.back().times_of_day, (std::vector<int>{At(17, 30), At(21, 45)}));
  EXPECT_EQ(win::ListSelection(Control(kTimesOfDay)), 1) << "the next, for another Remove";

  Click(kScheduleDayFirst + 6);  // Sunday
  EXPECT_FALSE(events_.schedules.back().days[6]);
  EXPECT_TRUE(events_.schedules.back().days[5]);
  Click(kUntilAnswered);
  EXPECT_TRUE(events_.schedules.back().until_answered);
  Click(kScheduleEvery);
  Click(kKeepToClock);
  Type(kEveryMinutes, L"30");
  const ReminderSchedule& last = events_.schedules.back();
  EXPECT_FALSE(last.at_times_of_day);
  EXPECT_TRUE(last.keep_to_clock);
  EXPECT_EQ(last.every_minutes, 30);
  EXPECT_EQ(last.times_of_day, (std::vector<int>{At(17, 30), At(21, 45)}))
      << "the times stay for the day they are chosen again";
  EXPECT_EQ(last, window_.Schedule());

  events_.heard.clear();
  HWND snooze = Control(kSnoozeLength);
  win::SetComboSelection(snooze, 3);
  SendMessageW(GetParent(snooze), WM_COMMAND, MAKEWPARAM(kSnoozeLength, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(snooze));
  Click(kCatchUp);
  EXPECT_EQ(events_.heard, (std::vector<std::wstring>{L"snooze 30", L"catch-up 0"}));
}

// A text that is not a time, a time listed already, or a thirteenth time changes
// nothing: the list and the schedule stay, the text typed stays to be mended, and the
// note below the days says why; the next time that is taken clears the note.
TEST_F(SchedulePageTest, ATimeThatCannotBeTakenLosesNothingAndSaysWhy) {
  Show(AtTimes({At(9, 0), At(13, 0)}));
  const std::vector<std::wstring> before = Listed();
  const struct {
    const wchar_t* typed;
    int button;
    std::wstring note;
  } cases[] = {
      {L"25:70", kAddTime, win::Text(IDS_NOT_A_TIME, {L"25:70", win::TimeOfDayText(At(17, 30))})},
      {L"half past", kAddTime,
       win::Text(IDS_NOT_A_TIME, {L"half past", win::TimeOfDayText(At(17, 30))})},
      {L"13:00", kAddTime, win::Text(IDS_TIME_LISTED, {win::TimeOfDayText(At(13, 0))})},
      {L"9:7", kChangeTime, win::Text(IDS_NOT_A_TIME, {L"9:7", win::TimeOfDayText(At(17, 30))})},
      {L"13:00", kChangeTime, win::Text(IDS_TIME_LISTED, {win::TimeOfDayText(At(13, 0))})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win::ToU16(c.typed).size());
    SelectTime(0);
    Type(kTypedTime, c.typed);
    Click(c.button);
    EXPECT_EQ(Note(), c.note);
    // What is no time stays as typed; a time may be written again as the list writes it.
    const std::wstring kept = win::ControlText(Control(kTypedTime));
    const auto typed_minute = TypedTimeOfDay(win::ToU16(c.typed), win::UserDayHalfMarks());
    if (typed_minute) {
      EXPECT_EQ(TypedTimeOfDay(win::ToU16(kept), win::UserDayHalfMarks()), typed_minute);
    } else {
      EXPECT_EQ(kept, c.typed);
    }
    EXPECT_EQ(Listed(), before);
  }
  EXPECT_TRUE(events_.schedules.empty());
  EXPECT_EQ(window_.Schedule().times_of_day, (std::vector<int>{At(9, 0), At(13, 0)}));

  AddTyped(L"10:00");
  EXPECT_EQ(Note(), L"") << "a time taken clears it";

  for (int hour = 11; Listed().size() < 12; ++hour) AddTyped(std::to_wstring(hour) + L":30");
  ASSERT_EQ(events_.schedules.back().times_of_day.size(), 12u);
  events_.schedules.clear();
  AddTyped(L"23:00");
  EXPECT_EQ(Note(), win::Text(IDS_AT_MOST_TIMES, {L"12"}));
  EXPECT_EQ(Listed().size(), 12u);
  EXPECT_TRUE(events_.schedules.empty());
  // A full list still takes a change of one of its times.
  SelectTime(11);
  Type(kTypedTime, L"23:00");
  Click(kChangeTime);
  ASSERT_EQ(events_.schedules.size(), 1u);
  EXPECT_EQ(events_.schedules.back().times_of_day.back(), At(23, 0));
  EXPECT_EQ(events_.schedules.back().times_of_day.size(), 12u);
}

// A screen reader hears the list and the field by names of their own, and the note as an
// alert the moment it comes.
TEST_F(SchedulePageTest, TheNoteIsAnAlertAndTheFieldsHaveNames) {
  static std::vector<HWND> alerted;
  alerted.clear();
  ImportOverride<decltype(&NotifyWinEvent)> events(
      __imp_NotifyWinEvent, [](DWORD event, HWND window, LONG object, LONG child) {
        if (event == EVENT_SYSTEM_ALERT && object == OBJID_CLIENT && child == CHILDID_SELF)
          alerted.push_back(window);
      });
  Show(AtTimes({}));
  AddTyped(L"x");
  EXPECT_EQ(alerted, std::vector<HWND>{Control(kTimeNote)});
  ASSERT_NE(Note(), L"");
  // The list's and the field's roles are the standard objects'.
  const struct {
    int id;
    std::wstring name;
    LONG role;
  } cases[] = {
      {kTimesOfDay, win::Text(IDS_TIMES_OF_DAY_NAME), 0},
      {kTypedTime, win::Text(IDS_TYPED_TIME_NAME), 0},
      {kTimeNote, Note(), ROLE_SYSTEM_ALERT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    win::ComPtr<IAccessible> object;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(Control(c.id), OBJID_CLIENT, IID_IAccessible,
                                                     reinterpret_cast<void**>(object.Put()))));
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    ASSERT_TRUE(SUCCEEDED(object->get_accName(self, &name)) && name);
    EXPECT_EQ(std::wstring(name), c.name);
    SysFreeString(name);
    VARIANT role{};
    ASSERT_TRUE(SUCCEEDED(object->get_accRole(self, &role)));
    if (c.role) EXPECT_EQ(role.lVal, c.role);
  }
}

// The dialog keys as the program's loop gives them to the window (IsDialogMessage).
void PumpDialogKeys(HWND window, DWORD duration_ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (IsDialogMessageW(window, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  } while (GetTickCount() - start < duration_ms);
}

void TypeKeys(const std::wstring& text) {
  std::vector<INPUT> keys;
  for (wchar_t c : text) {
    INPUT key{};
    key.type = INPUT_KEYBOARD;
    key.ki.wScan = c;
    key.ki.dwFlags = KEYEVENTF_UNICODE;
    keys.push_back(key);
    key.ki.dwFlags |= KEYEVENTF_KEYUP;
    keys.push_back(key);
  }
  Send(keys);
}

// From the keyboard alone: the arrow keys move among the three choices of when, Tab
// goes on to the times' list and the field (skipping what is greyed), and Enter in the
// field adds the time typed; a text that is no time keeps the keyboard in the field.
TEST_F(SchedulePageTest, TimesOfDayFromTheKeyboard) {
  ReminderSchedule every;
  every.always = false;
  Show(every);
  window_.Open(win::WorkArea());
  HWND tabs = GetDlgItem(window_.Handle(), kPages);
  SendMessageW(tabs, TCM_SETCURSEL, 3, 0);
  NMHDR changed{tabs, static_cast<UINT_PTR>(kPages), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(window_.Handle(), WM_NOTIFY, kPages, reinterpret_cast<LPARAM>(&changed));
  ASSERT_TRUE(IsWindowVisible(GetParent(Control(kScheduleEvery))))
      << IsWindowVisible(window_.Handle()) << " " << SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
  for (int i = 0; i < 20 && GetForegroundWindow() != window_.Handle(); ++i) {
    SetForegroundWindow(window_.Handle());
    PumpDialogKeys(window_.Handle(), 100);
  }
  SetFocus(Control(kScheduleEvery));
  Press(VK_DOWN);
  PumpDialogKeys(window_.Handle(), 300);
  EXPECT_EQ(GetFocus(), Control(kScheduleAtTimes)) << "Down: the next choice";
  EXPECT_TRUE(win::IsChecked(Control(kScheduleAtTimes)));
  EXPECT_TRUE(window_.Schedule().at_times_of_day);
  Press(VK_TAB);
  PumpDialogKeys(window_.Handle(), 200);
  EXPECT_EQ(GetFocus(), Control(kTimesOfDay)) << "past the greyed minutes";
  Press(VK_TAB);
  PumpDialogKeys(window_.Handle(), 200);
  ASSERT_EQ(GetFocus(), Control(kTypedTime));
  TypeKeys(L"8:15");
  Press(VK_RETURN);
  PumpDialogKeys(window_.Handle(), 300);
  EXPECT_EQ(window_.Schedule().times_of_day, std::vector<int>{At(8, 15)});
  EXPECT_EQ(GetFocus(), Control(kTypedTime)) << "ready for the next";
  TypeKeys(L"8:75");
  Press(VK_RETURN);
  PumpDialogKeys(window_.Handle(), 300);
  EXPECT_EQ(window_.Schedule().times_of_day, std::vector<int>{At(8, 15)});
  EXPECT_EQ(win::ControlText(Control(kTypedTime)), L"8:75");
  EXPECT_EQ(GetFocus(), Control(kTypedTime));
  EXPECT_TRUE(Shown(kTimeNote));

  // Space on Remove takes the chosen time out and keeps the keyboard there for the next;
  // with none left it goes back to the field.
  TypeKeys(L"9:00");
  Press(VK_RETURN);
  PumpDialogKeys(window_.Handle(), 300);
  ASSERT_EQ(window_.Schedule().times_of_day, (std::vector<int>{At(8, 15), At(9, 0)}));
  Press(VK_TAB, 3);  // Add, Change, Remove
  PumpDialogKeys(window_.Handle(), 300);
  ASSERT_EQ(GetFocus(), Control(kRemoveTime));
  Press(VK_SPACE);
  PumpDialogKeys(window_.Handle(), 300);
  EXPECT_EQ(window_.Schedule().times_of_day, std::vector<int>{At(8, 15)});
  EXPECT_EQ(GetFocus(), Control(kRemoveTime));
  Press(VK_SPACE);
  PumpDialogKeys(window_.Handle(), 300);
  EXPECT_TRUE(window_.Schedule().times_of_day.empty());
  EXPECT_EQ(GetFocus(), Control(kTypedTime));
  window_.Hide();
}

// The program keeps what the page reports in the reminder shown, and saves it.
TEST(ScheduleOfTheProgramTest, TheShownReminderTakesThePagesChoices) {
  ClearStoredSettings();
  {
    InProcessProgram program;
    SendMessageW(program.Control(kScheduleAtTimes), BM_CLICK, 0, 0);
    SendMessageW(program.Control(kTypedTime), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"10:30"));
    SendMessageW(program.Control(kAddTime), BM_CLICK, 0, 0);
    SendMessageW(program.Control(kUntilAnswered), BM_CLICK, 0, 0);
    HWND snooze = program.Control(kSnoozeLength);
    win::SetComboSelection(snooze, 0);
    SendMessageW(GetParent(snooze), WM_COMMAND, MAKEWPARAM(kSnoozeLength, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(snooze));
    SendMessageW(program.Control(kCatchUp), BM_CLICK, 0, 0);
    const Reminder& reminder = program.Settings().reminders[0];
    EXPECT_TRUE(reminder.schedule.at_times_of_day);
    EXPECT_FALSE(reminder.schedule.always);
    EXPECT_EQ(reminder.schedule.times_of_day, std::vector<int>{At(10, 30)});
    EXPECT_TRUE(reminder.schedule.until_answered);
    EXPECT_EQ(reminder.snooze_minutes, 5);
    EXPECT_FALSE(reminder.catch_up);
    program.CloseToTray();  // saves
  }
  {
    // Started again, the program shows what was saved.
    InProcessProgram program;
    const Reminder& reminder = program.Settings().reminders[0];
    EXPECT_EQ(reminder.schedule.times_of_day, std::vector<int>{At(10, 30)});
    EXPECT_TRUE(reminder.schedule.until_answered);
    EXPECT_EQ(win::ListItemText(program.Control(kTimesOfDay), 0), win::TimeOfDayText(At(10, 30)));
    EXPECT_TRUE(win::IsChecked(program.Control(kScheduleAtTimes)));
    EXPECT_EQ(win::ComboSelection(program.Control(kSnoozeLength)), 0);
    EXPECT_FALSE(win::IsChecked(program.Control(kCatchUp)));
  }
  ClearStoredSettings();
}

}  // namespace
}  // namespace luvek::test

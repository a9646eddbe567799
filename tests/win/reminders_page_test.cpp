// The settings window alone, built in the test process with a listener that writes
// down what it hears: the Reminders page, which reminder the other pages show, and the
// texts on the Settings page. The controls are worked through their own handlers (a
// click, a key, a button's BM_CLICK), so the notifications are the ones Windows sends.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "settings/reminder_rules.h"
#include "support/fake_monitors.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "ui/settings_window.h"
#include "win/controls.h"
#include "win/text.h"

extern "C" decltype(&GetOpenFileNameW) __imp_GetOpenFileNameW;

namespace luvek::test {
namespace {

// Every event as one line with its values, in the order heard.
class RecordedEvents : public SettingsEvents {
 public:
  std::vector<std::wstring> heard;

  void OnReminderSelected(std::size_t index) override {
    Hear(L"selected " + std::to_wstring(index));
  }
  void OnAddReminderRequested() override { Hear(L"add"); }
  void OnRemoveReminderRequested(std::size_t index) override {
    Hear(L"remove " + std::to_wstring(index));
  }
  void OnReminderRenamed(std::size_t index, const std::wstring& name) override {
    Hear(L"rename " + std::to_wstring(index) + L" [" + name + L"]");
  }
  void OnReminderEnabledChanged(std::size_t index, bool enabled) override {
    Hear(L"enabled " + std::to_wstring(index) + (enabled ? L" on" : L" off"));
  }
  void OnReminderMonitorChosen(std::size_t index, const MonitorChoice& monitor) override {
    Hear(L"monitor " + std::to_wstring(index) + L" " + win::ToWide(MonitorChoiceToText(monitor)));
  }
  void OnTextsChanged(const std::vector<std::wstring>& texts) override {
    std::wstring line = L"texts";
    for (const std::wstring& text : texts) line += L" " + text;
    Hear(line);
  }
  void OnTextOrderChanged(TextOrder order) override {
    Hear(order == TextOrder::kShuffled ? L"order shuffled" : L"order in order");
  }
  void OnOpacityChanged(int opacity) override { Hear(L"opacity " + std::to_wstring(opacity)); }
  void OnClickThroughChanged(bool click_through) override {
    Hear(L"click-through " + std::to_wstring(click_through));
  }
  void OnStartWithWindowsChanged(bool start) override { Hear(L"start " + std::to_wstring(start)); }
  void OnShowSplashChanged(bool show) override { Hear(L"splash " + std::to_wstring(show)); }
  void OnLanguageChosen(LanguageChoice choice) override {
    Hear(L"language " + win::ToWide(LanguageChoiceToText(choice)));
  }
  void OnPlacementChosen(Alignment) override { Hear(L"placement"); }
  void OnThemeChosen(const std::wstring& id) override { Hear(L"theme " + id); }
  void OnBehaviourChanged(const BehaviourChoices&) override { Hear(L"behaviour"); }
  void OnScheduleChanged(const ReminderSchedule&) override { Hear(L"schedule"); }
  void OnSnoozeLengthChosen(int minutes) override { Hear(L"snooze " + std::to_wstring(minutes)); }
  void OnCatchUpChanged(bool catch_up) override { Hear(L"catch-up " + std::to_wstring(catch_up)); }
  void OnThemeListOpening() override { Hear(L"list opening"); }
  void OnHotkeyChosen(HotkeyCommand command, Hotkey hotkey) override {
    Hear(L"hotkey " + std::to_wstring(static_cast<int>(command)) + L" [" +
         win::ToWide(HotkeyToText(hotkey)) + L"]");
  }
  void OnSoundFileChosen(const std::wstring& path) override { Hear(L"sound file " + path); }
  void OnNewThemeRequested() override { Hear(L"new theme"); }
  void OnEditThemeRequested(const std::wstring& id) override { Hear(L"edit theme " + id); }
  void OnHistoryShown() override {}
  void OnExportHistoryRequested(const std::wstring&) override {}
  void OnClearHistoryRequested() override {}
  void OnClosedToTray() override { Hear(L"closed to tray"); }
  void OnCloseRequested() override { Hear(L"close"); }
  void OnSessionEnding() override { Hear(L"session ending"); }

 private:
  void Hear(const std::wstring& line) { heard.push_back(line); }
};

Reminder MakeReminder(int number, const std::wstring& name, bool enabled) {
  Reminder reminder;
  reminder.number = number;
  reminder.name = name;
  reminder.enabled = enabled;
  return reminder;
}

// Three reminders that differ in every value the pages show.
Settings ThreeReminders() {
  Settings settings;
  settings.reminders = {MakeReminder(1, L"Reminder 1", true), MakeReminder(2, L"Tea", false),
                        MakeReminder(3, L"Walk", true)};
  Reminder& tea = settings.reminders[1];
  tea.texts = {L"Ink", L"Calm"};
  tea.order = TextOrder::kShuffled;
  tea.opacity = 120;
  tea.click_through = false;
  tea.schedule = {.always = false, .every_minutes = 30, .for_seconds = 45};
  tea.place = RememberedPlace{};
  Reminder& walk = settings.reminders[2];
  walk.opacity = 200;
  walk.texts = {L"Calm"};
  walk.schedule = {.always = false, .every_minutes = 90, .for_seconds = 10};
  return settings;
}

Settings WithReminders(int count) {
  Settings settings;
  settings.reminders.clear();
  for (int number = 1; number <= count; ++number) {
    settings.reminders.push_back(MakeReminder(number, L"R" + std::to_wstring(number), true));
  }
  return settings;
}

class RemindersPageTest : public testing::Test {
 protected:
  // The window stays hidden: its controls work the same, and Wine would wait for a
  // window manager at each hiding.
  void SetUp() override { window_.SetThemeIds({L"Calm", L"Ink"}); }

  HWND Control(int id) const { return window_.Control(id); }
  void Click(int id) const { SendMessageW(Control(id), BM_CLICK, 0, 0); }
  bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
  std::vector<std::wstring> Entries() const {
    std::vector<std::wstring> entries;
    for (int i = 0; i < win::ListItemCount(Control(kReminderList)); ++i) {
      entries.push_back(win::ListItemText(Control(kReminderList), i));
    }
    return entries;
  }
  // The user picks a theme in the drop-down list, as the list reports it.
  void ChooseTheme(const std::wstring& id) const {
    HWND list = Control(kThemeList);
    SendMessageW(list, CB_SETCURSEL,
                 SendMessageW(list, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(id.c_str())),
                 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kThemeList, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  }

  RecordedEvents events_;
  // Built at the first control asked for, as the program's own window is.
  mutable SettingsWindow window_{events_};
};

// Showing fills every page for the reminder asked for and reports nothing back.
TEST_F(RemindersPageTest, ShowFillsTheListAndThePagesOfTheSelectedReminderSilently) {
  const Settings settings = ThreeReminders();
  window_.Show(settings, 1);
  window_.SelectTheme(L"Calm");
  PumpMessages(100);
  EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"Reminder 1", L"Tea (off)", L"Walk"}));
  EXPECT_EQ(win::ListSelection(Control(kReminderList)), 1);
  EXPECT_EQ(window_.SelectedReminder(), 1u);
  EXPECT_EQ(win::ControlText(Control(kReminderName)), L"Tea");
  EXPECT_FALSE(win::IsChecked(Control(kReminderEnabled)));
  EXPECT_EQ(window_.Opacity(), 120);
  EXPECT_FALSE(window_.ClickThrough());
  EXPECT_EQ(window_.Schedule(),
            (ReminderSchedule{.always = false, .every_minutes = 30, .for_seconds = 45}));
  EXPECT_TRUE(Enabled(kAlignWhereIPutIt)) << "Tea was dragged somewhere";
  EXPECT_EQ(win::ControlText(Control(kTextsLabel)), L"Texts: Ink, Calm");
  EXPECT_TRUE(win::IsChecked(Control(kShuffleTexts)));
  EXPECT_FALSE(Enabled(kAddText)) << "Calm is among the texts already";
  EXPECT_TRUE(Enabled(kRemoveText));

  // An index past the end shows the last; the first shows its own values again.
  window_.Show(settings, 7);
  EXPECT_EQ(window_.SelectedReminder(), 2u);
  EXPECT_EQ(win::ControlText(Control(kReminderName)), L"Walk");
  EXPECT_TRUE(win::IsChecked(Control(kReminderEnabled)));
  EXPECT_EQ(window_.Opacity(), 200);
  EXPECT_EQ(window_.Schedule(),
            (ReminderSchedule{.always = false, .every_minutes = 90, .for_seconds = 10}));
  EXPECT_FALSE(Enabled(kAlignWhereIPutIt));
  EXPECT_FALSE(win::IsChecked(Control(kShuffleTexts)));
  window_.Show(settings, 0);
  EXPECT_EQ(window_.SelectedReminder(), 0u);
  EXPECT_EQ(win::ControlText(Control(kTextsLabel)), L"Texts: only the chosen theme");
  EXPECT_TRUE(Enabled(kAddText));
  EXPECT_FALSE(Enabled(kRemoveText));
  PumpMessages(100);
  EXPECT_EQ(events_.heard, std::vector<std::wstring>{});
}

// The window is made at the start, its pages a moment later: what it was given before
// shows then, and its theme list answers from the names it was given meanwhile.
TEST_F(RemindersPageTest, WhatIsGivenBeforeThePagesAreBuiltShowsOnceTheyAre) {
  const Settings settings = ThreeReminders();
  window_.Show(settings, 2);
  EXPECT_EQ(window_.SelectTheme(L"calm"), L"Calm") << "as the list names it";
  EXPECT_EQ(window_.SelectTheme(L"Gone"), L"");
  EXPECT_EQ(window_.SelectTheme(L"DEFAULT"), L"Default");
  EXPECT_EQ(window_.SelectTheme(L"ink"), L"Ink");
  EXPECT_EQ(window_.SelectedTheme(), L"Ink");
  window_.SetEditable(true);
  window_.SetCaptureHidingAvailable(false);
  window_.ShowHotkeyNote(HotkeyCommand::kPauseOrResume, L"Ctrl+Alt+P is taken by another program");
  EXPECT_FALSE(window_.PagesBuilt());

  EXPECT_TRUE(PumpMessagesUntil([this] { return window_.PagesBuilt(); }, 2000))
      << "built soon after";
  HWND list = Control(kThemeList);
  EXPECT_EQ(win::ComboItemText(list, win::ComboSelection(list)), L"Ink");
  EXPECT_EQ(win::ComboItemCount(list), 3);
  EXPECT_EQ(win::ControlText(Control(kReminderName)), L"Walk");
  EXPECT_EQ(window_.Opacity(), 200);
  EXPECT_TRUE(Enabled(kEditTheme));
  EXPECT_FALSE(Enabled(kHideFromCapture));
  EXPECT_EQ(win::ControlText(Control(HotkeyNoteId(HotkeyCommand::kPauseOrResume))),
            L"Ctrl+Alt+P is taken by another program");
  EXPECT_EQ(events_.heard, std::vector<std::wstring>{});
}

// A choice in the list by mouse or by keyboard names the reminder chosen.
TEST_F(RemindersPageTest, ChoosingAnEntryReportsItsIndex) {
  struct Case {
    const char* name;
    void (*choose)(HWND list);
    const wchar_t* heard;
  };
  const Case cases[] = {
      {"click on the third",
       [](HWND list) {
         RECT item{};
         SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
         const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
         SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
         SendMessageW(list, WM_LBUTTONUP, 0, at);
       },
       L"selected 2"},
      {"down arrow", [](HWND list) { SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0); }, L"selected 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_.Show(ThreeReminders(), 0);
    events_.heard.clear();
    c.choose(Control(kReminderList));
    EXPECT_EQ(events_.heard, std::vector<std::wstring>{c.heard});
  }
}

TEST_F(RemindersPageTest, ButtonsReportTheSelectedReminder) {
  window_.Show(ThreeReminders(), 1);
  Click(kAddReminder);
  Click(kRemoveReminder);
  Click(kReminderEnabled);
  EXPECT_EQ(Entries()[1], L"Tea") << "enabled, the mark goes";
  Click(kReminderEnabled);
  EXPECT_EQ(Entries()[1], L"Tea (off)");
  EXPECT_EQ(win::ListSelection(Control(kReminderList)), 1) << "the entry stays selected";
  EXPECT_EQ(events_.heard,
            (std::vector<std::wstring>{L"add", L"remove 1", L"enabled 1 on", L"enabled 1 off"}));
}

// The mark is the entry's end: a name that ends like it loses only the mark.
TEST_F(RemindersPageTest, EnablingTakesOffOnlyTheMark) {
  Settings settings = WithReminders(2);
  settings.reminders[1].name = L"Nap (off)";
  settings.reminders[1].enabled = false;
  window_.Show(settings, 1);
  EXPECT_EQ(Entries()[1], L"Nap (off) (off)");
  Click(kReminderEnabled);
  EXPECT_EQ(Entries()[1], L"Nap (off)");
  Click(kReminderEnabled);
  EXPECT_EQ(Entries()[1], L"Nap (off) (off)");
}

// "Rename" reports a name within the rules, trimmed; any other gets the box that says
// the rules, and nothing is reported.
TEST_F(RemindersPageTest, RenameReportsAValidNameAndRefusesAnyOther) {
  const std::wstring rule =
      L"A reminder's name must have 1 to 40 characters (spaces at either end do not count) and "
      L"no control characters.";
  struct Case {
    std::wstring typed;
    std::wstring heard;  // empty: refused
  };
  const Case cases[] = {
      {L"Tea time", L"rename 1 [Tea time]"},
      {L"  Stretch  ", L"rename 1 [Stretch]"},
      {std::wstring(40, L'n'), L"rename 1 [" + std::wstring(40, L'n') + L"]"},
      {L"   " + std::wstring(40, L'n') + L"   ", L"rename 1 [" + std::wstring(40, L'n') + L"]"},
      {std::wstring(41, L'n'), L""},
      {L"", L""},
      {L"    ", L""},
      {L"Tea\ttime", L""},
      {L"Tea\r\ntime", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    window_.Show(ThreeReminders(), 1);
    events_.heard.clear();
    SetWindowTextW(Control(kReminderName), c.typed.c_str());
    if (!c.heard.empty()) {
      Click(kRenameReminder);
      EXPECT_EQ(events_.heard, std::vector<std::wstring>{c.heard});
      continue;
    }
    std::wstring shown;
    std::thread answer([&shown] { shown = DismissBox(GetCurrentProcessId()); });
    Click(kRenameReminder);
    answer.join();
    EXPECT_EQ(shown, rule);
    EXPECT_EQ(events_.heard, std::vector<std::wstring>{});
  }
}

TEST_F(RemindersPageTest, AddAndRemoveAreOfferedWithinTheLimits) {
  const struct {
    int count;
    bool add;
    bool remove;
  } cases[] = {{1, true, false},
               {2, true, true},
               {kMaxReminders - 1, true, true},
               {kMaxReminders, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    window_.Show(WithReminders(c.count), 0);
    EXPECT_EQ(Enabled(kAddReminder), c.add);
    EXPECT_EQ(Enabled(kRemoveReminder), c.remove);
    EXPECT_EQ(static_cast<int>(Entries().size()), c.count);
  }
}

// "Add text" appends the theme chosen in the list, "Remove text" takes it out; each
// offered only where it changes something.
TEST_F(RemindersPageTest, TextButtonsReportTheTextsChanged) {
  struct Case {
    std::vector<std::wstring> texts;
    const wchar_t* chosen;
    bool add_offered;
    bool remove_offered;
    int clicked;
    const wchar_t* heard;
    const wchar_t* label_after;
  };
  const Case cases[] = {
      {{}, L"Ink", true, false, kAddText, L"texts Ink", L"Texts: Ink"},
      {{L"Ink"}, L"Calm", true, false, kAddText, L"texts Ink Calm", L"Texts: Ink, Calm"},
      {{L"Ink", L"Calm"}, L"Ink", false, true, kRemoveText, L"texts Calm", L"Texts: Calm"},
      {{L"Ink", L"Calm"}, L"Calm", false, true, kRemoveText, L"texts Ink", L"Texts: Ink"},
      {{L"ink"}, L"Ink", false, true, kRemoveText, L"texts", L"Texts: only the chosen theme"},
      {{L"Calm"},
       L"Default",
       true,
       false,
       kAddText,
       L"texts Calm Default",
       L"Texts: Calm, Default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.texts.size() << " texts, " << testing::PrintToString(std::wstring(c.chosen)));
    Settings settings = WithReminders(1);
    settings.reminders[0].texts = c.texts;
    window_.Show(settings, 0);
    ChooseTheme(c.chosen);
    events_.heard.clear();
    EXPECT_EQ(Enabled(kAddText), c.add_offered);
    EXPECT_EQ(Enabled(kRemoveText), c.remove_offered);
    Click(c.clicked);
    EXPECT_EQ(events_.heard, std::vector<std::wstring>{c.heard});
    EXPECT_EQ(win::ControlText(Control(kTextsLabel)), c.label_after);
    EXPECT_EQ(Enabled(kAddText), !c.add_offered) << "the buttons follow the new texts";
  }
}

// A second click builds on the first before the listener has shown anything again.
TEST_F(RemindersPageTest, TextsAddedOneAfterAnotherKeepTheirOrder) {
  window_.Show(WithReminders(1), 0);
  for (const wchar_t* theme : {L"Ink", L"Default", L"Calm"}) {
    ChooseTheme(theme);
    Click(kAddText);
  }
  EXPECT_EQ(events_.heard.back(), L"texts Ink Default Calm");
  EXPECT_EQ(window_.Texts(), (std::vector<std::wstring>{L"Ink", L"Default", L"Calm"}));
}

TEST_F(RemindersPageTest, NoTextIsOfferedWithoutAChoiceOrBeyondTheLimit) {
  Settings settings = WithReminders(1);
  window_.Show(settings, 0);
  window_.SelectTheme(L"Nowhere");
  EXPECT_FALSE(Enabled(kAddText)) << "nothing chosen";
  for (std::size_t i = 0; i < kMaxTextsPerReminder; ++i) {
    settings.reminders[0].texts.push_back(L"T" + std::to_wstring(i));
  }
  window_.Show(settings, 0);
  window_.SelectTheme(L"Ink");
  EXPECT_FALSE(Enabled(kAddText)) << "the list is full";
  settings.reminders[0].texts.pop_back();
  window_.Show(settings, 0);
  EXPECT_TRUE(Enabled(kAddText));
}

// The monitor list offers the primary monitor, the one with the cursor and each monitor
// there is (one under Wine); a named monitor that is gone stays chosen, marked, until
// the user picks another.
TEST_F(RemindersPageTest, MonitorListShowsTheChoiceAndReportsANewOne) {
  HWND list = Control(kReminderMonitor);
  const auto entries = [list] {
    std::vector<std::wstring> texts;
    for (int i = 0; i < static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0)); ++i) {
      wchar_t text[128]{};
      SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      texts.push_back(text);
    }
    return texts;
  };
  const auto selected = [list] { return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)); };
  Settings settings = ThreeReminders();
  settings.reminders[1].monitor = {.kind = MonitorKind::kUnderCursor};
  settings.reminders[2].monitor = {.kind = MonitorKind::kNamed,
                                   .monitor = {.device = u"\\\\.\\DISPLAY7"}};
  window_.Show(settings, 0);
  const std::vector<std::wstring> present = entries();
  ASSERT_EQ(present.size(), 3u);
  EXPECT_EQ(present[0], L"Primary");
  EXPECT_EQ(present[1], L"The one with the cursor");
  // Wine's monitor tells no maker's name: "Display1" is the one Wine gives it.
  EXPECT_TRUE(present[2].starts_with(L"Display1 (")) << testing::PrintToString(present[2]);
  EXPECT_EQ(selected(), 0);
  window_.Show(settings, 1);
  EXPECT_EQ(selected(), 1);
  window_.Show(settings, 2);
  ASSERT_EQ(entries().size(), 4u);
  EXPECT_EQ(entries()[3], L"DISPLAY7 (not connected)");
  EXPECT_EQ(selected(), 3);
  settings.reminders[2].monitor = {.kind = MonitorKind::kNamed,
                                   .monitor = {.device = u"\\\\.\\display1"}};
  window_.Show(settings, 2);
  EXPECT_EQ(entries().size(), 3u) << "the monitor there is, in any letter case";
  EXPECT_EQ(selected(), 2);
  EXPECT_TRUE(events_.heard.empty()) << "showing reports nothing";

  for (int entry : {1, 0, 2}) {
    SendMessageW(list, CB_SETCURSEL, entry, 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kReminderMonitor, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  }
  ASSERT_EQ(events_.heard.size(), 3u);
  EXPECT_EQ(events_.heard[0], L"monitor 2 cursor");
  EXPECT_EQ(events_.heard[1], L"monitor 2 primary");
  EXPECT_TRUE(events_.heard[2].starts_with(L"monitor 2 device;\\\\.\\DISPLAY1;\\\\?\\DISPLAY#"))
      << "the monitor picked, with its path: " << testing::PrintToString(events_.heard[2]);
}

// Two monitors of one model right of Wine's own, whose device names Windows swapped
// since the choice was stored: each is listed by its friendly name and, as they share
// it, its device name; the chosen one is found by its path. One not connected is listed
// by the name it had.
TEST_F(RemindersPageTest, MonitorListNamesMonitorsAndFindsARenumberedOne) {
  const std::wstring dell =
      L"\\\\?\\DISPLAY#DEL40F6#5&1a2b3c4d&0&UID4357#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
  const std::wstring other_dell =
      L"\\\\?\\DISPLAY#DEL40F6#5&1a2b3c4d&0&UID4358#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}";
  FakeMonitors monitors(
      {{L"\\\\.\\DISPLAY2",
        {1920, 0, 3840, 1080},
        {1920, 0, 3840, 1040},
        other_dell,
        L"DELL U2720Q"},
       {L"\\\\.\\DISPLAY3", {3840, 0, 6400, 1440}, {3840, 0, 6400, 1400}, dell, L"DELL U2720Q"},
       {L"\\\\.\\DISPLAY4", {6400, 0, 7680, 1024}, {6400, 0, 7680, 984}, L"", L""}});
  HWND list = Control(kReminderMonitor);
  const auto entry = [list](int index) {
    wchar_t text[128]{};
    SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return std::wstring(text);
  };
  Settings settings = ThreeReminders();
  settings.reminders[1].monitor = {
      .kind = MonitorKind::kNamed,
      .monitor = {.device = u"\\\\.\\DISPLAY2", .path = win::ToU16(dell), .name = u"DELL U2720Q"}};
  settings.reminders[2].monitor = {.kind = MonitorKind::kNamed,
                                   .monitor = {.device = u"\\\\.\\DISPLAY5",
                                               .path = u"\\\\?\\DISPLAY#BNQ7F33#1",
                                               .name = u"BenQ GW2780"}};
  window_.Show(settings, 1);
  ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(entry(3), L"DELL U2720Q, DISPLAY2 (1920 x 1040)");
  EXPECT_EQ(entry(4), L"DELL U2720Q, DISPLAY3 (2560 x 1400)");
  EXPECT_EQ(entry(5), L"DISPLAY4 (1280 x 984)") << "no friendly name: its device name";
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 4) << "found by its path";
  window_.Show(settings, 2);
  ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 7);
  EXPECT_EQ(entry(6), L"BenQ GW2780 (not connected)");
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 6);

  SendMessageW(list, CB_SETCURSEL, 3, 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kReminderMonitor, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(events_.heard, (std::vector<std::wstring>{L"monitor 2 device;\\\\.\\DISPLAY2;" +
                                                      other_dell + L";DELL U2720Q"}));
}

// The When page shows the choices for all reminders, greys what a switched-off choice
// governs, and reports a change with the other pages' choices kept.
TEST_F(RemindersPageTest, WhenPageShowsTheTimingChoicesAndReportsAChange) {
  Settings settings = ThreeReminders();
  settings.behaviour.fade_under_cursor = false;
  settings.behaviour.away_minutes = 12;
  settings.behaviour.call_enabled = false;
  settings.behaviour.working_hours = {.enabled = true,
                                      .days = {false, true, true, true, true, true, false},
                                      .start_minute = 9 * 60 + 10,
                                      .end_minute = 17 * 60};
  window_.Show(settings, 0);
  EXPECT_TRUE(events_.heard.empty());
  EXPECT_EQ(window_.Behaviour(), settings.behaviour) << "shown as given";
  EXPECT_EQ(win::ControlText(Control(kAwayMinutes)), L"12");
  EXPECT_FALSE(win::IsChecked(Control(kWorkingDayFirst))) << "Monday";
  EXPECT_TRUE(win::IsChecked(Control(kWorkingDayFirst + 1)));
  EXPECT_EQ(SendMessageW(Control(kWorkFrom), CB_GETCOUNT, 0, 0), 24 * 4 + 1)
      << "quarter hours and 9:10";
  EXPECT_EQ(SendMessageW(Control(kWorkTo), CB_GETCOUNT, 0, 0), 24 * 4);

  Click(kQuietEnabled);
  ASSERT_EQ(events_.heard, std::vector<std::wstring>{L"behaviour"});
  BehaviourChoices expected = settings.behaviour;
  expected.quiet_enabled = false;
  EXPECT_EQ(window_.Behaviour(), expected) << "the Behaviour page's choices are kept";

  HWND to = Control(kWorkTo);
  SendMessageW(to, CB_SETCURSEL, 18 * 4, 0);
  SendMessageW(GetParent(to), WM_COMMAND, MAKEWPARAM(kWorkTo, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(to));
  EXPECT_EQ(window_.Behaviour().working_hours.end_minute, 18 * 60);

  Click(kWorkingHoursEnabled);
  EXPECT_FALSE(IsWindowEnabled(Control(kWorkFrom))) << "greyed with its choice off";
  Click(kAwayEnabled);
  EXPECT_FALSE(IsWindowEnabled(Control(kAwayIsBreak)));
  EXPECT_EQ(events_.heard.size(), 4u);
}

// The Do Not Disturb box is on at first, shows the choice it is given and reports a
// click with the other choices kept.
TEST_F(RemindersPageTest, WhenPagesDoNotDisturbBoxIsOnAtFirstAndReportsAClick) {
  Settings settings = ThreeReminders();
  window_.Show(settings, 0);
  EXPECT_TRUE(win::IsChecked(Control(kDoNotDisturbEnabled))) << "on at first";
  Click(kDoNotDisturbEnabled);
  ASSERT_EQ(events_.heard, std::vector<std::wstring>{L"behaviour"});
  BehaviourChoices expected = settings.behaviour;
  expected.do_not_disturb_enabled = false;
  EXPECT_EQ(window_.Behaviour(), expected);
  settings.behaviour = expected;
  events_.heard.clear();
  window_.Show(settings, 0);
  EXPECT_FALSE(win::IsChecked(Control(kDoNotDisturbEnabled))) << "shown as given";
  EXPECT_TRUE(events_.heard.empty()) << "showing reports nothing";
}

// A key is reported once it is whole, not while only its modifiers are held; "Clear"
// reports none; showing the keys reports nothing.
TEST_F(RemindersPageTest, KeysPageReportsAWholeKeyAndClearing) {
  Settings settings = ThreeReminders();
  settings.hotkeys[HotkeyCommand::kClickThrough] =
      Hotkey{.key = 'T', .modifiers = kHotkeyCtrl | kHotkeyShift};
  window_.Show(settings, 0);
  EXPECT_EQ(SendMessageW(Control(HotkeyFieldId(HotkeyCommand::kClickThrough)), HKM_GETHOTKEY, 0, 0),
            MAKEWORD('T', HOTKEYF_CONTROL | HOTKEYF_SHIFT));
  const auto type = [&](HotkeyCommand command, WORD value) {
    HWND field = Control(HotkeyFieldId(command));
    SendMessageW(field, HKM_SETHOTKEY, value, 0);
    SendMessageW(GetParent(field), WM_COMMAND, MAKEWPARAM(HotkeyFieldId(command), EN_CHANGE),
                 reinterpret_cast<LPARAM>(field));
  };
  type(HotkeyCommand::kPauseOrResume, MAKEWORD(0, HOTKEYF_CONTROL | HOTKEYF_ALT));  // still typing
  type(HotkeyCommand::kPauseOrResume, MAKEWORD('P', HOTKEYF_CONTROL | HOTKEYF_ALT));
  type(HotkeyCommand::kShowNow, MAKEWORD(VK_F9, HOTKEYF_SHIFT | HOTKEYF_EXT));
  Click(HotkeyClearId(HotkeyCommand::kClickThrough));
  EXPECT_EQ(events_.heard, (std::vector<std::wstring>{L"hotkey 1 [ctrl+alt+80]",
                                                      L"hotkey 0 [shift+120]", L"hotkey 2 []"}));
  EXPECT_EQ(SendMessageW(Control(HotkeyFieldId(HotkeyCommand::kClickThrough)), HKM_GETHOTKEY, 0, 0),
            0);
  window_.ShowHotkeyNote(HotkeyCommand::kShowNow, L"Shift+F9 is taken by another program");
  EXPECT_EQ(win::ControlText(Control(HotkeyNoteId(HotkeyCommand::kShowNow))),
            L"Shift+F9 is taken by another program");
}

const wchar_t kPickedSound[] = L"C:\\Sounds\\Chime.wav";

BOOL WINAPI PickSound(OPENFILENAMEW* dialog) {
  wcscpy_s(dialog->lpstrFile, dialog->nMaxFile, kPickedSound);
  return TRUE;
}

// The sound list offers the system's sound, the file in use by its name, and another
// file through the open dialog (here answered by an import override): the file picked
// is reported for whoever listens to check, the list keeps showing the sound in use.
TEST_F(RemindersPageTest, SoundListOffersTheSystemsSoundAndAFile) {
  Settings settings = ThreeReminders();
  settings.behaviour.sound_enabled = true;
  settings.behaviour.sound_file = L"C:\\Media\\Bell.wav";
  window_.Show(settings, 0);
  HWND list = Control(kSoundChoice);
  EXPECT_EQ(win::ComboItemText(list, 1), L"Bell.wav");
  EXPECT_EQ(win::ComboSelection(list), 1);
  EXPECT_EQ(window_.Behaviour(), settings.behaviour);
  const auto choose = [&](int entry) {
    SendMessageW(list, CB_SETCURSEL, entry, 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kSoundChoice, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  };
  {
    ImportOverride<decltype(&GetOpenFileNameW)> dialog(__imp_GetOpenFileNameW, &PickSound);
    choose(2);
  }
  EXPECT_EQ(events_.heard,
            (std::vector<std::wstring>{std::wstring(L"sound file ") + kPickedSound}));
  EXPECT_EQ(win::ComboSelection(list), 1) << "the sound in use until the listener keeps another";
  choose(0);
  EXPECT_EQ(events_.heard.back(), L"behaviour");
  EXPECT_EQ(window_.Behaviour().sound_file, L"") << "the system's sound";
  Click(kSoundEnabled);
  EXPECT_FALSE(window_.Behaviour().sound_enabled);
  EXPECT_EQ(events_.heard.size(), 3u);
}

TEST_F(RemindersPageTest, ShuffleReportsTheOrder) {
  window_.Show(ThreeReminders(), 0);
  Click(kShuffleTexts);
  Click(kShuffleTexts);
  EXPECT_EQ(events_.heard, (std::vector<std::wstring>{L"order shuffled", L"order in order"}));
}

// The dialog keys move through a page's controls in the order they were made: that
// order must follow the page from top to bottom, and left to right within a row.
TEST_F(RemindersPageTest, TabOrderFollowsEachPageFromTopToBottom) {
  for (int first : {int{kReminderList}, int{kThemeList}, int{kFadeUnderCursor}, int{kAwayEnabled},
                    HotkeyFieldId(HotkeyCommand::kShowNow), int{kDonate}}) {
    HWND page = GetParent(Control(first));
    SCOPED_TRACE(first);
    RECT last{-1000, -1000, -1000, -1000};
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (!(GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)) continue;
      RECT rect{};
      GetWindowRect(child, &rect);
      const bool same_row = std::abs(rect.top - last.top) <= 5;
      EXPECT_TRUE(same_row ? rect.left > last.left : rect.top > last.top)
          << "control " << GetDlgCtrlID(child) << " comes after one below or right of it";
      last = rect;
    }
  }
}

}  // namespace
}  // namespace luvek::test

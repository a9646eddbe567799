// A reminder's rule for the program in front, in the running program built inside the
// test process. Windows tells of a new foreground window through EVENT_SYSTEM_FOREGROUND,
// which Wine does not pass between processes: the test hands the event to the watch's
// handler, for a window of notepad (started here) and one of the test program, while
// GetForegroundWindow (replaced through the import table) answers as Windows would. The
// dialog of the Reminders page is worked through its controls' own messages.
#include <windows.h>
#include <gtest/gtest.h>

#include <cwctype>
#include <functional>
#include <string>

#include "app/luvek_app.h"
#include "base/ui_text.h"
#include "settings/language_win.h"
#include "settings/settings_store_win.h"
#include "support/fast_clock.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/in_process_program.h"
#include "support/process_helpers.h"
#include "ui/program_rule_dialog.h"
#include "ui/reminders_page.h"
#include "win/application.h"
#include "win/controls.h"
#include "win/text.h"
#include "win/texts.h"
#include "win/window.h"

extern "C" decltype(&GetForegroundWindow) __imp_GetForegroundWindow;

namespace luvek {
namespace {

// The window Windows has in front, as the program asks for it.
HWND g_front = nullptr;
HWND WINAPI FrontWindow() { return g_front; }

// Notepad, started for its window; ended when the object goes.
class Notepad {
 public:
  Notepad() {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    std::wstring path = std::wstring(system) + L"\\notepad.exe";
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      return;
    }
    process_.Reset(info.hProcess);
    CloseHandle(info.hThread);
    window_ = test::WaitForWindow(info.dwProcessId, L"Notepad", nullptr, 20000);
  }
  ~Notepad() {
    if (process_) TerminateProcess(process_.Get(), 0);
  }
  HWND Window() const { return window_; }

 private:
  win::KernelHandle process_;
  HWND window_ = nullptr;
};

class ProgramRuleTest : public testing::Test {
 protected:
  void SetUp() override {
    test::ClearStoredSettings();
    test::StoreNumber(kShowSplashValue, 0);
    g_front = nullptr;
  }
  void TearDown() override { test::ClearStoredSettings(); }

  test::ImportOverride<decltype(&GetForegroundWindow)> front_{__imp_GetForegroundWindow,
                                                              &FrontWindow};
};

// A window of the test program, shown as an ordinary one.
HWND OwnWindow() {
  static const win::WindowClass window_class(L"LuvekTestFrontWindow", &DefWindowProcW);
  return CreateWindowExW(0, window_class.Name(), L"Own", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                         200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// "Not while notepad.exe" holds the reminder back while notepad comes to the front, and
// the tooltip names it, and no longer once the test program's window does, at once as
// the event comes. Without the event, the timer's look finds the change within the
// minute.
TEST_F(ProgramRuleTest, TheProgramBroughtToTheFrontHoldsTheReminderBack) {
  Notepad notepad;
  ASSERT_TRUE(notepad.Window());
  HWND own = OwnWindow();
  ASSERT_TRUE(own);
  test::StoreText(kProgramRuleValue, L"notwhile|NOTEPAD.EXE");
  test::FastClock clock(16);  // the minute's look in under four seconds
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  EXPECT_FALSE(app.ReadInputs(0).program_rule_holds) << "no program known in front";
  const auto to_front = [&](HWND window) {
    g_front = window;
    app.WindowEvents().OnWindowEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
  };
  ASSERT_TRUE(app.OverlayShown());
  to_front(notepad.Window());
  EXPECT_TRUE(app.ReadInputs(0).program_rule_holds) << "notepad in front";
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return !app.OverlayShown(); }, 3000)) << "held back";
  // The tooltip follows as the pointer comes over the icon.
  SendMessageW(win::Application::Current()->Handle(), kTrayCallback, kTrayIconId, WM_MOUSEMOVE);
  EXPECT_NE(app.TrayTooltip().find(L"held back: notepad.exe in front"), std::wstring::npos)
      << app.TrayTooltip();
  to_front(own);
  EXPECT_FALSE(app.ReadInputs(0).program_rule_holds) << "the test program in front";
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return app.OverlayShown(); }, 3000)) << "back";

  g_front = notepad.Window();  // no event: the look that the timer takes must find it
  EXPECT_FALSE(app.ReadInputs(0).program_rule_holds) << "not looked at yet";
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return app.ReadInputs(0).program_rule_holds; }, 8000))
      << "the minute's look";

  DestroyWindow(own);
}

// What a test does with the dialog while it runs, from a timer of this thread: the
// dialog's own message loop runs it.
std::function<void(HWND)> g_with_dialog;
void CALLBACK WorkTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowW(kProgramRuleClassName, nullptr);
  if (!dialog) return;  // not made yet
  KillTimer(nullptr, timer);
  g_with_dialog(dialog);
}

// Clicks "Programs..." and works the dialog with `steps` until they close it.
void RunDialog(const test::InProcessProgram& program, std::function<void(HWND)> steps) {
  g_with_dialog = std::move(steps);
  SetTimer(nullptr, 0, 50, &WorkTheDialog);
  SendMessageW(program.Control(kReminderPrograms), BM_CLICK, 0, 0);
}

void Type(HWND dialog, const wchar_t* name) {
  SetWindowTextW(GetDlgItem(dialog, kRuleAddName), name);
}
void Press(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
std::wstring Note(HWND dialog) { return win::ControlText(GetDlgItem(dialog, kRuleNote)); }
std::vector<std::wstring> Listed(HWND dialog) {
  HWND list = GetDlgItem(dialog, kRulePrograms);
  std::vector<std::wstring> names;
  for (int i = 0; i < win::ListItemCount(list); ++i) names.push_back(win::ListItemText(list, i));
  return names;
}

// The dialog shows the reminder's rule and offers the programs with a window now; a
// name that is no file name or listed already is refused with a note, a name left in
// the field is added by OK, and the rule chosen is the reminder's at once: with only
// notepad and Teams allowed, the test program's window in front holds it back. Opened
// again it shows that rule; Esc leaves it as it was, and the owner takes its keyboard
// back.
TEST_F(ProgramRuleTest, TheDialogShowsTheRuleAndReportsTheOneChosen) {
  Notepad notepad;
  ASSERT_TRUE(notepad.Window());
  HWND own = OwnWindow();
  test::InProcessProgram program;
  program.Open();
  g_front = own;
  bool worked = false;
  RunDialog(program, [&](HWND dialog) {
    worked = true;
    EXPECT_TRUE(win::IsChecked(GetDlgItem(dialog, kRuleOff)));
    EXPECT_TRUE(Listed(dialog).empty());
    // The field's row is as tall as the closed field, not as the list it opens.
    RECT field{}, hint{};
    GetWindowRect(GetDlgItem(dialog, kRuleAddName), &field);
    GetWindowRect(GetDlgItem(dialog, kRuleHint), &hint);
    EXPECT_LT(hint.top - field.bottom, 20) << "the hint follows the field";
    EXPECT_FALSE(IsWindowEnabled(program.Window())) << "modal to the settings window";
    HWND names = GetDlgItem(dialog, kRuleAddName);
    EXPECT_GE(SendMessageW(names, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(L"notepad.exe")),
              0)
        << "a program with a window is offered";
    Press(dialog, kRuleOnlyWhile);
    SendMessageW(names, CB_SELECTSTRING, -1, reinterpret_cast<LPARAM>(L"notepad.exe"));
    Press(dialog, kRuleAdd);
    for (const wchar_t* refused : {L"C:\\Tools\\notepad.exe", L"a|b", L"NOTEPAD.EXE"}) {
      Type(dialog, refused);
      Press(dialog, kRuleAdd);
      EXPECT_NE(Note(dialog).find(refused), std::wstring::npos) << Note(dialog);
    }
    EXPECT_EQ(Listed(dialog), (std::vector<std::wstring>{L"notepad.exe"}));
    Type(dialog, L"  Teams.exe ");
    Press(dialog, IDOK);
  });
  EXPECT_TRUE(worked);
  EXPECT_TRUE(IsWindowEnabled(program.Window()));
  const ProgramRule chosen{ProgramRuleKind::kOnlyWhileInFront, {u"notepad.exe", u"Teams.exe"}};
  EXPECT_TRUE(program.Settings().reminders[0].program_rule == chosen);
  EXPECT_TRUE(program.App().ReadInputs(0).program_rule_holds) << "another program in front";

  worked = false;
  RunDialog(program, [&](HWND dialog) {
    worked = true;
    EXPECT_TRUE(win::IsChecked(GetDlgItem(dialog, kRuleOnlyWhile)));
    EXPECT_EQ(Listed(dialog), (std::vector<std::wstring>{L"notepad.exe", L"Teams.exe"}));
    Press(dialog, kRuleNotWhile);
    Press(dialog, kRuleRemove);
    EXPECT_EQ(Listed(dialog), (std::vector<std::wstring>{L"Teams.exe"}));
    // Esc, as the keyboard gives it to the control that has it.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_TRUE(worked);
  EXPECT_TRUE(program.Settings().reminders[0].program_rule == chosen) << "Esc changes nothing";
  EXPECT_EQ(GetActiveWindow(), program.Window()) << "the settings window has the keyboard again";
  DestroyWindow(own);
}

// At most twenty programs: the twenty-first is refused with a note, and "Add" is
// offered no more.
TEST_F(ProgramRuleTest, TheDialogTakesAtMostTwentyPrograms) {
  test::InProcessProgram program;
  program.Open();
  bool worked = false;
  RunDialog(program, [&](HWND dialog) {
    worked = true;
    for (int i = 0; i < 20; ++i) {
      Type(dialog, (L"tool" + std::to_wstring(i) + L".exe").c_str());
      Press(dialog, kRuleAdd);
    }
    EXPECT_EQ(Listed(dialog).size(), 20u);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kRuleAdd)));
    Type(dialog, L"late.exe");
    Press(dialog, IDOK);  // the name left in the field is refused: the dialog stays
    EXPECT_FALSE(Note(dialog).empty());
    EXPECT_TRUE(IsWindow(dialog));
    Type(dialog, L"");
    Press(dialog, IDOK);
  });
  EXPECT_TRUE(worked);
  const ProgramRule& rule = program.Settings().reminders[0].program_rule;
  EXPECT_EQ(rule.programs.size(), 20u);
  EXPECT_EQ(rule.kind, ProgramRuleKind::kNone) << "off, its programs kept";
}

// In every language the dialog holds its texts: each control lies inside it, each
// button and label has its own access key (the labels reach the controls after them),
// and the list and the field are named by their labels.
TEST_F(ProgramRuleTest, TheDialogFitsItsTextsWithDistinctKeysInEveryLanguage) {
  for (Language language :
       {Language::kEnglish, Language::kGerman, Language::kFrench, Language::kSpanish}) {
    SCOPED_TRACE(static_cast<int>(language));
    win::SetTextLanguage(LanguageId(language));
    bool worked = false;
    g_with_dialog = [&](HWND dialog) {
      worked = true;
      RECT area{};
      GetClientRect(dialog, &area);
      std::u16string keys;
      for (HWND control = GetWindow(dialog, GW_CHILD); control;
           control = GetWindow(control, GW_HWNDNEXT)) {
        RECT place{};
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        const std::wstring text = win::ControlText(control);
        EXPECT_LE(place.right, area.right) << test::WindowText(control);
        EXPECT_LE(place.bottom, area.bottom) << test::WindowText(control);
        if (GetDlgCtrlID(control) == kRuleHint || GetDlgCtrlID(control) == kRuleNote) continue;
        if (const auto key = AccessKeyOf(win::ToU16(text))) {
          const char16_t folded = static_cast<char16_t>(std::towlower(*key));
          EXPECT_EQ(keys.find(folded), std::u16string::npos)
              << "key taken twice: " << test::WindowText(control);
          keys += folded;
        }
      }
      EXPECT_EQ(keys.size(), 7u) << "three choices, two labels, two buttons";
      // A screen reader names the list and the field by the label just before each.
      for (int field : {kRulePrograms, kRuleAddName}) {
        HWND label = GetWindow(GetDlgItem(dialog, field), GW_HWNDPREV);
        EXPECT_EQ(test::ClassNameOf(label), L"Static");
        EXPECT_FALSE(win::ControlText(label).empty());
      }
      Press(dialog, IDCANCEL);
    };
    SetTimer(nullptr, 0, 50, &WorkTheDialog);
    EXPECT_FALSE(ProgramRuleDialog::Choose(nullptr, L"Tea", ProgramRule{}, {}));
    EXPECT_TRUE(worked);
  }
  win::SetTextLanguage(LanguageId(Language::kEnglish));
}

}  // namespace
}  // namespace luvek

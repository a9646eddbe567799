#include "ui/settings_window.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "ui/dialog_colours.h"
#include "ui/dialog_dpi.h"
#include "ui/program_rule_dialog.h"
#include "win/application.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/running_programs.h"
#include "win/text.h"

namespace luvek {
namespace {

constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The window is made with no extended style bits, so that an opening never inherits
// WS_EX_APPWINDOW from the one before.
constexpr DWORD kFormExStyle = 0;

const win::WindowClass& SettingsClass() {
  static const win::WindowClass window_class(kSettingsClassName, &win::Window::Procedure,
                                             LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
  return window_class;
}

HWND ApplicationWindow() { return win::Application::Current()->Handle(); }

// The pages are built this long after the window, which is made at the start: the
// reminders come on the screen first.
constexpr UINT_PTR kBuildPagesTimer = 1;
constexpr UINT kBuildPagesDelayMs = 250;

// Room at each side of a page's column, and at the end of the tabs.
constexpr int kPageMargin = 9;
// Below the tallest page's last row: room, and the tabs' strip above the pages and the
// tab control's frame around them.
constexpr int kRoomAroundPages = 29;

}  // namespace

int SettingsClientHeight() {
  return std::max({RemindersPage::Bottom(), SettingsPage::Bottom(), BehaviourPage::Bottom(),
                   SchedulePage::Bottom(), TimingPage::Bottom(), KeysPage::Bottom(),
                   HistoryPage::Bottom(), AboutPage::Bottom()}) +
         kRoomAroundPages;
}

SettingsWindow::SettingsWindow(SettingsEvents& events)
    : events_(events), font_(win::CreateFormFont()), settings_page_(events) {
  CreateFrame();
}

void SettingsWindow::CreateFrame() {
  RECT outer{0, 0, kSettingsClientWidth, SettingsClientHeight()};
  AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExStyle);
  win::WindowParams params;
  params.class_name = SettingsClass().Name();
  params.caption = kSettingsCaption;
  params.style = kFormStyle;
  params.ex_style = kFormExStyle;
  params.width = outer.right - outer.left;
  params.height = outer.bottom - outer.top;
  params.owner = ApplicationWindow();
  CreateHandle(params);
  // Sized for the DPI of its monitor, which its pages take when they are built.
  FinishDialogWindow(Handle(), dpi_, Relayout());
  SetTimer(Handle(), kBuildPagesTimer, kBuildPagesDelayMs, nullptr);
}

void SettingsWindow::BuildPages() {
  if (built_) return;
  built_ = true;
  KillTimer(Handle(), kBuildPagesTimer);
  CreatePages(unbuilt_.dpi);
  ShowUnbuilt(std::exchange(unbuilt_, Unbuilt{}));
}

void SettingsWindow::CreatePages(UINT monitor_dpi) {
  tabs_.Create(Handle(), kPages, static_cast<HFONT>(font_.Get()), kSettingsClientWidth,
               SettingsClientHeight(), dpi_);
  HWND tabs = tabs_.Handle();
  const RECT sheet = tabs_.PageArea(kSettingsClientWidth, SettingsClientHeight());
  const auto font = static_cast<HFONT>(font_.Get());
  reminders_page_.Create(tabs, sheet, font);
  settings_page_.Create(tabs, sheet, font);
  behaviour_page_.Create(tabs, sheet, font);
  schedule_page_.Create(tabs, sheet, font);
  timing_page_.Create(tabs, sheet, font);
  keys_page_.Create(tabs, sheet, font);
  history_page_.Create(tabs, sheet, font);
  about_page_.Create(tabs, sheet, font);
  tabs_.SetPages({reminders_page_.Handle(), settings_page_.Handle(), behaviour_page_.Handle(),
                  schedule_page_.Handle(), timing_page_.Handle(), keys_page_.Handle(),
                  history_page_.Handle(), about_page_.Handle()});
  FollowColourScheme();
  // Laid out as made, then for the DPI of the monitor the window is on now.
  for (UINT dpi : {dpi_, monitor_dpi}) {
    const SIZE laid_out = Relayout()(dpi);
    SetWindowPos(Handle(), nullptr, 0, 0, laid_out.cx, laid_out.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// In the order the program gives them at its start: a theme list filled after the
// settings, the texts' buttons following the selection.
void SettingsWindow::ShowUnbuilt(Unbuilt given) {
  if (given.shown) Show(given.shown->first, given.shown->second);
  SetThemeIds(given.theme_ids);
  if (!given.selected_theme.empty()) SelectTheme(given.selected_theme);
  if (given.preview) SetPreview(given.preview->first, given.preview->second);
  SetEditable(given.editable);
  if (!given.capture_hiding_available) SetCaptureHidingAvailable(false);
  for (const auto& [command, note] : given.hotkey_notes) ShowHotkeyNote(command, note);
}

// At another DPI than the one laid out for, the width the layout has now, scaled: the
// layout at that DPI says the last word.
SIZE SettingsWindow::OuterSizeFor(UINT dpi) const {
  return win::OuterSize(MulDiv(client_width_, static_cast<int>(dpi), static_cast<int>(dpi_)),
                        win::Scaled(SettingsClientHeight(), dpi), kFormStyle, kFormExStyle, dpi);
}

// Pages not built yet are laid out when they are, for the last DPI the window was given.
RelayoutForDpi SettingsWindow::Relayout() {
  return [this](UINT dpi) {
    if (built_) {
      Layout(dpi);
    } else {
      unbuilt_.dpi = dpi;
    }
    return OuterSizeFor(dpi);
  };
}

// The pages are laid out for English at 96 DPI in a column kSettingsPageColumnWidth
// wide; a longer text grows its control, moves what it would cover on its row, and the
// window grows to hold the widest page and the tabs' captions.
void SettingsWindow::Layout(UINT dpi) {
  dpi_ = dpi;
  win::GdiObject font = win::CreateFormFont(dpi);
  const auto hfont = static_cast<HFONT>(font.Get());
  const int height = win::Scaled(SettingsClientHeight(), dpi);
  constexpr UINT kKeep = SWP_NOZORDER | SWP_NOACTIVATE;
  tabs_.SetFont(hfont, dpi);
  HWND tabs = tabs_.Handle();
  reminders_page_.Layout(hfont, dpi);
  settings_page_.Layout(hfont, dpi);
  behaviour_page_.Layout(hfont, dpi);
  schedule_page_.Layout(hfont, dpi);
  timing_page_.Layout(hfont, dpi);
  keys_page_.Layout(hfont, dpi);
  history_page_.Layout(hfont, dpi);
  about_page_.Layout(hfont, dpi);
  int column = win::Scaled(kSettingsPageColumnWidth, dpi);
  for (HWND page : tabs_.Pages()) {
    // The About page's header spans whatever width the page gets.
    column = std::max(column, win::MakeRoomInRows(page, dpi, about_page_.Header()) +
                                  win::Scaled(kPageMargin, dpi));
  }
  // Measured in a strip wide enough for every tab, so that none scrolls away meanwhile.
  SetWindowPos(tabs, nullptr, 0, 0, win::Scaled(2000, dpi), height, kKeep);
  RECT last_tab{};
  TabCtrl_GetItemRect(tabs, TabCtrl_GetItemCount(tabs) - 1, &last_tab);
  client_width_ =
      std::max({win::Scaled(kSettingsClientWidth, dpi), column + 2 * win::Scaled(kPageMargin, dpi),
                static_cast<int>(last_tab.right) + win::Scaled(kPageMargin, dpi)});
  SetWindowPos(tabs, nullptr, 0, 0, client_width_, height, kKeep);
  const RECT sheet = tabs_.PageArea(client_width_, height);
  for (HWND page : tabs_.Pages()) {
    SetWindowPos(page, nullptr, sheet.left, sheet.top, sheet.right - sheet.left,
                 sheet.bottom - sheet.top, kKeep);
  }
  about_page_.SpanHeader(sheet.right - sheet.left, dpi);
  indent_ = (client_width_ - column) / 2;
  IndentPages(indent_);
  font_ = std::move(font);  // the controls hold the new font now; the old one can go
}

// Every control of a page but the About page's header, which spans it.
void SettingsWindow::IndentPages(int indent) {
  for (HWND page : tabs_.Pages()) {
    for (HWND control = GetWindow(page, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
      if (control == about_page_.Header()) continue;
      RECT place{};
      GetWindowRect(control, &place);
      MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&place), 2);
      SetWindowPos(control, nullptr, place.left + indent, place.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

HWND SettingsWindow::Control(int id) {
  BuildPages();
  return Find(id);
}

HWND SettingsWindow::Find(int id) const {
  for (HWND page : {reminders_page_.Handle(), settings_page_.Handle(), behaviour_page_.Handle(),
                    schedule_page_.Handle(), timing_page_.Handle(), keys_page_.Handle(),
                    history_page_.Handle()}) {
    if (HWND control = GetDlgItem(page, id)) return control;
  }
  return GetDlgItem(about_page_.Handle(), id);
}

// The pages echo no change they are told to show, and the Behaviour page ignores its
// own filling, so showing never echoes an event.
void SettingsWindow::Show(const Settings& settings, std::size_t selected) {
  if (settings.reminders.empty()) return;
  if (!built_) {
    unbuilt_.shown.emplace(settings, selected);
    return;
  }
  selected = std::min(selected, settings.reminders.size() - 1);
  const Reminder& reminder = settings.reminders[selected];
  reminders_page_.SetReminders(settings.reminders, selected);
  settings_page_.Show(settings, reminder);
  behaviour_page_.SetChoices(settings.behaviour);
  schedule_page_.Show(reminder);
  timing_page_.SetChoices(settings.behaviour);
  keys_page_.SetHotkeys(settings.hotkeys);
  history_page_.SetReminders(settings.reminders);
}

std::size_t SettingsWindow::SelectedReminder() {
  BuildPages();
  return reminders_page_.Selected().value_or(0);
}

const std::vector<std::wstring>& SettingsWindow::Texts() {
  BuildPages();
  return settings_page_.Texts();
}

int SettingsWindow::Opacity() {
  BuildPages();
  return settings_page_.Opacity();
}

bool SettingsWindow::ClickThrough() {
  BuildPages();
  return settings_page_.ClickThrough();
}

bool SettingsWindow::StartWithWindows() {
  BuildPages();
  return settings_page_.StartWithWindows();
}

bool SettingsWindow::ShowSplash() {
  BuildPages();
  return settings_page_.ShowSplash();
}

BehaviourChoices SettingsWindow::Behaviour() {
  BuildPages();
  return Choices();
}

ReminderSchedule SettingsWindow::Schedule() {
  BuildPages();
  return schedule_page_.Schedule();
}

int SettingsWindow::SnoozeMinutes() {
  BuildPages();
  return schedule_page_.SnoozeMinutes();
}

bool SettingsWindow::CatchUp() {
  BuildPages();
  return schedule_page_.CatchUp();
}

void SettingsWindow::ShowHotkeyNote(HotkeyCommand command, const std::wstring& note) {
  if (built_) {
    keys_page_.SetNote(command, note);
  } else {
    unbuilt_.hotkey_notes.emplace_back(command, note);
  }
}

void SettingsWindow::SetCaptureHidingAvailable(bool available) {
  if (built_) {
    behaviour_page_.SetCaptureHidingAvailable(available);
  } else {
    unbuilt_.capture_hiding_available = available;
  }
}

void SettingsWindow::SetEditable(bool editable) {
  if (built_) {
    settings_page_.SetEditable(editable);
  } else {
    unbuilt_.editable = editable;
  }
}

void SettingsWindow::SetThemeIds(const std::vector<std::wstring>& ids) {
  if (built_) {
    settings_page_.SetThemeIds(ids);
  } else {
    unbuilt_.theme_ids = ids;
    unbuilt_.selected_theme.clear();
  }
}

std::wstring SettingsWindow::SelectTheme(const std::wstring& id) {
  if (built_) return settings_page_.SelectTheme(id);
  unbuilt_.selected_theme = SettingsPage::ListedTheme(unbuilt_.theme_ids, id);
  return unbuilt_.selected_theme;
}

std::wstring SettingsWindow::SelectedTheme() const {
  return built_ ? settings_page_.SelectedTheme() : unbuilt_.selected_theme;
}

void SettingsWindow::SetPreview(const PngImage& picture, const std::wstring& name) {
  if (built_) {
    settings_page_.SetPreview(picture, name);
  } else {
    unbuilt_.preview.emplace(picture, name);
  }
}

void SettingsWindow::ShowHistory(const History& history, LocalDate today) {
  BuildPages();
  history_page_.ShowHistory(history, today);
}

void SettingsWindow::ReportHistoryShown() {
  // The page's own flag: the window itself may be hidden yet.
  if (GetWindowLongW(history_page_.Handle(), GWL_STYLE) & WS_VISIBLE) events_.OnHistoryShown();
}

void SettingsWindow::FollowColourScheme() {
  const win::ColourScheme scheme = win::CurrentColourScheme();
  colours_ = win::SchemeColours(scheme);
  settings_page_.SetColourScheme(scheme);
  about_page_.SetColourScheme(scheme);
  history_page_.SetColourScheme(scheme);
  ShowInColourScheme(Handle(), colours_);
}

void SettingsWindow::Open(const RECT& work_area) {
  BuildPages();
  HWND window = Handle();
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetWindowLongW(window, GWL_EXSTYLE, kFormExStyle);
  ShowWindow(ApplicationWindow(), SW_HIDE);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  CentreForWorkArea(window, work_area, dpi_, Relayout());
  ShowWindow(window, SW_SHOWNORMAL);
  ReportHistoryShown();
  SetForegroundWindow(window);
  SetFocus(window);  // no control holds the keyboard at first
  // Where the keyboard is shows at all times, not only once a key was pressed.
  SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  // A taskbar button while open; added only now, after the window is visible.
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_APPWINDOW);
}

void SettingsWindow::OnCommand(int id, int code) {
  if (const RemindersRequest request = reminders_page_.OnCommand(id, code);
      request != RemindersRequest::kNone) {
    OnRemindersRequest(request);
    return;
  }
  switch (behaviour_page_.OnCommand(id, code)) {
    case BehaviourChange::kChoices:
      events_.OnBehaviourChanged(Choices());
      return;
    case BehaviourChange::kSoundFileWanted:
      if (const std::optional<std::wstring> path = behaviour_page_.ChooseSoundFile())
        events_.OnSoundFileChosen(*path);
      return;
    case BehaviourChange::kNone:
      break;
  }
  switch (schedule_page_.OnCommand(id, code)) {
    case ScheduleChange::kSchedule:
      events_.OnScheduleChanged(schedule_page_.Schedule());
      return;
    case ScheduleChange::kSnoozeLength:
      events_.OnSnoozeLengthChosen(schedule_page_.SnoozeMinutes());
      return;
    case ScheduleChange::kCatchUp:
      events_.OnCatchUpChanged(schedule_page_.CatchUp());
      return;
    case ScheduleChange::kNone:
      break;
  }
  if (timing_page_.OnCommand(id, code)) {
    events_.OnBehaviourChanged(Choices());
    return;
  }
  if (const std::optional<HotkeyCommand> command = keys_page_.OnCommand(id, code)) {
    events_.OnHotkeyChosen(*command, keys_page_.Chosen(*command));
    return;
  }
  if (const HistoryRequest request = history_page_.OnCommand(id, code);
      request != HistoryRequest::kNone) {
    OnHistoryRequest(request);
    return;
  }
  if (!settings_page_.OnCommand(id, code)) about_page_.OnCommand(id);
}

void SettingsWindow::OnHistoryRequest(HistoryRequest request) {
  switch (request) {
    case HistoryRequest::kExport:
      if (const std::optional<std::wstring> path = history_page_.ChooseExportFile())
        events_.OnExportHistoryRequested(*path);
      break;
    case HistoryRequest::kClear:
      events_.OnClearHistoryRequested();
      break;
    case HistoryRequest::kNone:
      break;
  }
}

void SettingsWindow::OnRemindersRequest(RemindersRequest request) {
  const std::size_t index = reminders_page_.Selected().value_or(0);
  switch (request) {
    case RemindersRequest::kSelect:
      events_.OnReminderSelected(index);
      break;
    case RemindersRequest::kAdd:
      events_.OnAddReminderRequested();
      break;
    case RemindersRequest::kRemove:
      events_.OnRemoveReminderRequested(index);
      break;
    case RemindersRequest::kRename:
      events_.OnReminderRenamed(index, reminders_page_.TypedName());
      break;
    case RemindersRequest::kEnable:
      events_.OnReminderEnabledChanged(index, reminders_page_.SelectedEnabled());
      break;
    case RemindersRequest::kMonitor:
      events_.OnReminderMonitorChosen(index, reminders_page_.ChosenMonitor());
      break;
    case RemindersRequest::kPrograms:
      OnProgramsRequested(index);
      break;
    case RemindersRequest::kNone:
      break;
  }
}

// The drop-down offers the programs with a window on the screen as the dialog opens.
void SettingsWindow::OnProgramsRequested(std::size_t index) {
  std::vector<std::u16string> shown;
  for (const std::wstring& name : win::ProgramsWithWindowsShown())
    shown.push_back(win::ToU16(name));
  std::vector<std::wstring> offered;
  for (const std::u16string& name : ProgramChoices(std::move(shown)))
    offered.push_back(win::ToWide(name));
  if (const std::optional<ProgramRule> rule =
          ProgramRuleDialog::Choose(Handle(), reminders_page_.SelectedName(),
                                    reminders_page_.SelectedProgramRule(), offered)) {
    events_.OnProgramRuleChosen(index, *rule);
  }
}

LRESULT SettingsWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      if (wparam != kBuildPagesTimer) break;
      BuildPages();
      return 0;
    case WM_COMMAND:
      // A command can come from another program before the pages are built.
      BuildPages();
      // Esc, as the dialog keys give it: back to the tray, as the close box does.
      if (LOWORD(wparam) == IDCANCEL && lparam == 0) {
        events_.OnClosedToTray();
        return 0;
      }
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case win::kPreviewKeyMessage:
      if (!built_ || !tabs_.OnPageKey(*reinterpret_cast<const MSG*>(lparam))) return FALSE;
      ReportHistoryShown();
      return TRUE;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lparam) == Find(kOpacityTracker))
        events_.OnOpacityChanged(settings_page_.Opacity());
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->idFrom == kPages && header->code == TCN_SELCHANGE) {
        tabs_.ShowSelected();
        ReportHistoryShown();
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORDLG:
      return colours_.AnswerControlColour(message, reinterpret_cast<HDC>(wparam));
    case WM_DRAWITEM:
      if (AnswerDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam), colours_)) return TRUE;
      break;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      if (built_ && win::MayChangeColourScheme(message, wparam, lparam)) FollowColourScheme();
      break;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_CLOSE) {
        events_.OnClosedToTray();
        return 0;
      }
      break;
    case WM_CLOSE:
      events_.OnCloseRequested();
      return 0;
    case win::kGetDpiScaledSizeMessage:
      return win::AnswerDpiScaledSize(OuterSizeFor(static_cast<UINT>(wparam)), lparam);
    case WM_DPICHANGED:
      FollowDpiChange(Handle(), wparam, lparam, Relayout());
      return 0;
    case WM_ENDSESSION:
      if (!wparam) return 0;
      // The Restart Manager (an update replacing the program) waits for the program
      // to end by itself, as "Exit" ends it; log-off or shut-down ends the process
      // without a close.
      if (lparam & ENDSESSION_CLOSEAPP) {
        events_.OnCloseRequested();
      } else {
        events_.OnSessionEnding();
      }
      return 0;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace luvek

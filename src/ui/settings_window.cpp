#include "ui/settings_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <oleacc.h>

#include <algorithm>
#include <exception>

#include "base/ui_text.h"
#include "settings/links.h"
#include "settings/reminder_rules.h"
#include "settings/settings_rules.h"
#include "settings/settings_store_win.h"
#include "themes/theme_names.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_dpi.h"
#include "win/accessible.h"
#include "win/application.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/error.h"
#include "win/files.h"
#include "win/log_file.h"
#include "win/png_loading.h"
#include "win/shell.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The window is made with no extended style bits, so that an opening never inherits
// WS_EX_APPWINDOW from the one before.
constexpr DWORD kFormExStyle = 0;


// The tabs' captions, in the order of the pages.
constexpr UINT kPageCaptions[] = {IDS_TAB_REMINDERS, IDS_TAB_SETTINGS, IDS_TAB_BEHAVIOUR,
                                  IDS_TAB_WHEN,      IDS_TAB_KEYS,     IDS_TAB_ABOUT};

// The Settings page, positions relative to the page. Rows are in tab order, which
// follows the page from top to bottom and left to right: the dialog keys follow the
// order of creation.
const win::ControlSpec kSettingsPage[] = {
    {kAlignWhereIPutIt, WC_BUTTONW, IDS_WHERE_I_PUT_IT, 182, 4, 96, 23,
     BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED},
    {kAlignCenterRight, WC_BUTTONW, IDS_CENTER_RIGHT, 182, 30, 96, 23, BS_PUSHBUTTON | WS_TABSTOP},
    {kAlignBottomRight, WC_BUTTONW, IDS_BOTTOM_RIGHT, 182, 56, 96, 23, BS_PUSHBUTTON | WS_TABSTOP},
    {kNewTheme, WC_BUTTONW, IDS_NEW_THEME, 182, 82, 46, 23, BS_PUSHBUTTON | WS_TABSTOP},
    {kEditTheme, WC_BUTTONW, IDS_EDIT_THEME, 232, 82, 46, 23, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED},
    {kThemeLabel, WC_STATICW, IDS_TEXT_THEME_LABEL, 9, 114, 61, 13, SS_LEFT},
    {kThemeList, WC_COMBOBOXW, 0, 96, 110, 182, 200, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {kTextsLabel, WC_STATICW, 0, 9, 137, 269, 13, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS},
    {kAddText, WC_BUTTONW, IDS_ADD_TEXT, 9, 153, 72, 23, BS_PUSHBUTTON | WS_TABSTOP},
    {kRemoveText, WC_BUTTONW, IDS_REMOVE_TEXT, 85, 153, 92, 23, BS_PUSHBUTTON | WS_TABSTOP},
    {kShuffleTexts, WC_BUTTONW, IDS_SHUFFLE_TEXTS, 183, 154, 95, 22, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kOpacityLabel, WC_STATICW, IDS_OPACITY_LABEL, 9, 186, 41, 13, SS_LEFT},
    {kOpacityTracker, TRACKBAR_CLASSW, 0, 70, 180, 205, 30,
     TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM | TBS_TOOLTIPS | WS_TABSTOP},
    {kClickThrough, WC_BUTTONW, IDS_CLICK_THROUGH_TEXT, 9, 210, 150, 20, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kStartWithWindows, WC_BUTTONW, IDS_START_WITH_WINDOWS, 9, 231, 150, 22, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kShowSplash, WC_BUTTONW, IDS_SHOW_SPLASH, 165, 231, 113, 22, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kLanguageLabel, WC_STATICW, IDS_LANGUAGE_LABEL, 9, 263, 70, 13, SS_LEFT},
    {kLanguageList, WC_COMBOBOXW, 0, 96, 259, 182, 200, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
};
// The language list's entries, in the order of LanguageChoice.
constexpr UINT kLanguageEntries[] = {IDS_LANGUAGE_SYSTEM, IDS_LANGUAGE_ENGLISH, IDS_LANGUAGE_GERMAN,
                                     IDS_LANGUAGE_FRENCH, IDS_LANGUAGE_SPANISH};
// The preview sits at the page's top left, beside the placement buttons.
constexpr int kPreviewWidth = 176;
constexpr int kPreviewHeight = 105;

const win::ControlSpec kAboutPage[] = {
    {kOpenLog, WC_BUTTONW, IDS_OPEN_LOG, 42, 225, 75, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kDonate, WC_BUTTONW, IDS_DONATE, 123, 225, 75, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kWebsite, WC_BUTTONW, IDS_WEBSITE, 204, 225, 75, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kAboutDetails, WC_STATICW, 0, 3, 136, 164, 86, SS_LEFT | SS_NOPREFIX},
};

const win::WindowClass& SettingsClass() {
  static const win::WindowClass window_class(
      kSettingsClassName, &win::Window::Procedure,
      LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
  return window_class;
}

HWND ApplicationWindow() { return win::Application::Current()->Handle(); }

// Six captions fit the window's width only with less room around each than the
// default, so that none scrolls out of sight.
void SizeTabs(HWND tabs, UINT dpi) {
  SendMessageW(tabs, TCM_SETPADDING, 0, MAKELPARAM(win::Scaled(3, dpi), win::Scaled(3, dpi)));
}

// Where each page lies: the tab control's display area.
RECT PageArea(HWND tabs, int width, int height) {
  RECT area{0, 0, width, height};
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  return area;
}

// The pages are built this long after the window, which is made at the start: the
// reminders come on the screen first.
constexpr UINT_PTR kBuildPagesTimer = 1;
constexpr UINT kBuildPagesDelayMs = 250;

// Room at each side of a page's column, and at the end of the tabs.
constexpr int kPageMargin = 9;

// Letter case is ignored as the list control's own exact-string search ignores it.
bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool Listed(const std::vector<std::wstring>& texts, const std::wstring& theme) {
  return std::any_of(texts.begin(), texts.end(),
                     [&theme](const std::wstring& text) { return SameTextIgnoringCase(text, theme); });
}

}  // namespace

SettingsWindow::SettingsWindow(SettingsEvents& events)
    : events_(events), font_(win::CreateFormFont()) {
  CreateFrame();
}

void SettingsWindow::CreateFrame() {
  RECT outer{0, 0, kSettingsClientWidth, kSettingsClientHeight};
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
  const win::ControlSpec pages{kPages, WC_TABCONTROLW, 0, 0, 0, kSettingsClientWidth,
                               kSettingsClientHeight, WS_CLIPCHILDREN};
  HWND tabs = win::CreateControl(Handle(), pages, static_cast<HFONT>(font_.Get()));
  // The dialog keys look for controls only inside windows marked as holding some.
  SetWindowLongW(tabs, GWL_EXSTYLE, GetWindowLongW(tabs, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  SizeTabs(tabs, dpi_);  // before the items, which take their widths from it
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  int position = 0;
  for (UINT caption : kPageCaptions) {
    std::wstring text = win::Text(caption);
    item.pszText = text.data();
    SendMessageW(tabs, TCM_INSERTITEMW, position++, reinterpret_cast<LPARAM>(&item));
  }
  const RECT sheet = PageArea(tabs, kSettingsClientWidth, kSettingsClientHeight);
  reminders_page_.Create(tabs, sheet, static_cast<HFONT>(font_.Get()));
  settings_page_.Create(tabs, sheet);
  behaviour_page_.Create(tabs, sheet, static_cast<HFONT>(font_.Get()));
  timing_page_.Create(tabs, sheet, static_cast<HFONT>(font_.Get()));
  keys_page_.Create(tabs, sheet, static_cast<HFONT>(font_.Get()));
  about_page_.Create(tabs, sheet);
  CreateSettingsPage();
  CreateAboutPage();
  ShowPage(0);
  FollowColourScheme();
  // Laid out as made, then for the DPI of the monitor the window is on now.
  for (UINT dpi : {dpi_, monitor_dpi}) {
    const SIZE laid_out = Relayout()(dpi);
    SetWindowPos(Handle(), nullptr, 0, 0, laid_out.cx, laid_out.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
                        win::Scaled(kSettingsClientHeight, dpi), kFormStyle, kFormExStyle, dpi);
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
  const int height = win::Scaled(kSettingsClientHeight, dpi);
  constexpr UINT kKeep = SWP_NOZORDER | SWP_NOACTIVATE;
  HWND tabs = GetDlgItem(Handle(), kPages);
  SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), TRUE);
  SizeTabs(tabs, dpi);
  for (const auto& row : kSettingsPage) win::PlaceControl(Find(row.id), row, hfont, dpi);
  for (const auto& row : kAboutPage) win::PlaceControl(Find(row.id), row, hfont, dpi);
  reminders_page_.Layout(hfont, dpi);
  behaviour_page_.Layout(hfont, dpi);
  timing_page_.Layout(hfont, dpi);
  keys_page_.Layout(hfont, dpi);
  SetWindowPos(preview_.Handle(), nullptr, 0, 0, win::Scaled(kPreviewWidth, dpi),
               win::Scaled(kPreviewHeight, dpi), kKeep);
  for (int list : {int{kLanguageList}, int{kSoundChoice}}) win::WidenToEntries(Find(list), dpi);
  int column = win::Scaled(kSettingsPageColumnWidth, dpi);
  for (HWND page : Pages()) {
    // The About page's header spans whatever width the page gets.
    column = std::max(column, win::MakeRoomInRows(page, dpi, about_header_.Handle()) + win::Scaled(kPageMargin, dpi));
  }
  // Measured in a strip wide enough for every tab, so that none scrolls away meanwhile.
  SetWindowPos(tabs, nullptr, 0, 0, win::Scaled(2000, dpi), height, kKeep);
  RECT last_tab{};
  TabCtrl_GetItemRect(tabs, TabCtrl_GetItemCount(tabs) - 1, &last_tab);
  client_width_ = std::max({win::Scaled(kSettingsClientWidth, dpi), column + 2 * win::Scaled(kPageMargin, dpi),
                            static_cast<int>(last_tab.right) + win::Scaled(kPageMargin, dpi)});
  SetWindowPos(tabs, nullptr, 0, 0, client_width_, height, kKeep);
  const RECT sheet = PageArea(tabs, client_width_, height);
  for (HWND page : Pages()) {
    SetWindowPos(page, nullptr, sheet.left, sheet.top, sheet.right - sheet.left, sheet.bottom - sheet.top, kKeep);
  }
  SetWindowPos(about_header_.Handle(), nullptr, 0, 0, sheet.right - sheet.left, win::Scaled(128, dpi), kKeep);
  indent_ = (client_width_ - column) / 2;
  IndentPages(indent_);
  font_ = std::move(font);  // the controls hold the new font now; the old one can go
}

std::vector<HWND> SettingsWindow::Pages() const {
  return {reminders_page_.Handle(), settings_page_.Handle(), behaviour_page_.Handle(),
          timing_page_.Handle(),    keys_page_.Handle(),     about_page_.Handle()};
}

// Every control of a page but the About page's header, which spans it.
void SettingsWindow::IndentPages(int indent) {
  for (HWND page : Pages()) {
    for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
      if (control == about_header_.Handle()) continue;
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
                    timing_page_.Handle(), keys_page_.Handle()}) {
    if (HWND control = GetDlgItem(page, id)) return control;
  }
  return GetDlgItem(about_page_.Handle(), id);
}

void SettingsWindow::CreateSettingsPage() {
  const auto font = static_cast<HFONT>(font_.Get());
  for (const auto& row : kSettingsPage) win::CreateControl(settings_page_.Handle(), row, font);
  preview_.Create(settings_page_.Handle(), 0, 0, kPreviewWidth, kPreviewHeight,
                  win::PictureBox::Mode::kFitCentred);
  SetWindowLongPtrW(preview_.Handle(), GWLP_ID, kPreview);

  HWND tracker = Find(kOpacityTracker);
  SendMessageW(tracker, TBM_SETRANGEMIN, FALSE, kMinOpacity);
  SendMessageW(tracker, TBM_SETRANGEMAX, FALSE, kMaxOpacity);
  SendMessageW(tracker, TBM_SETTICFREQ, 1, 0);
  SendMessageW(tracker, TBM_SETLINESIZE, 0, 1);
  SendMessageW(tracker, TBM_SETPAGESIZE, 0, 2);
  SendMessageW(tracker, TBM_SETTIPSIDE, TBTS_BOTTOM, 0);
  SendMessageW(tracker, TBM_SETPOS, TRUE, kMaxOpacity);

  win::AddComboItem(Find(kThemeList), win::ToWide(kDefaultThemeId));
  for (UINT entry : kLanguageEntries) win::AddComboItem(Find(kLanguageList), win::Text(entry));
  for (int id : {kClickThrough, kStartWithWindows, kShowSplash}) win::SetChecked(Find(id), true);
  ShowTexts({});
}

void SettingsWindow::CreateAboutPage() {
  const auto font = static_cast<HFONT>(font_.Get());
  for (const auto& row : kAboutPage) win::CreateControl(about_page_.Handle(), row, font);
  SetWindowTextW(Find(kAboutDetails), win::Text(IDS_ABOUT_DETAILS, {L"" LUVEK_SHORT_VERSION}).c_str());
  RECT sheet{};
  GetClientRect(about_page_.Handle(), &sheet);
  about_header_.Create(about_page_.Handle(), 0, 0, sheet.right, 128,
                       win::PictureBox::Mode::kFitCentred);
  SetWindowLongPtrW(about_header_.Handle(), GWLP_ID, kAboutHeader);
  try {
    about_header_.SetPicture(LoadPngFromResource(GetModuleHandleW(nullptr), L"ABOUTHEADER"));
  } catch (const std::exception& e) {
    win::ShowErrorBox(win::DescribeException(e));
  }
}

void SettingsWindow::ShowPage(int page) {
  int position = 0;
  for (HWND sheet : {reminders_page_.Handle(), settings_page_.Handle(), behaviour_page_.Handle(),
                     timing_page_.Handle(), keys_page_.Handle(), about_page_.Handle()}) {
    ShowWindow(sheet, page == position++ ? SW_SHOW : SW_HIDE);
  }
}

// Neither a list's selection, a track bar's nor a check box's value set by message is
// reported back as the user's change, and the Behaviour page ignores its own filling,
// so showing never echoes an event.
void SettingsWindow::Show(const Settings& settings, std::size_t selected) {
  if (settings.reminders.empty()) return;
  if (!built_) {
    unbuilt_.shown.emplace(settings, selected);
    return;
  }
  selected = std::min(selected, settings.reminders.size() - 1);
  const Reminder& reminder = settings.reminders[selected];
  reminders_page_.SetReminders(settings.reminders, selected);
  ShowTexts(reminder.texts);
  win::SetChecked(Find(kShuffleTexts), reminder.order == TextOrder::kShuffled);
  SendMessageW(Find(kOpacityTracker), TBM_SETPOS, TRUE, reminder.opacity);
  win::SetChecked(Find(kClickThrough), reminder.click_through);
  win::SetChecked(Find(kStartWithWindows), settings.start_with_windows);
  win::SetChecked(Find(kShowSplash), settings.show_splash);
  win::SetComboSelection(Find(kLanguageList), static_cast<int>(settings.language));
  behaviour_page_.SetChoices(settings.behaviour, reminder.schedule);
  timing_page_.SetChoices(settings.behaviour);
  keys_page_.SetHotkeys(settings.hotkeys);
  // "Where I Put It" is offered once the user has dragged the overlay somewhere.
  EnableWindow(Find(kAlignWhereIPutIt), reminder.place.has_value());
}

std::size_t SettingsWindow::SelectedReminder() {
  BuildPages();
  return reminders_page_.Selected().value_or(0);
}

const std::vector<std::wstring>& SettingsWindow::Texts() {
  BuildPages();
  return texts_;
}

int SettingsWindow::Opacity() {
  return static_cast<int>(SendMessageW(Control(kOpacityTracker), TBM_GETPOS, 0, 0));
}

bool SettingsWindow::ClickThrough() { return win::IsChecked(Control(kClickThrough)); }
bool SettingsWindow::StartWithWindows() { return win::IsChecked(Control(kStartWithWindows)); }
bool SettingsWindow::ShowSplash() { return win::IsChecked(Control(kShowSplash)); }

BehaviourChoices SettingsWindow::Behaviour() {
  BuildPages();
  return Choices();
}

ReminderSchedule SettingsWindow::Schedule() {
  BuildPages();
  return behaviour_page_.Schedule();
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
    EnableWindow(Find(kEditTheme), editable);
  } else {
    unbuilt_.editable = editable;
  }
}

void SettingsWindow::SetThemeIds(const std::vector<std::wstring>& ids) {
  if (!built_) {
    unbuilt_.theme_ids = ids;
    unbuilt_.selected_theme.clear();
    return;
  }
  HWND list = Find(kThemeList);
  win::ClearComboBox(list);
  win::AddComboItem(list, win::ToWide(kDefaultThemeId));
  for (const std::wstring& id : ids) win::AddComboItem(list, id);
  EnableTextButtons();
}

std::wstring SettingsWindow::SelectTheme(const std::wstring& id) {
  if (!built_) {
    const std::wstring default_id = win::ToWide(kDefaultThemeId);
    const std::vector<std::wstring>& ids = unbuilt_.theme_ids;
    const auto listed = std::find_if(ids.begin(), ids.end(),
                                     [&id](const std::wstring& entry) { return SameTextIgnoringCase(entry, id); });
    unbuilt_.selected_theme = SameTextIgnoringCase(default_id, id) ? default_id
                              : listed != ids.end()               ? *listed
                                                                  : std::wstring();
    return unbuilt_.selected_theme;
  }
  HWND list = Find(kThemeList);
  const int count = win::ComboItemCount(list);
  for (int index = 0; index < count; ++index) {
    std::wstring entry = win::ComboItemText(list, index);
    if (SameTextIgnoringCase(entry, id)) {
      win::SetComboSelection(list, index);
      EnableTextButtons();
      return entry;
    }
  }
  win::SetComboSelection(list, -1);
  EnableTextButtons();
  return {};
}

void SettingsWindow::FollowColourScheme() {
  const win::ColourScheme scheme = win::CurrentColourScheme();
  colours_ = win::SchemeColours(scheme);
  preview_.SetColourScheme(scheme);
  about_header_.SetColourScheme(scheme);
  ShowInColourScheme(Handle(), colours_);
}

void SettingsWindow::SetPreview(const PngImage& picture, const std::wstring& name) {
  if (!built_) {
    unbuilt_.preview.emplace(picture, name);
    return;
  }
  preview_.SetPicture(picture);
  win::SetAccessibleName(preview_.Handle(), name, ROLE_SYSTEM_GRAPHIC);
}

std::wstring SettingsWindow::SelectedTheme() const {
  if (!built_) return unbuilt_.selected_theme;
  HWND list = Find(kThemeList);
  const int selected = win::ComboSelection(list);
  return selected < 0 ? std::wstring() : win::ComboItemText(list, selected);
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
    case BehaviourChange::kChoices: events_.OnBehaviourChanged(Choices()); return;
    case BehaviourChange::kSchedule: events_.OnScheduleChanged(behaviour_page_.Schedule()); return;
    case BehaviourChange::kSoundFileWanted: ChooseSoundFile(); return;
    case BehaviourChange::kNone: break;
  }
  if (timing_page_.OnCommand(id, code)) {
    events_.OnBehaviourChanged(Choices());
    return;
  }
  if (const std::optional<HotkeyCommand> command = keys_page_.OnCommand(id, code)) {
    events_.OnHotkeyChosen(*command, keys_page_.Chosen(*command));
    return;
  }
  switch (id) {
    case kClickThrough: if (code == BN_CLICKED) events_.OnClickThroughChanged(ClickThrough()); break;
    case kStartWithWindows:
      if (code == BN_CLICKED) events_.OnStartWithWindowsChanged(StartWithWindows());
      break;
    case kShowSplash: if (code == BN_CLICKED) events_.OnShowSplashChanged(ShowSplash()); break;
    case kLanguageList:
      if (code == CBN_SELCHANGE) {
        events_.OnLanguageChosen(static_cast<LanguageChoice>(win::ComboSelection(Find(kLanguageList))));
      }
      break;
    case kAlignBottomRight: events_.OnPlacementChosen(Alignment::kBottomRight); break;
    case kAlignCenterRight: events_.OnPlacementChosen(Alignment::kCentreRight); break;
    case kAlignWhereIPutIt: events_.OnPlacementChosen(Alignment::kWhereIPutIt); break;
    case kThemeList:
      if (code == CBN_SELCHANGE) {
        EnableTextButtons();
        events_.OnThemeChosen(SelectedTheme());
      }
      if (code == CBN_DROPDOWN) events_.OnThemeListOpening();
      break;
    case kAddText:
    case kRemoveText: if (code == BN_CLICKED) OnTextsCommand(id); break;
    case kShuffleTexts:
      if (code == BN_CLICKED) {
        events_.OnTextOrderChanged(win::IsChecked(Find(kShuffleTexts)) ? TextOrder::kShuffled
                                                                           : TextOrder::kInOrder);
      }
      break;
    case kNewTheme: events_.OnNewThemeRequested(); break;
    case kEditTheme: events_.OnEditThemeRequested(SelectedTheme()); break;
    case kDonate: win::OpenInShell(win::ToWide(DonateLink())); break;
    case kWebsite: win::OpenInShell(win::ToWide(WebsiteAddress())); break;
    case kOpenLog: OpenLog(); break;
  }
}

// The log as the user's viewer for text shows it; its folder while nothing is logged yet.
void SettingsWindow::OpenLog() {
  const std::wstring folder = win::LogFolder();
  if (folder.empty()) return;
  const std::wstring log = folder + L"\\luvek.log";
  if (win::FileExists(log)) {
    win::OpenInShell(log);
    return;
  }
  win::ForceDirectories(folder);
  win::OpenInShell(folder);
}

void SettingsWindow::OnRemindersRequest(RemindersRequest request) {
  const std::size_t index = reminders_page_.Selected().value_or(0);
  switch (request) {
    case RemindersRequest::kSelect: events_.OnReminderSelected(index); break;
    case RemindersRequest::kAdd: events_.OnAddReminderRequested(); break;
    case RemindersRequest::kRemove: events_.OnRemoveReminderRequested(index); break;
    case RemindersRequest::kRename: events_.OnReminderRenamed(index, reminders_page_.TypedName()); break;
    case RemindersRequest::kEnable:
      events_.OnReminderEnabledChanged(index, reminders_page_.SelectedEnabled());
      break;
    case RemindersRequest::kMonitor: events_.OnReminderMonitorChosen(index, reminders_page_.ChosenMonitor()); break;
    case RemindersRequest::kNone: break;
  }
}

void SettingsWindow::ChooseSoundFile() {
  wchar_t path[MAX_PATH] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = Handle();
  // The string table keeps the filter's parts apart with "|": the dialog wants NULs.
  std::wstring filter = win::Text(IDS_SOUND_FILE_FILTER);
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  const std::wstring title = win::Text(IDS_CHOOSE_SOUND_TITLE);
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (GetOpenFileNameW(&dialog)) events_.OnSoundFileChosen(path);
}

// The label and the buttons follow at once, as the check boxes do, so that a second
// click builds on the first even before the listener shows the settings again.
void SettingsWindow::OnTextsCommand(int id) {
  const std::wstring theme = SelectedTheme();
  std::vector<std::wstring> texts = texts_;
  if (id == kAddText) {
    if (theme.empty() || Listed(texts, theme) || texts.size() >= kMaxTextsPerReminder) return;
    texts.push_back(theme);
  } else {
    std::erase_if(texts, [&theme](const std::wstring& text) { return SameTextIgnoringCase(text, theme); });
  }
  if (texts == texts_) return;
  ShowTexts(texts);
  events_.OnTextsChanged(texts);
}

void SettingsWindow::ShowTexts(const std::vector<std::wstring>& texts) {
  texts_ = texts;
  std::wstring list;
  for (std::size_t i = 0; i < texts.size(); ++i) list += (i ? L", " : L"") + texts[i];
  if (texts.empty()) list = win::Text(IDS_TEXTS_ONLY_CHOSEN);
  SetWindowTextW(Find(kTextsLabel), win::Text(IDS_TEXTS_LABEL, {list}).c_str());
  EnableTextButtons();
}

// "Add text" offers the selected theme when it is not among the texts yet and there
// is room; "Remove text" when it is.
void SettingsWindow::EnableTextButtons() {
  const std::wstring theme = SelectedTheme();
  const bool listed = Listed(texts_, theme);
  EnableWindow(Find(kAddText), !theme.empty() && !listed && texts_.size() < kMaxTextsPerReminder);
  EnableWindow(Find(kRemoveText), listed);
}

bool SettingsWindow::OnPageKey(const MSG& msg) {
  const int count = static_cast<int>(std::size(kPageCaptions));
  const int current = static_cast<int>(SendMessageW(GetDlgItem(Handle(), kPages), TCM_GETCURSEL, 0, 0));
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (msg.message == WM_KEYDOWN && ctrl && (msg.wParam == VK_TAB || msg.wParam == VK_NEXT || msg.wParam == VK_PRIOR)) {
    const bool back = msg.wParam == VK_PRIOR || (msg.wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
    SwitchToPage((current + (back ? count - 1 : 1)) % count);
    return true;
  }
  if (msg.message != WM_SYSCHAR) return false;
  const char16_t typed = static_cast<char16_t>(msg.wParam);
  const std::optional<char16_t> wanted = AccessKeyOf(std::u16string(u"&") + typed);
  // A key of the page shown is its control's before it is a tab's.
  for (HWND sheet = GetWindow(GetDlgItem(Handle(), kPages), GW_CHILD); sheet; sheet = GetWindow(sheet, GW_HWNDNEXT)) {
    if (!IsWindowVisible(sheet)) continue;
    for (HWND control = GetWindow(sheet, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
      if (AccessKeyOf(win::ToU16(win::ControlText(control))) == wanted) return false;
    }
  }
  for (int page = 0; page < count; ++page) {
    if (AccessKeyOf(win::ToU16(win::Text(kPageCaptions[page]))) == wanted) {
      SwitchToPage(page);
      return true;
    }
  }
  return false;
}

// As a click on its tab, and the keyboard goes to the page's first control.
void SettingsWindow::SwitchToPage(int page) {
  SendMessageW(GetDlgItem(Handle(), kPages), TCM_SETCURSEL, page, 0);
  ShowPage(page);
  const HWND pages[] = {reminders_page_.Handle(), settings_page_.Handle(), behaviour_page_.Handle(),
                        timing_page_.Handle(),    keys_page_.Handle(),     about_page_.Handle()};
  if (HWND first = GetNextDlgTabItem(pages[page], nullptr, FALSE)) SetFocus(first);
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
      return built_ && OnPageKey(*reinterpret_cast<const MSG*>(lparam)) ? TRUE : FALSE;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lparam) == Find(kOpacityTracker)) events_.OnOpacityChanged(Opacity());
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->idFrom == kPages && header->code == TCN_SELCHANGE) {
        ShowPage(static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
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

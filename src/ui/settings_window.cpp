#include "ui/settings_window.h"

#include <commctrl.h>

#include <exception>

#include "settings/links.h"
#include "settings/settings_rules.h"
#include "settings/settings_store_win.h"
#include "themes/theme_names.h"
#include "ui/centring.h"
#include "win/application.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/error.h"
#include "win/png_loading.h"
#include "win/shell.h"
#include "win/text.h"

namespace luvek {
namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The window is made with no extended style bits, so that an opening never inherits
// WS_EX_APPWINDOW from the one before.
constexpr DWORD kFormExStyle = 0;

constexpr wchar_t kAboutDetailsText[] =
    L"Luvek\r\nVersion " LUVEK_SHORT_VERSION L"\r\n\r\nFreeware: free to use and share.\r\n\r\nMade by Marlowind";

// The Settings page, positions relative to the page. Rows are in tab order: the
// dialog keys follow the order of creation.
const win::ControlSpec kSettingsPage[] = {
    {kClickThrough, WC_BUTTONW, L"Click Through Text", 9, 202, 150, 22, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kOpacityTracker, TRACKBAR_CLASSW, L"", 58, 160, 217, 45,
     TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM | TBS_TOOLTIPS | WS_TABSTOP},
    {kStartWithWindows, WC_BUTTONW, L"Start with Windows", 9, 230, 112, 23, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kThemeList, WC_COMBOBOXW, L"", 88, 127, 190, 200, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {kShowSplash, WC_BUTTONW, L"Show Splash", 163, 230, 112, 23, BS_AUTOCHECKBOX | WS_TABSTOP},
    {kAlignBottomRight, WC_BUTTONW, L"Bottom Right", 192, 68, 86, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kAlignCenterRight, WC_BUTTONW, L"Center Right", 192, 37, 86, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kThemeLabel, WC_STATICW, L"Text Theme:", 9, 131, 61, 13, SS_LEFT},
    {kOpacityLabel, WC_STATICW, L"Opacity:", 9, 165, 41, 13, SS_LEFT},
    {kNewTheme, WC_BUTTONW, L"New...", 192, 99, 41, 23, BS_PUSHBUTTON | WS_TABSTOP},
    {kEditTheme, WC_BUTTONW, L"Edit...", 237, 99, 41, 23, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED},
    {kAlignWhereIPutIt, WC_BUTTONW, L"Where I Put It", 192, 6, 86, 25,
     BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED},
};

const win::ControlSpec kAboutPage[] = {
    {kDonate, WC_BUTTONW, L"Donate", 123, 225, 75, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kWebsite, WC_BUTTONW, L"Website", 204, 225, 75, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kAboutDetails, WC_STATICW, kAboutDetailsText, 3, 136, 164, 91, SS_LEFT},
};

const win::WindowClass& SettingsClass() {
  static const win::WindowClass window_class(
      kSettingsClassName, &win::Window::Procedure,
      LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
  return window_class;
}

HWND ApplicationWindow() { return win::Application::Current()->Handle(); }

// Letter case is ignored as the list control's own exact-string search ignores it.
bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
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
  background_brush_.Reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));

  const win::ControlSpec pages{kPages, WC_TABCONTROLW, L"", 0, 0, kSettingsClientWidth,
                               kSettingsClientHeight, WS_CLIPCHILDREN};
  HWND tabs = win::CreateControl(Handle(), pages, static_cast<HFONT>(font_.Get()));
  // The dialog keys look for controls only inside windows marked as holding some.
  SetWindowLongW(tabs, GWL_EXSTYLE, GetWindowLongW(tabs, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(L"Settings");
  SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  item.pszText = const_cast<wchar_t*>(L"Behaviour");
  SendMessageW(tabs, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item));
  item.pszText = const_cast<wchar_t*>(L"About");
  SendMessageW(tabs, TCM_INSERTITEMW, 2, reinterpret_cast<LPARAM>(&item));
  RECT sheet{0, 0, kSettingsClientWidth, kSettingsClientHeight};
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&sheet));

  settings_page_.Create(tabs, sheet);
  behaviour_page_.Create(tabs, sheet, static_cast<HFONT>(font_.Get()));
  about_page_.Create(tabs, sheet);
  CreateSettingsPage();
  CreateAboutPage();
  ShowPage(0);
  win::Application::Current()->AddDialogWindow(Handle());
  if (const UINT dpi = win::WindowDpi(Handle()); dpi != dpi_) {
    Layout(dpi);
    const SIZE outer = OuterSizeFor(dpi);
    SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

SIZE SettingsWindow::OuterSizeFor(UINT dpi) const {
  return win::OuterSize(win::Scaled(kSettingsClientWidth, dpi), win::Scaled(kSettingsClientHeight, dpi),
                        kFormStyle, kFormExStyle, dpi);
}

void SettingsWindow::Layout(UINT dpi) {
  dpi_ = dpi;
  win::GdiObject font = win::CreateFormFont(dpi);
  const auto hfont = static_cast<HFONT>(font.Get());
  const int width = win::Scaled(kSettingsClientWidth, dpi);
  const int height = win::Scaled(kSettingsClientHeight, dpi);
  constexpr UINT kKeep = SWP_NOZORDER | SWP_NOACTIVATE;
  HWND tabs = GetDlgItem(Handle(), kPages);
  SetWindowPos(tabs, nullptr, 0, 0, width, height, kKeep);
  SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), TRUE);
  RECT sheet{0, 0, width, height};
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&sheet));
  for (HWND page : {settings_page_.Handle(), behaviour_page_.Handle(), about_page_.Handle()}) {
    SetWindowPos(page, nullptr, sheet.left, sheet.top, sheet.right - sheet.left,
                 sheet.bottom - sheet.top, kKeep);
  }
  for (const auto& row : kSettingsPage) win::PlaceControl(Control(row.id), row, hfont, dpi);
  for (const auto& row : kAboutPage) win::PlaceControl(Control(row.id), row, hfont, dpi);
  behaviour_page_.Layout(hfont, dpi);
  SetWindowPos(preview_.Handle(), nullptr, 0, 0, win::Scaled(186, dpi), win::Scaled(121, dpi), kKeep);
  SetWindowPos(about_header_.Handle(), nullptr, 0, 0, sheet.right - sheet.left,
               win::Scaled(128, dpi), kKeep);
  font_ = std::move(font);  // the controls hold the new font now; the old one can go
}

HWND SettingsWindow::Control(int id) const {
  for (HWND page : {settings_page_.Handle(), behaviour_page_.Handle()}) {
    if (HWND control = GetDlgItem(page, id)) return control;
  }
  return GetDlgItem(about_page_.Handle(), id);
}

void SettingsWindow::CreateSettingsPage() {
  const auto font = static_cast<HFONT>(font_.Get());
  for (const auto& row : kSettingsPage) win::CreateControl(settings_page_.Handle(), row, font);
  preview_.Create(settings_page_.Handle(), 0, 0, 186, 121, win::PictureBox::Mode::kFitCentred);
  SetWindowLongPtrW(preview_.Handle(), GWLP_ID, kPreview);

  HWND tracker = Control(kOpacityTracker);
  SendMessageW(tracker, TBM_SETRANGEMIN, FALSE, kMinOpacity);
  SendMessageW(tracker, TBM_SETRANGEMAX, FALSE, kMaxOpacity);
  SendMessageW(tracker, TBM_SETTICFREQ, 1, 0);
  SendMessageW(tracker, TBM_SETLINESIZE, 0, 1);
  SendMessageW(tracker, TBM_SETPAGESIZE, 0, 2);
  SendMessageW(tracker, TBM_SETTIPSIDE, TBTS_BOTTOM, 0);
  SendMessageW(tracker, TBM_SETPOS, TRUE, kMaxOpacity);

  win::AddComboItem(Control(kThemeList), win::ToWide(kDefaultThemeId));
  for (int id : {kClickThrough, kStartWithWindows, kShowSplash}) win::SetChecked(Control(id), true);
}

void SettingsWindow::CreateAboutPage() {
  const auto font = static_cast<HFONT>(font_.Get());
  for (const auto& row : kAboutPage) win::CreateControl(about_page_.Handle(), row, font);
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
  ShowWindow(settings_page_.Handle(), page == 0 ? SW_SHOW : SW_HIDE);
  ShowWindow(behaviour_page_.Handle(), page == 1 ? SW_SHOW : SW_HIDE);
  ShowWindow(about_page_.Handle(), page == 2 ? SW_SHOW : SW_HIDE);
}

// Neither a track bar's nor a check box's value set by message is reported back as
// the user's change, so showing never echoes an event.
void SettingsWindow::Show(const Settings& settings, const Reminder& reminder) {
  SendMessageW(Control(kOpacityTracker), TBM_SETPOS, TRUE, reminder.opacity);
  win::SetChecked(Control(kClickThrough), reminder.click_through);
  win::SetChecked(Control(kStartWithWindows), settings.start_with_windows);
  win::SetChecked(Control(kShowSplash), settings.show_splash);
  behaviour_page_.SetChoices(settings.behaviour, reminder.schedule);
  // "Where I Put It" is offered once the user has dragged the overlay somewhere.
  EnableWindow(Control(kAlignWhereIPutIt), reminder.place.has_value());
}

int SettingsWindow::Opacity() const {
  return static_cast<int>(SendMessageW(Control(kOpacityTracker), TBM_GETPOS, 0, 0));
}

bool SettingsWindow::ClickThrough() const { return win::IsChecked(Control(kClickThrough)); }
bool SettingsWindow::StartWithWindows() const { return win::IsChecked(Control(kStartWithWindows)); }
bool SettingsWindow::ShowSplash() const { return win::IsChecked(Control(kShowSplash)); }

void SettingsWindow::SetThemeIds(const std::vector<std::wstring>& ids) {
  HWND list = Control(kThemeList);
  win::ClearComboBox(list);
  win::AddComboItem(list, win::ToWide(kDefaultThemeId));
  for (const std::wstring& id : ids) win::AddComboItem(list, id);
}

std::wstring SettingsWindow::SelectTheme(const std::wstring& id) {
  HWND list = Control(kThemeList);
  const int count = win::ComboItemCount(list);
  for (int index = 0; index < count; ++index) {
    std::wstring entry = win::ComboItemText(list, index);
    if (SameTextIgnoringCase(entry, id)) {
      win::SetComboSelection(list, index);
      return entry;
    }
  }
  win::SetComboSelection(list, -1);
  return {};
}

std::wstring SettingsWindow::SelectedTheme() const {
  HWND list = Control(kThemeList);
  const int selected = win::ComboSelection(list);
  return selected < 0 ? std::wstring() : win::ComboItemText(list, selected);
}

void SettingsWindow::Open(const RECT& work_area) {
  HWND window = Handle();
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetWindowLongW(window, GWL_EXSTYLE, kFormExStyle);
  ShowWindow(ApplicationWindow(), SW_HIDE);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  CentreInWorkArea(window, work_area);
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  SetFocus(window);  // no control holds the keyboard at first
  // A taskbar button while open; added only now, after the window is visible.
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_APPWINDOW);
}

void SettingsWindow::OnCommand(int id, int code) {
  switch (behaviour_page_.OnCommand(id, code)) {
    case BehaviourChange::kChoices: events_.OnBehaviourChanged(behaviour_page_.Choices()); return;
    case BehaviourChange::kSchedule: events_.OnScheduleChanged(behaviour_page_.Schedule()); return;
    case BehaviourChange::kNone: break;
  }
  switch (id) {
    case kClickThrough: if (code == BN_CLICKED) events_.OnClickThroughChanged(ClickThrough()); break;
    case kStartWithWindows:
      if (code == BN_CLICKED) events_.OnStartWithWindowsChanged(StartWithWindows());
      break;
    case kShowSplash: if (code == BN_CLICKED) events_.OnShowSplashChanged(ShowSplash()); break;
    case kAlignBottomRight: events_.OnPlacementChosen(Alignment::kBottomRight); break;
    case kAlignCenterRight: events_.OnPlacementChosen(Alignment::kCentreRight); break;
    case kAlignWhereIPutIt: events_.OnPlacementChosen(Alignment::kWhereIPutIt); break;
    case kThemeList:
      if (code == CBN_SELCHANGE) events_.OnThemeChosen(SelectedTheme());
      if (code == CBN_DROPDOWN) events_.OnThemeListOpening();
      break;
    case kNewTheme: events_.OnNewThemeRequested(); break;
    case kEditTheme: events_.OnEditThemeRequested(SelectedTheme()); break;
    case kDonate: win::OpenInShell(win::ToWide(DonateLink())); break;
    case kWebsite: win::OpenInShell(win::ToWide(WebsiteAddress())); break;
  }
}

LRESULT SettingsWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lparam) == Control(kOpacityTracker)) events_.OnOpacityChanged(Opacity());
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->idFrom == kPages && header->code == TCN_SELCHANGE) {
        ShowPage(static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(background_brush_.Get());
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
      // Laid out first, then moved and sized in one step: a window left at its old
      // size at the new place could sit mostly on the old monitor and change again.
      Layout(HIWORD(wparam));
      win::MoveToSuggestedPlace(Handle(), lparam, OuterSizeFor(HIWORD(wparam)));
      return 0;
    case WM_ENDSESSION:
      // Log-off or shut-down ends the process without a close.
      if (wparam) events_.OnSessionEnding();
      return 0;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace luvek

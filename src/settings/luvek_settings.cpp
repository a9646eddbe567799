/*
 * Runs the settings window, the tray icon and the overlay as one unit. The constructor builds the
 * window and its two pages, then creates the overlay and brings controls, theme and position in
 * line with AppSettings. After that HandleMessage receives the window's messages and passes them
 * to the handlers, menu commands and control notifications both going through OnCommand. Opacity
 * and click-through act on the overlay at once, but reach AppSettings only when
 * SaveReportingErrors reads the controls, which happens on closing, exiting and log-off. The
 * overlay may be absent if the start failed, so handlers test for it first.
 */
#include "settings/luvek_settings.h"

#include <commctrl.h>

#include <exception>
#include <vector>

#include "overlay/png_image_win.h"
#include "settings/links.h"
#include "settings/settings_rules.h"
#include "settings/settings_store.h"
#include "themes/theme_catalogue.h"
#include "themes/theme_folders.h"
#include "win/application.h"
#include "win/controls.h"
#include "win/error.h"
#include "win/files.h"
#include "win/screen.h"
#include "win/shell.h"
#include "win/text.h"

namespace luvek {
namespace {

// Messages from WM_APP up are left to applications, so this number cannot clash with one of the
// system's.
constexpr UINT kTrayCallback = WM_APP + 1;
constexpr UINT kTrayIconId = 1;
constexpr UINT_PTR kWindowTopperTimer = 1;
// With neither a sizing border nor a maximise box the user cannot resize the window, which the
// fixed control positions rely on.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The window is made with no extended style bits, so that an opening never inherits
// WS_EX_APPWINDOW from the one before.
constexpr DWORD kFormExStyle = 0;

constexpr wchar_t kAboutDetailsText[] =
    L"Luvek\r\nVersion 1.1\r\n\r\nFreeware: free to use and share.\r\n\r\nMade by Marlowind";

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
};

const win::ControlSpec kAboutPage[] = {
    {kDonate, WC_BUTTONW, L"Donate", 123, 225, 75, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kWebsite, WC_BUTTONW, L"Website", 204, 225, 75, 25, BS_PUSHBUTTON | WS_TABSTOP},
    {kAboutDetails, WC_STATICW, kAboutDetailsText, 3, 136, 164, 91, SS_LEFT},
};

// The static is built at the first call and lives until the program ends, so it outlasts the
// windows made from it.
const win::WindowClass& SettingsClass() {
  static const win::WindowClass window_class(
      kSettingsClassName, &win::Window::Procedure,
      LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
  return window_class;
}

HWND ApplicationWindow() { return win::Application::Current()->Handle(); }

void ReportError(const std::exception& e) { win::ShowErrorBox(win::DescribeException(e)); }

}  // namespace

// The window and the icon come first, outside the try block, so that a failure with the theme or
// overlay still leaves the user a tray icon to reach the settings or exit.
TLuvekSettingsUI::TLuvekSettingsUI() : font_(win::CreateFormFont()) {
  CreateFormWindow();
  icnTray = std::make_unique<win::TrayIcon>(
      Handle(), kTrayIconId, kTrayCallback, LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"),
      win::ToWide(ApplicationTitleFromPath(win::ToU16(win::ProgramPath()))));
  icnTray->Show();
  SetTimer(Handle(), kWindowTopperTimer, kWindowTopperMs, nullptr);
  try {
    {
      // The overlay keeps its own copy; this one goes at the end of the block.
      const PngImage picture = LoadStartupTheme();
      clsLuvek = std::make_unique<LuvekTextUIClass>(picture);
    }
    // Must run before Show, which takes its opacity and click-through from the controls set here.
    ApplySettingsToControls();
    clsLuvek->Show(OpacityPosition(), win::IsChecked(Control(kClickThrough)));
    ShowWindow(ApplicationWindow(), SW_HIDE);
    RefreshList(ThemesDir());
    SelectSavedTheme();
    // The preview decodes theme files as PNG directly, so there is no format to register.
    ChangePosition(AppSettings.alignment);
    ApplySelectedTheme();
  } catch (const std::exception& e) {
    // The rest of the sequence is left undone; the window and the tray icon stay.
    ReportError(e);
  }
}

// KillTimer needs the window, so it runs only while there is a handle. The icon and the overlay
// are then released by hand, before the other members go.
TLuvekSettingsUI::~TLuvekSettingsUI() {
  if (HasHandle()) KillTimer(Handle(), kWindowTopperTimer);
  icnTray.reset();
  clsLuvek.reset();
}

// The controls are laid out in client coordinates, so the outer size is worked out from the client
// size. AdjustWindowRectEx moves left and top below zero, hence the subtraction: a border of 3
// gives left -3 and right 292, a width of 295.
void TLuvekSettingsUI::CreateFormWindow() {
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
  // WM_CTLCOLORSTATIC hands this brush to the system, which does not delete it, so a member has to
  // own it for as long as the window paints.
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
  item.pszText = const_cast<wchar_t*>(L"About");
  SendMessageW(tabs, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item));
  // TCM_ADJUSTRECT cuts the rectangle down to the area below the tab row. It is sent after both
  // tabs are inserted, because the row's height counts in the result.
  RECT sheet{0, 0, kSettingsClientWidth, kSettingsClientHeight};
  SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&sheet));

  tabUI.Create(tabs, sheet);
  tabAbout.Create(tabs, sheet);
  CreateSettingsPage();
  CreateAboutPage();
  ShowPage(0);
  win::Application::Current()->SetDialogWindow(Handle());
}

// Works because each identifier is used on one page only; the result is null when neither page has
// it.
HWND TLuvekSettingsUI::Control(int id) const {
  if (HWND control = GetDlgItem(tabUI.Handle(), id)) return control;
  return GetDlgItem(tabAbout.Handle(), id);
}

void TLuvekSettingsUI::CreateSettingsPage() {
  const auto font = static_cast<HFONT>(font_.Get());
  for (const auto& row : kSettingsPage) win::CreateControl(tabUI.Handle(), row, font);
  PreviewTab.Create(tabUI.Handle(), 0, 0, 186, 121, win::PictureBox::Mode::kFitCentred);
  SetWindowLongPtrW(PreviewTab.Handle(), GWLP_ID, kPreview);

  // The range is set before the position because a track bar holds its position within its range.
  // That range starts as 0 to 100, so 255 sent first would end up as 100.
  HWND tracker = Control(kOpacityTracker);
  SendMessageW(tracker, TBM_SETRANGEMIN, FALSE, kMinOpacity);
  SendMessageW(tracker, TBM_SETRANGEMAX, FALSE, kMaxOpacity);
  SendMessageW(tracker, TBM_SETTICFREQ, 1, 0);
  SendMessageW(tracker, TBM_SETLINESIZE, 0, 1);
  SendMessageW(tracker, TBM_SETPAGESIZE, 0, 2);
  SendMessageW(tracker, TBM_SETTIPSIDE, TBTS_BOTTOM, 0);
  SendMessageW(tracker, TBM_SETPOS, TRUE, kMaxOpacity);

  win::AddComboItem(Control(kThemeList), L"Default");
  // With the track bar at its maximum, these ticks are the state ApplySettingsToControls compares
  // against: a setting that already matches runs no handler.
  for (int id : {kClickThrough, kStartWithWindows, kShowSplash}) win::SetChecked(Control(id), true);
}

void TLuvekSettingsUI::CreateAboutPage() {
  const auto font = static_cast<HFONT>(font_.Get());
  for (const auto& row : kAboutPage) win::CreateControl(tabAbout.Handle(), row, font);
  RECT sheet{};
  GetClientRect(tabAbout.Handle(), &sheet);
  AbHeader.Create(tabAbout.Handle(), 0, 0, sheet.right, 128, win::PictureBox::Mode::kFitCentred);
  SetWindowLongPtrW(AbHeader.Handle(), GWLP_ID, kAboutHeader);
  // This runs outside the constructor's try block, so an exception let through here would keep the
  // whole window from being made over one picture.
  try {
    AbHeader.SetPicture(LoadPngFromResource(GetModuleHandleW(nullptr), L"ABOUTHEADER"));
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// `page` is the tab's index in order of insertion, 0 for Settings and 1 for About; another value,
// such as -1 for no selection, hides both.
void TLuvekSettingsUI::ShowPage(int page) {
  ShowWindow(tabUI.Handle(), page == 0 ? SW_SHOW : SW_HIDE);
  ShowWindow(tabAbout.Handle(), page == 1 ? SW_SHOW : SW_HIDE);
}

int TLuvekSettingsUI::OpacityPosition() const {
  return static_cast<int>(SendMessageW(Control(kOpacityTracker), TBM_GETPOS, 0, 0));
}

// Moving the track bar by message sends no WM_HSCROLL, so the handlers are called by hand. A
// stored "200" against a track bar at 255 moves it and updates the overlay; a stored "255" does
// neither.
void TLuvekSettingsUI::ApplySettingsToControls() {
  // A control whose value changes raises its change event, as on a user's change.
  const int position = OpacityFromText(win::ToU16(AppSettings.opacity));
  if (position != OpacityPosition()) {
    SendMessageW(Control(kOpacityTracker), TBM_SETPOS, TRUE, position);
    OpacityTrackerChange();
  }
  // The opacity step above may have passed on the old click-through state; this handler sends both
  // values again, so the overlay ends up with the right pair.
  if (win::IsChecked(Control(kClickThrough)) != AppSettings.clickthrough) {
    win::SetChecked(Control(kClickThrough), AppSettings.clickthrough);
    ClickThroughExClick();
  }
  if (win::IsChecked(Control(kShowSplash)) != AppSettings.showsplash) {
    win::SetChecked(Control(kShowSplash), AppSettings.showsplash);
    showSplashCBClick();
  }
  // This box needs no handler: its state is read back only when the settings are saved.
  win::SetChecked(Control(kStartWithWindows), AppSettings.startwithwindows);
}

// The alignment is missing here because no control shows it; OnCommand writes it to AppSettings at
// the click.
void TLuvekSettingsUI::ReadSettingsFromControls() {
  AppSettings.clickthrough = win::IsChecked(Control(kClickThrough));
  AppSettings.showsplash = win::IsChecked(Control(kShowSplash));
  AppSettings.startwithwindows = win::IsChecked(Control(kStartWithWindows));
  AppSettings.opacity = win::ToWide(OpacityToText(OpacityPosition()));
}

// A failed save is reported, naming the value, and whatever called it still goes on:
// the user's action (hiding, exiting) never stalls on the registry.
void TLuvekSettingsUI::SaveReportingErrors() {
  ReadSettingsFromControls();
  try {
    SaveSettings();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// Does nothing until the overlay exists. The picture's own size is used both to find the corner
// and to size the overlay, so this has to run again when the picture changes.
void TLuvekSettingsUI::ChangePosition(const std::wstring& align) {
  if (!clsLuvek || !OverlayForm) return;
  const PngImage& picture = clsLuvek->Image();
  const Point corner = AlignedPlacement(win::ToU16(align), win::WorkAreaWidth(),
                                        win::WorkAreaHeight(), picture.Width(), picture.Height());
  OverlayForm->SetBounds(corner.x, corner.y, picture.Width(), picture.Height());
}

void TLuvekSettingsUI::AppSettings1Click() {
  HWND window = Handle();
  // A minimised window reports a placeholder rectangle off the screen, so it is restored before
  // GetWindowRect measures it below.
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  // The icon stays away while the window is open; CloseToTray brings it back.
  icnTray->Hide();
  SetWindowLongW(window, GWL_EXSTYLE, kFormExStyle);
  FormShow();
  RECT outer{};
  GetWindowRect(window, &outer);
  // The virtual screen spans all monitors, and its left or top is negative when one stands left of
  // or above the primary, so the origin is passed along with the size.
  const Point corner = CentredOnDesktop(
      GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
      GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
      outer.right - outer.left, outer.bottom - outer.top);
  SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  SetFocus(window);  // no control holds the keyboard at first
  // A taskbar button while open; added only now, after the window is visible.
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_APPWINDOW);
}

// Shows nothing itself: it keeps the application's own window hidden and puts this one among the
// topmost, without activating it. The caller makes it visible.
void TLuvekSettingsUI::FormShow() {
  ShowWindow(ApplicationWindow(), SW_HIDE);
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

// The icon returns before the window hides, so the user is never left without a way back to the
// program.
void TLuvekSettingsUI::CloseToTray() {
  icnTray->Show();
  SaveReportingErrors();
  ShowWindow(Handle(), SW_HIDE);
}

// Saving comes before Terminate, while the controls it reads still exist.
void TLuvekSettingsUI::FormClose() {
  SaveReportingErrors();
  ShowWindow(Handle(), SW_HIDE);
  win::Application::Current()->Terminate();
}

void TLuvekSettingsUI::D1Click() { win::OpenInShell(win::ToWide(ThemesPageAddress())); }

void TLuvekSettingsUI::E1Click() { FormClose(); }

// The overlay takes opacity and click-through together, so a change of either sends both as the
// controls now stand.
void TLuvekSettingsUI::OpacityTrackerChange() {
  if (clsLuvek) clsLuvek->LuvekLayer(OpacityPosition(), win::IsChecked(Control(kClickThrough)));
}

void TLuvekSettingsUI::ClickThroughExClick() { OpacityTrackerChange(); }

// Changes only the value in memory; the registry gets it at the next save.
void TLuvekSettingsUI::showSplashCBClick() {
  AppSettings.showsplash = win::IsChecked(Control(kShowSplash));
}

// Runs every 750 ms, since other topmost windows can rise above ours at any time. The overlay is
// raised only while the settings window is hidden, so the two do not compete for the top.
void TLuvekSettingsUI::windowTopperTimer() {
  HWND window = Handle();
  if (IsWindowVisible(window)) {
    if (GetForegroundWindow() != window) {
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
  } else if (OverlayForm && OverlayForm->HasHandle()) {
    SetWindowPos(OverlayForm->Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void TLuvekSettingsUI::ShowTrayMenu() {
  win::MenuHandle menu(CreatePopupMenu());
  AppendMenuW(menu.Get(), MF_STRING, kMenuAppSettings, L"App Settings");
  AppendMenuW(menu.Get(), MF_STRING, kMenuDownloadThemes, L"Download Luvek Themes");
  AppendMenuW(menu.Get(), MF_STRING, kMenuExit, L"Exit");
  POINT at{};
  GetCursorPos(&at);
  // The menu closes when the user clicks elsewhere only if its owner is in the
  // foreground, and the WM_NULL afterwards lets a second click open it again.
  HWND owner = ApplicationWindow();
  SetForegroundWindow(owner);
  // TPM_RETURNCMD gives back the chosen command instead of sending it. 0 means that nothing was
  // chosen, which is why the commands are numbered from 1.
  const UINT command = TrackPopupMenu(menu.Get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                      at.x, at.y, 0, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  if (command != 0) OnCommand(static_cast<int>(command), 0);
}

// Menu commands and control notifications alike; a menu command also arrives as a
// WM_COMMAND of its own.
void TLuvekSettingsUI::OnCommand(int id, int code) {
  // One switch can serve both kinds because the numbers do not meet: menu commands are 1 to 3,
  // controls start at 100.
  switch (id) {
    case kMenuAppSettings: AppSettings1Click(); break;
    case kMenuDownloadThemes: D1Click(); break;
    case kMenuExit: E1Click(); break;
    case kClickThrough: if (code == BN_CLICKED) ClickThroughExClick(); break;
    case kShowSplash: if (code == BN_CLICKED) showSplashCBClick(); break;
    // The push buttons need no check of `code`: without BS_NOTIFY they report only clicks. The
    // overlay moves at once, and the choice is stored at the next save.
    case kAlignBottomRight:
      AppSettings.alignment = L"br";
      ChangePosition(AppSettings.alignment);
      break;
    case kAlignCenterRight:
      AppSettings.alignment = L"cr";
      ChangePosition(AppSettings.alignment);
      break;
    case kThemeList:
      if (code == CBN_SELCHANGE) ComboBox1Change();
      if (code == CBN_DROPDOWN) ComboBox1DropDown();
      break;
    case kDonate: win::OpenInShell(win::ToWide(DonateLink())); break;
    case kWebsite: win::OpenInShell(win::ToWide(WebsiteAddress())); break;
  }
}

LRESULT TLuvekSettingsUI::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_HSCROLL:
      // The handle in lparam tells which control scrolled, so only the track bar changes the
      // opacity.
      if (reinterpret_cast<HWND>(lparam) == Control(kOpacityTracker)) OpacityTrackerChange();
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->idFrom == kPages && header->code == TCN_SELCHANGE) {
        ShowPage(static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
      // The text background has to match the brush returned below, or labels would show as boxes
      // of another colour.
      SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(background_brush_.Get());
    case WM_TIMER:
      if (wparam == kWindowTopperTimer) windowTopperTimer();
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wparam itself, so they are masked off: 0xF063 becomes
      // 0xF060, SC_CLOSE. Returning here keeps the default handling from turning the close button
      // into a WM_CLOSE, which would end the program.
      if ((wparam & 0xFFF0) == SC_CLOSE) {
        CloseToTray();
        return 0;
      }
      break;
    case WM_CLOSE:
      FormClose();
      return 0;
    case WM_ENDSESSION:
      // Log-off or shut-down ends the process without a close: keep what the window
      // shows, as "Exit" would.
      if (wparam) SaveReportingErrors();
      return 0;
    case kTrayCallback:
      // The low word of lparam carries the mouse message that happened over the icon.
      if (LOWORD(lparam) == WM_RBUTTONUP) ShowTrayMenu();
      return 0;
    default:
      // Explorer broadcasts this message when it makes a new taskbar, which has lost the icons of
      // the old one. Its number is registered at run time, so it cannot be a case label.
      if (message == win::TrayIcon::TaskbarCreatedMessage()) {
        icnTray->Restore();
        return 0;
      }
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace luvek

#include "app/luvek_app.h"

#include <exception>

#include "base/path_names.h"
#include "settings/links.h"
#include "settings/settings_rules.h"
#include "settings/settings_store_win.h"
#include "themes/theme_catalogue_win.h"
#include "win/error.h"
#include "win/files.h"
#include "win/screen.h"
#include "win/shell.h"
#include "win/text.h"

namespace luvek {
namespace {

constexpr UINT kTrayCallback = WM_APP + 1;
constexpr UINT kTrayIconId = 1;

void ReportError(const std::exception& e) { win::ShowErrorBox(win::DescribeException(e)); }

HICON ProgramIcon() { return LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"); }

}  // namespace

LuvekApp::LuvekApp(StartScreens start)
    : application_(*win::Application::Current()), themes_dir_(ThemesDir()) {
  LoadSettings(settings_);
  if (start == StartScreens::kShown) {
    ShowStartScreens();
    host_ = std::make_unique<HostWindow>();
  }
  SettingsEvents& events = *this;
  settings_window_ = std::make_unique<SettingsWindow>(events);
  ShowSettings();
  tray_ = std::make_unique<win::TrayIcon>(
      application_.Handle(), kTrayIconId, kTrayCallback, ProgramIcon(),
      win::ToWide(ApplicationTitleFromPath(win::ToU16(win::ProgramPath()))));
  tray_->Show();
  try {
    BuildOverlayAndThemes();
  } catch (const std::exception& e) {
    // The rest of the sequence is left undone; the window and the tray icon stay.
    ReportError(e);
  }
  foreground_watch_ = std::make_unique<win::ForegroundWatch>([this] { OnWatchTick(); });
  UpdateOverlay(true);  // the theme chosen last is on the screen from the start
  // Last, so that a constructor that throws leaves no handler behind.
  application_.SetMessageHandler(this);
}

LuvekApp::~LuvekApp() {
  KillTimer(application_.Handle(), kWatchTimer);
  application_.SetMessageHandler(nullptr);
}

// A failed step abandons the rest of these; the program still starts.
void LuvekApp::ShowStartScreens() {
  try {
    if (settings_.show_splash) {
      splash_ = std::make_unique<SplashWindow>();
      splash_->Show();
    }
    CreateThemesFolder(themes_dir_);
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void LuvekApp::BuildOverlayAndThemes() {
  reminder_ = std::make_unique<ReminderOverlay>([this](const std::wstring& text) { ReportPictureProblem(text); });
  reminder_->Window().SetMovedHandler([this] { OnOverlayMoved(); });
  reminder_->Window().SetDpiChangedHandler(
      [this](UINT dpi, const RECT& suggested, bool dragging) { OnOverlayDpiChanged(dpi, suggested, dragging); });
  ShowStartTheme();
  reminder_->Start(settings_.behaviour, FirstReminder().schedule, ReadPresenceInputs(Now()));
  overlay_ready_ = true;
  if (settings_.behaviour.hidden_from_capture) ApplyCaptureHiding();
  ShowWindow(application_.Handle(), SW_HIDE);
  PlaceOverlay();
}

void LuvekApp::ShowHostAtStart() {
  if (host_) host_->ShowAtStart();
}

// A failed save is reported, naming the value, and whatever called it still goes on:
// the user's action (hiding, exiting) never stalls on the registry.
void LuvekApp::SaveReportingErrors() {
  try {
    SaveSettings(settings_);
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// Sizes the overlay to its picture and places it by the saved alignment: where the
// user put it, kept inside its monitor's work area, or at the bottom or centre right.
void LuvekApp::PlaceOverlay() {
  if (!reminder_) return;
  Overlay& overlay = reminder_->GetOverlay();
  const int width = overlay.ShownWidth();
  const int height = overlay.ShownHeight();
  if (FirstReminder().alignment == Alignment::kWhereIPutIt && FirstReminder().place) {
    const RememberedPlace& place = *FirstReminder().place;
    const win::MonitorWorkArea area = win::WorkAreaOfMonitor(win::ToWide(place.monitor));
    const Point corner = PointForPlace(win::RectOf(area.work), place, width, height);
    overlay.Place(corner.x, corner.y);
    return;
  }
  const Point corner = AlignedPlacement(FirstReminder().alignment, win::WorkAreaWidth(),
                                        win::WorkAreaHeight(), width, height);
  overlay.Place(corner.x, corner.y);
}

// A drag selects "Where I put it" and keeps the place against the nearest corner of
// the monitor the overlay was left on.
void LuvekApp::OnOverlayMoved() {
  HWND window = reminder_->Window().Handle();
  RECT bounds{};
  GetWindowRect(window, &bounds);
  const win::MonitorWorkArea area = win::WorkAreaOfWindow(window);
  FirstReminder().place = PlaceInWorkArea(win::RectOf(area.work), win::RectOf(bounds), win::ToU16(area.device));
  FirstReminder().alignment = Alignment::kWhereIPutIt;
  ShowSettings();
  PlaceOverlay();  // a drag that left part of it off the work area brings it back in
}

// A window opened from the tray opens on the overlay's monitor, where the user looks
// for Luvek; failing that, on the monitor that holds the cursor.
RECT LuvekApp::WorkAreaForTrayWindow() {
  if (OverlayShown()) return win::WorkAreaOfWindow(reminder_->Window().Handle()).work;
  return win::WorkAreaUnderCursor().work;
}

void LuvekApp::OnOpenSettings() {
  tray_->Hide();
  settings_window_->Open(WorkAreaForTrayWindow());
  ScheduleNextWatch(ReadPresenceInputs(Now()));  // the open window is kept in front
}

void LuvekApp::OnDownloadThemes() { win::OpenInShell(win::ToWide(ThemesPageAddress())); }

void LuvekApp::OnExit() {
  SaveReportingErrors();
  settings_window_->Hide();
  application_.Terminate();
}

void LuvekApp::OnOpacityChanged(int opacity) {
  FirstReminder().opacity = opacity;
  UpdateOverlay();
}

void LuvekApp::OnClickThroughChanged(bool click_through) {
  FirstReminder().click_through = click_through;
  UpdateOverlay();
}

// Written to the Run key with the other settings, at the next save.
void LuvekApp::OnStartWithWindowsChanged(bool start) { settings_.start_with_windows = start; }

void LuvekApp::OnShowSplashChanged(bool show) { settings_.show_splash = show; }

void LuvekApp::OnPlacementChosen(Alignment alignment) {
  FirstReminder().alignment = alignment;
  PlaceOverlay();
}

// The Reminders page's requests and the texts: not acted on yet.
void LuvekApp::OnReminderSelected(std::size_t) {}
void LuvekApp::OnAddReminderRequested() {}
void LuvekApp::OnRemoveReminderRequested(std::size_t) {}
void LuvekApp::OnReminderRenamed(std::size_t, const std::wstring&) {}
void LuvekApp::OnReminderEnabledChanged(std::size_t, bool) {}
void LuvekApp::OnTextsChanged(const std::vector<std::wstring>&) {}
void LuvekApp::OnTextOrderChanged(TextOrder) {}

void LuvekApp::OnClosedToTray() {
  tray_->Show();
  SaveReportingErrors();
  settings_window_->Hide();
  ScheduleNextWatch(ReadPresenceInputs(Now()));
}

void LuvekApp::OnCloseRequested() { OnExit(); }

// Keeps what the window shows, as "Exit" would.
void LuvekApp::OnSessionEnding() { SaveReportingErrors(); }

void LuvekApp::ShowTrayMenu() {
  win::MenuHandle menu(CreatePopupMenu());
  AppendMenuW(menu.Get(), MF_STRING, kMenuAppSettings, L"App Settings");
  AppendMenuW(menu.Get(), MF_STRING, kMenuMakeTheme, L"Make a Theme...");
  AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu.Get(), MF_STRING | (FirstReminder().click_through ? MF_CHECKED : MF_UNCHECKED),
              kMenuClickThrough, L"Click-through");
  AppendMenuW(menu.Get(), MF_STRING, kMenuHideOrShowReminder,
              ReminderHidden() ? L"Show reminder" : L"Hide reminder");
  // Offered where the reminder is not always on the screen.
  const bool sometimes_hidden = reminder_ ? reminder_->Presence().SometimesHidden()
                                         : !FirstReminder().schedule.always;
  AppendMenuW(menu.Get(), MF_STRING | (sometimes_hidden ? MF_ENABLED : MF_GRAYED),
              kMenuShowReminderNow, L"Show reminder now");
  AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu.Get(), MF_STRING, kMenuDownloadThemes, L"Download Luvek Themes");
  AppendMenuW(menu.Get(), MF_STRING, kMenuExit, L"Exit");
  POINT at{};
  GetCursorPos(&at);
  // The menu closes when the user clicks elsewhere only if its owner is in the
  // foreground, and the WM_NULL afterwards lets a second click open it again.
  HWND owner = application_.Handle();
  SetForegroundWindow(owner);
  const UINT command = TrackPopupMenu(menu.Get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                      at.x, at.y, 0, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  if (command != 0) OnMenuCommand(command);
}

void LuvekApp::OnMenuCommand(UINT command) {
  switch (command) {
    case kMenuAppSettings: OnOpenSettings(); break;
    case kMenuDownloadThemes: OnDownloadThemes(); break;
    case kMenuExit: OnExit(); break;
    case kMenuMakeTheme: OnMakeTheme(); break;
    case kMenuClickThrough: OnToggleClickThrough(); break;
    case kMenuHideOrShowReminder: OnHideOrShowReminder(); break;
    case kMenuShowReminderNow: OnShowReminderNow(); break;
  }
}

// As a click on the settings window's box: the box shows it and the next save keeps it.
void LuvekApp::OnToggleClickThrough() {
  Reminder& reminder = FirstReminder();
  reminder.click_through = !reminder.click_through;
  ShowSettings();
  UpdateOverlay();
}

void LuvekApp::OnHideOrShowReminder() {
  if (!reminder_) return;
  reminder_->Presence().SetHidden(!ReminderHidden());
  UpdateOverlay(true);
}

bool LuvekApp::OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wparam) != 0 || lparam != 0) return false;
      OnMenuCommand(LOWORD(wparam));
      return true;
    case WM_TIMER:
      if (wparam != kWatchTimer) return false;
      OnWatchTick();
      return true;
    case kTrayCallback:
      if (LOWORD(lparam) == WM_RBUTTONUP) ShowTrayMenu();
      return true;
    case WM_WTSSESSION_CHANGE:
    case WM_POWERBROADCAST:
      return OnSessionOrDisplayChange(message, wparam, lparam, result);
  }
  if (message == win::TrayIcon::TaskbarCreatedMessage()) {
    tray_->Restore();
    PlaceOverlay();
    return true;
  }
  // The screen changed under the overlay: a monitor, a resolution, the taskbar.
  if (message == WM_DISPLAYCHANGE || (message == WM_SETTINGCHANGE && wparam == SPI_SETWORKAREA)) {
    PlaceOverlay();
    return false;  // the window's own handling goes on
  }
  return false;
}

}  // namespace luvek

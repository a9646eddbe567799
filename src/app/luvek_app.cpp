#include "app/luvek_app.h"

#include <exception>

#include "settings/links.h"
#include "settings/settings_rules.h"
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

LuvekApp::LuvekApp(StartScreens start) : application_(*win::Application::Current()) {
  LoadSettings(settings_);
  if (start == StartScreens::kShown) {
    ShowStartScreens();
    host_ = std::make_unique<HostWindow>();
  }
  SettingsEvents& events = *this;
  settings_window_ = std::make_unique<SettingsWindow>(events);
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
    if (settings_.showsplash) {
      splash_ = std::make_unique<SplashWindow>();
      splash_->Show();
    }
    CreateThemesFolder();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void LuvekApp::BuildOverlayAndThemes() {
  overlay_ = std::make_unique<Overlay>();
  overlay_->Window().SetMovedHandler([this] { OnOverlayMoved(); });
  overlay_->Window().SetDpiChangedHandler(
      [this](UINT dpi, const RECT& suggested, bool dragging) { OnOverlayDpiChanged(dpi, suggested, dragging); });
  ShowOnOverlay(LoadStartupTheme(settings_.themeid), StartupRecipe());
  ApplySettingsToWindow();
  // A schedule that fades the reminder in starts from nothing.
  drawn_alpha_ = FadedAlpha(settings_window_->Opacity(), ScheduleLevel(Now()));
  drawn_click_through_ = settings_window_->ClickThrough();
  overlay_->Show(drawn_alpha_, drawn_click_through_);
  overlay_shown_ = true;
  overlay_ready_ = true;
  if (behaviour_.hidden_from_capture) ApplyCaptureHiding();
  ShowWindow(application_.Handle(), SW_HIDE);
  RefreshThemeList();
  settings_window_->SelectTheme(settings_.themeid);
  PlaceOverlay();
  ApplySelectedTheme();
}

void LuvekApp::ShowHostAtStart() {
  if (host_) host_->ShowAtStart();
}

// A control whose value changes is handled as the user's change would be.
void LuvekApp::ApplySettingsToWindow() {
  SettingsWindow& window = *settings_window_;
  const int position = OpacityFromText(win::ToU16(settings_.opacity));
  if (position != window.Opacity()) {
    window.SetOpacity(position);
    OnOpacityChanged();
  }
  if (window.ClickThrough() != settings_.clickthrough) {
    window.SetClickThrough(settings_.clickthrough);
    OnClickThroughChanged();
  }
  if (window.ShowSplash() != settings_.showsplash) {
    window.SetShowSplash(settings_.showsplash);
    OnShowSplashChanged();
  }
  window.SetStartWithWindows(settings_.startwithwindows);
  BehaviourChoices choices;
  choices.fade_under_cursor = settings_.fadeundercursor;
  choices.out_of_the_way = settings_.outoftheway;
  choices.hidden_from_capture = settings_.hiddenfromcapture;
  // A stored schedule that cannot be read is "always", until the user sets another.
  choices.schedule = ScheduleFromText(win::ToU16(settings_.schedule)).value_or(ReminderSchedule{});
  window.SetBehaviour(choices);
  behaviour_ = choices;
  window.SetWhereIPutItAvailable(PlaceFromText(win::ToU16(settings_.position)).has_value());
}

void LuvekApp::ReadSettingsFromWindow() {
  const SettingsWindow& window = *settings_window_;
  settings_.clickthrough = window.ClickThrough();
  settings_.showsplash = window.ShowSplash();
  settings_.startwithwindows = window.StartWithWindows();
  settings_.opacity = win::ToWide(OpacityToText(window.Opacity()));
}

// A failed save is reported, naming the value, and whatever called it still goes on:
// the user's action (hiding, exiting) never stalls on the registry.
void LuvekApp::SaveReportingErrors() {
  ReadSettingsFromWindow();
  try {
    SaveSettings(settings_);
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// Sizes the overlay to its picture and places it by the saved alignment: where the
// user put it, kept inside its monitor's work area, or at the bottom or centre right.
void LuvekApp::PlaceOverlay() {
  if (!overlay_) return;
  const int width = overlay_->ShownWidth();
  const int height = overlay_->ShownHeight();
  if (settings_.alignment == kAlignmentWhereIPutIt) {
    if (const auto place = PlaceFromText(win::ToU16(settings_.position))) {
      const win::MonitorWorkArea area = win::WorkAreaOfMonitor(win::ToWide(place->monitor));
      const Point corner = PointForPlace(win::RectOf(area.work), *place, width, height);
      overlay_->Place(corner.x, corner.y);
      return;
    }
  }
  const Point corner = AlignedPlacement(win::ToU16(settings_.alignment), win::WorkAreaWidth(),
                                        win::WorkAreaHeight(), width, height);
  overlay_->Place(corner.x, corner.y);
}

// A drag selects "Where I put it" and keeps the place against the nearest corner of
// the monitor the overlay was left on.
void LuvekApp::OnOverlayMoved() {
  HWND window = overlay_->Window().Handle();
  RECT bounds{};
  GetWindowRect(window, &bounds);
  const win::MonitorWorkArea area = win::WorkAreaOfWindow(window);
  const RememberedPlace place =
      PlaceInWorkArea(win::RectOf(area.work), win::RectOf(bounds), win::ToU16(area.device));
  settings_.position = win::ToWide(PlaceToText(place));
  settings_.alignment = kAlignmentWhereIPutIt;
  settings_window_->SetWhereIPutItAvailable(true);
  PlaceOverlay();  // a drag that left part of it off the work area brings it back in
}

// A window opened from the tray opens on the overlay's monitor, where the user looks
// for Luvek; failing that, on the monitor that holds the cursor.
RECT LuvekApp::WorkAreaForTrayWindow() {
  if (overlay_shown_) return win::WorkAreaOfWindow(overlay_->Window().Handle()).work;
  return win::WorkAreaUnderCursor().work;
}

void LuvekApp::OnOpenSettings() {
  tray_->Hide();
  settings_window_->Open(WorkAreaForTrayWindow());
  ScheduleNextWatch(Now());  // the open window is kept in front
}

void LuvekApp::OnDownloadThemes() { win::OpenInShell(win::ToWide(ThemesPageAddress())); }

void LuvekApp::OnExit() {
  SaveReportingErrors();
  settings_window_->Hide();
  application_.Terminate();
}

void LuvekApp::OnOpacityChanged() { UpdateOverlay(); }

void LuvekApp::OnClickThroughChanged() { UpdateOverlay(); }

void LuvekApp::OnShowSplashChanged() { settings_.showsplash = settings_window_->ShowSplash(); }

void LuvekApp::OnPlacementChosen(const std::wstring& alignment) {
  settings_.alignment = alignment;
  PlaceOverlay();
}

void LuvekApp::OnClosedToTray() {
  tray_->Show();
  SaveReportingErrors();
  settings_window_->Hide();
  ScheduleNextWatch(Now());
}

void LuvekApp::OnCloseRequested() { OnExit(); }

// Keeps what the window shows, as "Exit" would.
void LuvekApp::OnSessionEnding() { SaveReportingErrors(); }

void LuvekApp::ShowTrayMenu() {
  win::MenuHandle menu(CreatePopupMenu());
  AppendMenuW(menu.Get(), MF_STRING, kMenuAppSettings, L"App Settings");
  AppendMenuW(menu.Get(), MF_STRING, kMenuMakeTheme, L"Make a Theme...");
  AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu.Get(), MF_STRING | (settings_window_->ClickThrough() ? MF_CHECKED : MF_UNCHECKED),
              kMenuClickThrough, L"Click-through");
  AppendMenuW(menu.Get(), MF_STRING, kMenuHideOrShowReminder,
              reminder_hidden_ ? L"Show reminder" : L"Hide reminder");
  // Offered where the reminder is not always on the screen.
  const bool sometimes_hidden = reminder_hidden_ || !behaviour_.schedule.always;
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
  settings_window_->SetClickThrough(!settings_window_->ClickThrough());
  OnClickThroughChanged();
}

void LuvekApp::OnHideOrShowReminder() {
  if (!overlay_) return;
  reminder_hidden_ = !reminder_hidden_;
  shown_now_at_.reset();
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

#include "app/luvek_app.h"

#include <windowsx.h>

#include <algorithm>
#include <exception>
#include <string>

#include "base/path_names.h"
#include "reminding/monitor_choice.h"
#include "overlay/monitors_win.h"
#include "overlay/stacking.h"
#include "overlay/step_aside_win.h"
#include "settings/language_win.h"
#include "settings/links.h"
#include "settings/reminder_rules.h"
#include "settings/run_entry_win.h"
#include "settings/settings_rules.h"
#include "settings/settings_store_win.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_names.h"
#include "win/error.h"
#include "win/files.h"
#include "win/power.h"
#include "win/screen.h"
#include "win/shell.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

void ReportError(const std::exception& e) { win::ShowErrorBox(win::DescribeException(e)); }

}  // namespace

HICON ProgramIcon() { return LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"); }

LuvekApp::LuvekApp(StartScreens start)
    : application_(*win::Application::Current()), themes_dir_(ThemesDir()) {
  LoadSettings(settings_);
  MendRunEntry(settings_.start_with_windows);
  spoken_language_ = settings_.language;
  SpeakLanguage(spoken_language_);
  if (start == StartScreens::kShown) {
    ShowStartScreens();
    host_ = std::make_unique<HostWindow>();
  }
  SettingsEvents& events = *this;
  settings_window_ = std::make_unique<SettingsWindow>(events);
  ShowSettings();
  RegisterHotkeys();
  tray_ = std::make_unique<win::TrayIcon>(
      application_.Handle(), kTrayIconId, kTrayCallback, ProgramIcon(),
      win::ToWide(ApplicationTitleFromPath(win::ToU16(win::ProgramPath()))), kTrayRetryTimer);
  tray_->Show();
  call_watch_ = std::make_unique<CallWatch>([this](bool) {
    UpdateOverlay();
    UpdateTrayLook();
  });
  try {
    BuildOverlayAndThemes();
  } catch (const std::exception& e) {
    // The rest of the sequence is left undone; the window and the tray icon stay.
    ReportError(e);
  }
  window_event_watch_ = std::make_unique<win::WindowEventWatch>([this] { OnWatchTick(true); });
  UpdateOverlay(true);  // the theme chosen last is on the screen from the start
  UpdateTrayLook();     // a pause kept from the last run shows at once
  UpdatePowerThrottling();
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
      splash_ = std::make_unique<SplashWindow>(
          [this] { PostMessageW(application_.Handle(), kSplashHidden, 0, 0); });
      splash_->Show();
    }
    CreateThemesFolder(themes_dir_);
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void LuvekApp::BuildOverlayAndThemes() {
  RefreshThemeList();
  overlays_.resize(settings_.reminders.size());
  for (std::size_t i = 0; i < settings_.reminders.size(); ++i) BuildOverlay(i);
  // The list and the preview show the selected reminder's text; BuildOverlay did that
  // for an enabled one.
  if (!overlays_[selected_]) ApplyTheme(settings_window_->SelectTheme(Selected().theme_id));
  overlay_ready_ = true;
  ShowWindow(application_.Handle(), SW_HIDE);
  PlaceOverlays();
}

void LuvekApp::BuildOverlay(std::size_t index) {
  overlays_[index].reset();
  if (!settings_.reminders[index].enabled) return;
  auto overlay = std::make_unique<ReminderOverlay>([this](const std::wstring& text) { ReportPictureProblem(text); });
  ReminderOverlay* self = overlay.get();
  overlay->Window().SetMovedHandler([this, self] { OnOverlayMoved(self); });
  overlay->Window().SetDpiChangedHandler([this, self](UINT dpi, const RECT& suggested, bool dragging) {
    OnOverlayDpiChanged(self, dpi, suggested, dragging);
  });
  overlay->SetNewShowingHandler([this, self] {
    if (const auto at = IndexOf(self)) TakeNextText(*at);
  });
  overlays_[index] = std::move(overlay);
  ShowStartTheme(index);
  self->Presence().SetHidden(hidden_);
  self->Start(settings_.behaviour, settings_.reminders[index].schedule, ReadPresenceInputs(ReadSharedReadings(), index));
  if (settings_.behaviour.hidden_from_capture) ApplyCaptureHidingTo(*self);
}

std::optional<std::size_t> LuvekApp::IndexOf(const ReminderOverlay* overlay) const {
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (overlays_[i].get() == overlay) return i;
  }
  return std::nullopt;
}

Overlay* LuvekApp::GetOverlay(std::size_t reminder) {
  if (reminder >= overlays_.size() || !overlays_[reminder]) return nullptr;
  return &overlays_[reminder]->GetOverlay();
}

bool LuvekApp::OverlayShown(std::size_t reminder) const {
  return reminder < overlays_.size() && overlays_[reminder] && overlays_[reminder]->Presence().Frame().shown;
}

int LuvekApp::OverlayAlpha(std::size_t reminder) const {
  if (reminder >= overlays_.size() || !overlays_[reminder]) return -1;
  return overlays_[reminder]->Presence().Frame().alpha;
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

// The corner of an overlay at its alignment on its monitor: the primary one as it has
// always been placed, another one within its own work area.
Point LuvekApp::AlignedCorner(const Reminder& reminder, const Overlay& overlay, RECT& work) const {
  const std::vector<win::MonitorSummary> listed = win::Monitors();
  const std::vector<MonitorInfo> monitors = MonitorInfosOf(listed);
  POINT cursor{};
  GetCursorPos(&cursor);
  const std::optional<std::size_t> chosen = ChooseMonitor(reminder.monitor, monitors, {cursor.x, cursor.y});
  const int width = overlay.ShownWidth();
  const int height = overlay.ShownHeight();
  if (!chosen || listed[*chosen].primary) {
    work = win::WorkArea();
    return AlignedPlacement(reminder.alignment, win::WorkAreaWidth(), win::WorkAreaHeight(), width, height);
  }
  work = listed[*chosen].area.work;
  const Point corner = AlignedPlacement(reminder.alignment, work.right - work.left, work.bottom - work.top,
                                        width, height);
  return {work.left + corner.x, work.top + corner.y};
}

// Moving an overlay onto a monitor of another DPI makes the system tell it so from
// within the move, and its picture made for that DPI changes where the others at its
// corner go: a placing asked for meanwhile is done after this one, with the sizes of
// then. A few rounds at most, should overlays keep moving each other across monitors.
void LuvekApp::PlaceOverlays() {
  if (placing_) {
    place_again_ = true;
    return;
  }
  constexpr int kMostRounds = 3;
  placing_ = true;
  const struct Placing {
    bool& flag;
    ~Placing() { flag = false; }
  } placing{placing_};
  for (int round = 0; round < kMostRounds; ++round) {
    place_again_ = false;
    PlaceEachOverlay();
    if (!place_again_) return;
  }
}

// Sizes each overlay to its picture and places it: where the user put it, kept inside
// its monitor's work area, or at the bottom or centre right of its monitor. Overlays at
// the same corner of the same monitor are stacked; one the user put somewhere stays.
void LuvekApp::PlaceEachOverlay() {
  struct Group {
    RECT work;
    std::vector<std::size_t> members;
    std::vector<Rect> wanted;
  };
  std::vector<Group> groups;
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (!overlays_[i]) continue;
    Overlay& overlay = overlays_[i]->GetOverlay();
    const Reminder& reminder = settings_.reminders[i];
    if (reminder.alignment == Alignment::kWhereIPutIt && reminder.place) {
      const RECT work = WorkAreaOfRememberedMonitor(reminder.place->monitor);
      const Point corner =
          PointForPlace(win::RectOf(work), *reminder.place, overlay.ShownWidth(), overlay.ShownHeight());
      overlay.Place(corner.x, corner.y);
      continue;
    }
    RECT work{};
    const Point corner = AlignedCorner(reminder, overlay, work);
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return EqualRect(&g.work, &work); });
    if (group == groups.end()) group = groups.insert(groups.end(), Group{work, {}, {}});
    group->members.push_back(i);
    group->wanted.push_back({corner.x, corner.y, overlay.ShownWidth(), overlay.ShownHeight()});
  }
  for (const Group& group : groups) {
    const std::vector<Point> corners = StackShownTogether(win::RectOf(group.work), group.wanted);
    for (std::size_t k = 0; k < group.members.size(); ++k) {
      overlays_[group.members[k]]->GetOverlay().Place(corners[k].x, corners[k].y);
    }
  }
}

// A drag selects "Where I put it" for that reminder and keeps the place against the
// nearest corner of the monitor the overlay was left on.
void LuvekApp::OnOverlayMoved(ReminderOverlay* moved) {
  const std::optional<std::size_t> index = IndexOf(moved);
  if (!index) return;
  HWND window = moved->Window().Handle();
  RECT bounds{};
  GetWindowRect(window, &bounds);
  const MonitorOfWindow monitor = MonitorOfWindowWithIdentity(window);
  const win::MonitorWorkArea& area = monitor.area;
  Reminder& reminder = settings_.reminders[*index];
  reminder.place = PlaceInWorkArea(win::RectOf(area.work), win::RectOf(bounds), monitor.identity);
  reminder.alignment = Alignment::kWhereIPutIt;
  if (*index == selected_) ShowSettings();
  // A drag that left part of it off the work area brings it back in; the others stay
  // where they are.
  Overlay& overlay = moved->GetOverlay();
  const Point corner = PointForPlace(win::RectOf(area.work), *reminder.place, overlay.ShownWidth(),
                                     overlay.ShownHeight());
  overlay.Place(corner.x, corner.y);
}

// A window opened from the tray opens on the overlay's monitor, where the user looks
// for Luvek; failing that, on the monitor that holds the cursor.
RECT LuvekApp::WorkAreaForTrayWindow() {
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (OverlayShown(i)) return win::WorkAreaOfWindow(overlays_[i]->Window().Handle()).work;
  }
  return win::WorkAreaUnderCursor().work;
}

void LuvekApp::OnOpenSettings() {
  tray_->Hide();
  settings_window_->Open(WorkAreaForTrayWindow());
  UpdatePowerThrottling();
  ScheduleNextWatch();  // the open window is kept in front
}

// Nobody waits on a program that only keeps a picture on the screen: Windows may run it
// slowly and frugally, but not while one of its windows is open and answers the user.
void LuvekApp::UpdatePowerThrottling() {
  const bool window_open = (settings_window_ && settings_window_->IsOpen()) ||
                           (maker_ && maker_->HasHandle() && IsWindowVisible(maker_->Handle()));
  if (power_throttled_ == !window_open) return;
  power_throttled_ = !window_open;
  win::AskForPowerThrottling(*power_throttled_);
}

void LuvekApp::OnDownloadThemes() { win::OpenInShell(win::ToWide(ThemesPageAddress())); }

void LuvekApp::OnExit() {
  SaveReportingErrors();
  settings_window_->Hide();
  application_.Terminate();
}

void LuvekApp::OnOpacityChanged(int opacity) {
  Selected().opacity = opacity;
  UpdateOverlay();
}

void LuvekApp::OnClickThroughChanged(bool click_through) {
  Selected().click_through = click_through;
  UpdateOverlay();
}

// Written to the Run key with the other settings, at the next save.
void LuvekApp::OnStartWithWindowsChanged(bool start) { settings_.start_with_windows = start; }

void LuvekApp::OnShowSplashChanged(bool show) { settings_.show_splash = show; }

// Taken when the window goes back to the tray: the window the user is reading stays as
// it is meanwhile.
void LuvekApp::OnLanguageChosen(LanguageChoice choice) { settings_.language = choice; }

void LuvekApp::OnPlacementChosen(Alignment alignment) {
  Selected().alignment = alignment;
  PlaceOverlays();
}

// The Reminders page: the pages show the reminder chosen.
void LuvekApp::OnReminderSelected(std::size_t index) {
  if (index >= settings_.reminders.size() || index == selected_) return;
  selected_ = index;
  ShowSettings();
  ShowSelectedText();
}

void LuvekApp::OnAddReminderRequested() {
  if (AddReminder()) ShowSelectedText();
}

void LuvekApp::OnRemoveReminderRequested(std::size_t index) {
  RemoveReminder(index, true);
  ShowSelectedText();
}

void LuvekApp::OnReminderRenamed(std::size_t index, const std::wstring& name) {
  if (index >= settings_.reminders.size()) return;
  settings_.reminders[index].name = name;
  ShowSettings();
}

// A reminder switched off takes its overlay away; switched on, it shows at once.
void LuvekApp::OnReminderEnabledChanged(std::size_t index, bool enabled) {
  if (index >= settings_.reminders.size() || settings_.reminders[index].enabled == enabled) return;
  settings_.reminders[index].enabled = enabled;
  BuildOverlay(index);
  PlaceOverlays();
  UpdateOverlay(true);
}

// An aligned reminder moves to its new monitor at once; one where the user put it stays
// there.
void LuvekApp::OnReminderMonitorChosen(std::size_t index, const MonitorChoice& monitor) {
  if (index >= settings_.reminders.size()) return;
  settings_.reminders[index].monitor = monitor;
  PlaceOverlays();
}

void LuvekApp::OnTextsChanged(const std::vector<std::wstring>& texts) {
  Selected().texts = texts;
  if (ReminderOverlay* overlay = SelectedOverlay()) overlay->last_text.reset();
}

void LuvekApp::OnTextOrderChanged(TextOrder order) { Selected().order = order; }

void LuvekApp::OnClosedToTray() {
  tray_->Show();
  SaveReportingErrors();
  settings_window_->Hide();
  UpdatePowerThrottling();
  if (settings_.language != spoken_language_) SpeakChosenLanguage();
  ScheduleNextWatch();
}

void LuvekApp::MakeSettingsWindow() {
  SettingsEvents& events = *this;
  settings_window_ = std::make_unique<SettingsWindow>(events);
  ShowSettings();
  RefreshThemeList();
  ShowSelectedText();
  if (capture_hiding_failed_) settings_window_->SetCaptureHidingAvailable(false);
  for (int i = 0; i < kHotkeyCommands; ++i) {
    settings_window_->ShowHotkeyNote(static_cast<HotkeyCommand>(i), hotkey_notes_[i]);
  }
}

void LuvekApp::SpeakChosenLanguage() {
  spoken_language_ = settings_.language;
  SpeakLanguage(spoken_language_);
  MakeSettingsWindow();
  if (maker_ && !IsWindowVisible(maker_->Handle())) maker_.reset();
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (overlays_[i] && settings_.reminders[i].theme_id == win::ToWide(kDefaultThemeId)) {
      overlays_[i]->ShowTheme(DefaultTheme());
    }
  }
  PlaceOverlays();
  UpdateOverlay(true);
  UpdateTrayLook();
}

void LuvekApp::OnCloseRequested() { OnExit(); }

// Keeps what the window shows, as "Exit" would.
void LuvekApp::OnSessionEnding() { SaveReportingErrors(); }

// A click or Enter on the icon opens the settings window, as notification icons do; a
// right click, Shift+F10 or the menu key opens the menu at `at`, where the mouse or the
// icon is.
void LuvekApp::OnTrayEvent(UINT event, POINT at) {
  switch (event) {
    case NIN_SELECT:
    case NIN_KEYSELECT: OnOpenSettings(); break;
    case WM_CONTEXTMENU: ShowTrayMenu(at); break;
    // The tooltip is brought up to date when the pointer comes to the icon, so that
    // "next reminder in" is right without a timer.
    case WM_MOUSEMOVE: UpdateTrayLook(); break;
  }
}

void LuvekApp::ShowTrayMenu(POINT at) {
  win::MenuHandle menu(CreatePopupMenu());
  AppendMenuW(menu.Get(), MF_STRING, kMenuAppSettings, win::Text(IDS_TRAY_APP_SETTINGS).c_str());
  AppendMenuW(menu.Get(), MF_STRING, kMenuMakeTheme, win::Text(IDS_TRAY_MAKE_THEME).c_str());
  AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
  const bool several = settings_.reminders.size() > 1;
  AppendMenuW(menu.Get(), MF_STRING | (AllClickThrough() ? MF_CHECKED : MF_UNCHECKED), kMenuClickThrough,
              win::Text(IDS_TRAY_CLICK_THROUGH).c_str());
  const UINT hide_or_show = several ? (hidden_ ? IDS_TRAY_SHOW_REMINDERS : IDS_TRAY_HIDE_REMINDERS)
                                    : (hidden_ ? IDS_TRAY_SHOW_REMINDER : IDS_TRAY_HIDE_REMINDER);
  AppendMenuW(menu.Get(), MF_STRING, kMenuHideOrShowReminder, win::Text(hide_or_show).c_str());
  // Offered where a reminder is not always on the screen.
  bool sometimes_hidden = hidden_;
  for (const Reminder& reminder : settings_.reminders) {
    sometimes_hidden = sometimes_hidden || (reminder.enabled && !reminder.schedule.always);
  }
  AppendMenuW(menu.Get(), MF_STRING | (sometimes_hidden ? MF_ENABLED : MF_GRAYED), kMenuShowReminderNow,
              win::Text(several ? IDS_TRAY_SHOW_REMINDERS_NOW : IDS_TRAY_SHOW_REMINDER_NOW).c_str());
  // A pause ends by itself or with "Resume reminders".
  win::MenuHandle lengths(Paused() ? nullptr : CreatePopupMenu());
  if (lengths) {
    const UINT names[] = {IDS_TRAY_PAUSE_30_MINUTES, IDS_TRAY_PAUSE_1_HOUR, IDS_TRAY_PAUSE_2_HOURS,
                          IDS_TRAY_PAUSE_UNTIL_TOMORROW, IDS_TRAY_PAUSE_UNTIL_RESUMED};
    for (UINT i = 0; i < 5; ++i) AppendMenuW(lengths.Get(), MF_STRING, kMenuPause + i, win::Text(names[i]).c_str());
    AppendMenuW(menu.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(lengths.Release()),
                win::Text(IDS_TRAY_PAUSE).c_str());
  } else {
    AppendMenuW(menu.Get(), MF_STRING, kMenuResume, win::Text(IDS_TRAY_RESUME).c_str());
  }
  // Each reminder's own page, when there is more than one to choose from.
  win::MenuHandle each(several ? CreatePopupMenu() : nullptr);
  if (each) {
    for (std::size_t i = 0; i < settings_.reminders.size(); ++i) {
      AppendMenuW(each.Get(), MF_STRING, kMenuOpenReminder + i, settings_.reminders[i].name.c_str());
    }
    AppendMenuW(menu.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(each.Release()), win::Text(IDS_TRAY_REMINDERS).c_str());
  }
  AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu.Get(), MF_STRING, kMenuDownloadThemes, win::Text(IDS_TRAY_DOWNLOAD_THEMES).c_str());
  AppendMenuW(menu.Get(), MF_STRING, kMenuExit, win::Text(IDS_TRAY_EXIT).c_str());
  // The menu closes when the user clicks elsewhere only if its owner is in the
  // foreground, and the WM_NULL afterwards lets a second click open it again.
  HWND owner = application_.Handle();
  SetForegroundWindow(owner);
  const UINT command = TrackPopupMenu(menu.Get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                      at.x, at.y, 0, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  if (command != 0) {
    OnMenuCommand(command);
  } else if (tray_) {
    tray_->ReturnFocus();
  }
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
    case kMenuResume: OnResume(); break;
    default:
      if (command >= kMenuPause && command <= kMenuPause + static_cast<UINT>(PauseChoice::kUntilResumed)) {
        OnPause(static_cast<PauseChoice>(command - kMenuPause));
      }
      if (command >= kMenuOpenReminder && command < kMenuOpenReminder + settings_.reminders.size()) {
        OnOpenReminder(command - kMenuOpenReminder);
      }
  }
}

bool LuvekApp::AllClickThrough() const {
  for (const Reminder& reminder : settings_.reminders) {
    if (reminder.enabled && !reminder.click_through) return false;
  }
  return true;
}

// The way out of overlays that let every click through: for all reminders at once, as
// a click on each one's box; the page shows the result and the next save keeps it.
void LuvekApp::OnToggleClickThrough() {
  const bool click_through = !AllClickThrough();
  for (Reminder& reminder : settings_.reminders) reminder.click_through = click_through;
  ShowSettings();
  UpdateOverlay();
}

void LuvekApp::OnHideOrShowReminder() {
  if (overlays_.empty()) return;
  hidden_ = !hidden_;
  for (const auto& overlay : overlays_) {
    if (overlay) overlay->Presence().SetHidden(hidden_);
  }
  UpdateOverlay(true);
}

// From the tray: the settings window, showing that reminder.
void LuvekApp::OnOpenReminder(std::size_t index) {
  selected_ = index;
  ShowSettings();
  OnOpenSettings();
}

bool LuvekApp::AddReminder() {
  if (settings_.reminders.size() >= static_cast<std::size_t>(kMaxReminders)) {
    win::ShowMessageBox(win::Text(IDS_AT_MOST_REMINDERS, {std::to_wstring(kMaxReminders)}),
                        MB_OK | MB_ICONINFORMATION);
    return false;
  }
  int number = 2;
  while (std::any_of(settings_.reminders.begin(), settings_.reminders.end(),
                     [&](const Reminder& r) { return r.number == number; })) {
    ++number;
  }
  Reminder reminder;
  reminder.number = number;
  reminder.name = win::ToWide(DefaultReminderName(number, win::ToU16(win::Text(IDS_DEFAULT_REMINDER_NAME))));
  settings_.reminders.push_back(reminder);
  overlays_.emplace_back();
  const std::size_t index = settings_.reminders.size() - 1;
  BuildOverlay(index);
  // A new reminder starts where no other one is.
  if (ReminderOverlay* added = overlays_[index].get()) {
    std::vector<Rect> taken;
    for (std::size_t i = 0; i < index; ++i) {
      if (!overlays_[i]) continue;
      RECT bounds{};
      GetWindowRect(overlays_[i]->Window().Handle(), &bounds);
      taken.push_back(win::RectOf(bounds));
    }
    const RECT work = win::WorkArea();
    Reminder& stored = settings_.reminders[index];
    stored.alignment = Alignment::kWhereIPutIt;
    stored.place = FreePlaceForNewReminder(win::RectOf(work), added->GetOverlay().ShownWidth(),
                                          added->GetOverlay().ShownHeight(), taken);
  }
  selected_ = index;
  ShowSettings();
  PlaceOverlays();
  UpdateOverlay(true);
  return true;
}

// The first reminder lives at the top of the settings key: the next one takes its
// place there, saved before its own subkey goes, so that nothing is lost between. A
// save that fails is reported and removes nothing, neither the subkey nor the reminder
// shown, so that the stored reminders and the program's stay the same ones.
bool LuvekApp::SaveWithFirstReminderRemoved() {
  Settings remaining = settings_;
  remaining.reminders.erase(remaining.reminders.begin());
  remaining.reminders.front().number = 1;
  try {
    SaveSettings(remaining);
  } catch (const std::exception& e) {
    ReportError(e);
    return false;
  }
  return true;
}

void LuvekApp::RemoveReminder(std::size_t index, bool ask) {
  if (index >= settings_.reminders.size() || settings_.reminders.size() == 1) return;
  const Reminder& reminder = settings_.reminders[index];
  if (ask && win::ShowMessageBox(win::Text(IDS_REMOVE_REMINDER_QUESTION, {reminder.name}),
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    return;
  }
  const int gone = index == 0 ? settings_.reminders[1].number : reminder.number;
  if (index == 0 && !SaveWithFirstReminderRemoved()) return;
  if (index == 0) settings_.reminders[1].number = 1;
  settings_.reminders.erase(settings_.reminders.begin() + static_cast<std::ptrdiff_t>(index));
  overlays_.erase(overlays_.begin() + static_cast<std::ptrdiff_t>(index));
  RemoveStoredReminder(gone);
  selected_ = std::min(selected_, settings_.reminders.size() - 1);
  ShowSettings();
  PlaceOverlays();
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
      if (wparam == kTrayRetryTimer) {
        tray_->OnRetryTimer();
        return true;
      }
      if (wparam != kWatchTimer) return false;
      OnWatchTick();
      return true;
    case WM_INPUT:
      // The first mouse input after the user left it alone; the system then cleans up
      // the input's data in the default handling.
      mouse_input_watch_.Stop();
      OnWatchTick();
      return false;
    case WM_TIMECHANGE:
      OnClockChanged();
      return true;
    case WM_HOTKEY:
      OnHotkey(static_cast<int>(wparam));
      return true;
    case kTrayCallback:
      OnTrayEvent(LOWORD(lparam), POINT{GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam)});
      return true;
    case kSplashHidden:
      splash_.reset();
      return true;
    case WM_WTSSESSION_CHANGE:
    case WM_POWERBROADCAST:
      return OnSessionOrDisplayChange(message, wparam, lparam, result);
  }
  if (message == win::TrayIcon::TaskbarCreatedMessage()) {
    tray_->Restore();
    PlaceOverlays();
    return true;
  }
  // The screen changed under the overlay: a monitor, a resolution, the taskbar.
  if (message == WM_DISPLAYCHANGE || (message == WM_SETTINGCHANGE && wparam == SPI_SETWORKAREA)) {
    PlaceOverlays();
    return false;  // the window's own handling goes on
  }
  return false;
}

}  // namespace luvek

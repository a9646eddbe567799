#include "app/luvek_app.h"

#include <windowsx.h>

#include <algorithm>
#include <exception>
#include <string>

#include "app/clock.h"
#include "app/history_export.h"
#include "settings/language_win.h"
#include "settings/links.h"
#include "settings/reminder_rules.h"
#include "settings/run_entry_win.h"
#include "settings/settings_rules.h"
#include "settings/settings_store_win.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_names.h"
#include "win/error.h"
#include "win/log_file.h"
#include "win/shell.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

void ReportError(const std::exception& e) { win::ShowErrorBox(win::DescribeException(e)); }

}  // namespace

LuvekApp::LuvekApp(StartScreens start)
    : application_(*win::Application::Current()),
      screen_(settings_, ThemesDir(), *this),
      watch_(application_.Handle(), settings_, screen_, *this),
      themes_(screen_.ThemesDir(), settings_, screen_, *this),
      keys_(application_.Handle(), settings_),
      history_(application_.Handle()),
      remote_commands_(application_.Handle()) {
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
  keys_.RegisterAll(*settings_window_);
  tray_ = std::make_unique<Tray>(application_.Handle(), settings_, screen_, watch_);
  tray_->Show();
  watch_.StartCallWatch();
  watch_.StartDoNotDisturbWatch();
  try {
    BuildOverlayAndThemes();
  } catch (const std::exception& e) {
    // The rest of the sequence is left undone; the window and the tray icon stay.
    ReportError(e);
  }
  watch_.StartWindowEvents();
  watch_.UpdateOverlay(true);  // the theme chosen last is on the screen from the start
  UpdateTrayLook();            // a pause kept from the last run shows at once
  watch_.UpdatePowerThrottling();
  // Last, so that a constructor that throws leaves no handler behind.
  application_.SetMessageHandler(this);
}

LuvekApp::~LuvekApp() { application_.SetMessageHandler(nullptr); }

// A failed step abandons the rest of these; the program still starts.
void LuvekApp::ShowStartScreens() {
  try {
    if (settings_.show_splash) {
      splash_ = std::make_unique<SplashWindow>(
          [this] { PostMessageW(application_.Handle(), kSplashHidden, 0, 0); });
      splash_->Show();
    }
    CreateThemesFolder(screen_.ThemesDir());
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void LuvekApp::BuildOverlayAndThemes() {
  themes_.RefreshList();
  screen_.BuildAll();
  // The list and the preview show the selected reminder's text; the overlay's start did
  // that for an enabled one.
  if (!screen_.At(selected_))
    themes_.ApplyTheme(settings_window_->SelectTheme(Selected().theme_id));
  ShowWindow(application_.Handle(), SW_HIDE);
  screen_.PlaceOverlays();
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

void LuvekApp::MakeSettingsWindow() {
  SettingsEvents& events = *this;
  settings_window_ = std::make_unique<SettingsWindow>(events);
  ShowSettings();
  themes_.RefreshList();
  themes_.ShowSelectedText();
  if (screen_.CaptureHidingFailed()) settings_window_->SetCaptureHidingAvailable(false);
  keys_.ShowNotesOn(*settings_window_);
}

void LuvekApp::SpeakChosenLanguage() {
  spoken_language_ = settings_.language;
  SpeakLanguage(spoken_language_);
  MakeSettingsWindow();
  themes_.ForgetHiddenMaker();
  for (std::size_t i = 0; i < screen_.Count(); ++i) {
    ReminderOverlay* overlay = screen_.At(i);
    if (overlay && settings_.reminders[i].theme_id == win::ToWide(kDefaultThemeId)) {
      overlay->ShowTheme(DefaultTheme());
    }
  }
  screen_.PlaceOverlays();
  watch_.UpdateOverlay(true);
  UpdateTrayLook();
}

PresenceInputs LuvekApp::StartInputs(std::size_t index) {
  return watch_.ReadPresenceInputs(watch_.ReadSharedReadings(), index);
}

void LuvekApp::OnOverlayDragged(std::size_t index) {
  if (index == selected_) ShowSettings();
}

void LuvekApp::OnOverlayRescaled(bool dragging) {
  watch_.UpdateOverlay(true);
  if (!dragging) screen_.PlaceOverlays();
}

// A timed pause that ended, or one begun elsewhere, shows in the tray's icon.
void LuvekApp::OnHoldBackMayHaveChanged(bool call_changed) {
  if (call_changed || watch_.Paused() != TrayLooksPaused()) UpdateTrayLook();
}

void LuvekApp::ShowReminder(std::size_t index) {
  selected_ = index;
  ShowSettings();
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
  reminder.name =
      win::ToWide(DefaultReminderName(number, win::ToU16(win::Text(IDS_DEFAULT_REMINDER_NAME))));
  settings_.reminders.push_back(reminder);
  screen_.AddLast();
  ShowReminder(settings_.reminders.size() - 1);
  screen_.PlaceOverlays();
  watch_.UpdateOverlay(true);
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
  history_.OnReminderRemoved(reminder.number, index == 0 ? std::optional<int>(gone) : std::nullopt);
  if (index == 0) settings_.reminders[1].number = 1;
  settings_.reminders.erase(settings_.reminders.begin() + static_cast<std::ptrdiff_t>(index));
  screen_.Remove(index);
  RemoveStoredReminder(gone);
  ShowReminder(std::min(selected_, settings_.reminders.size() - 1));
  screen_.PlaceOverlays();
  watch_.UpdateOverlay(true);
}

// Nothing half-written is left at `path`: the file is whole or as it was.
void LuvekApp::OnExportHistoryRequested(const std::wstring& path) {
  if (ExportHistory(history_.Kept(), path)) return;
  win::ShowMessageBox(win::Text(IDS_HISTORY_EXPORT_FAILED, {path}), MB_OK | MB_ICONERROR);
}

void LuvekApp::OnClearHistoryRequested() {
  if (win::ShowMessageBox(win::Text(IDS_HISTORY_CLEAR_QUESTION),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    return;
  }
  history_.Clear();
  OnHistoryShown();
}

void LuvekApp::OnOpacityChanged(int opacity) {
  Selected().opacity = opacity;
  watch_.UpdateOverlay();
}

void LuvekApp::OnClickThroughChanged(bool click_through) {
  Selected().click_through = click_through;
  watch_.UpdateOverlay();
}

void LuvekApp::OnPlacementChosen(Alignment alignment) {
  Selected().alignment = alignment;
  screen_.PlaceOverlays();
}

// The Reminders page: the pages show the reminder chosen.
void LuvekApp::OnReminderSelected(std::size_t index) {
  if (index >= settings_.reminders.size() || index == selected_) return;
  ShowReminder(index);
  themes_.ShowSelectedText();
}

void LuvekApp::OnAddReminderRequested() {
  if (AddReminder()) themes_.ShowSelectedText();
}

void LuvekApp::OnRemoveReminderRequested(std::size_t index) {
  RemoveReminder(index, true);
  themes_.ShowSelectedText();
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
  screen_.BuildOverlay(index);
  screen_.PlaceOverlays();
  watch_.UpdateOverlay(true);
}

// An aligned reminder moves to its new monitor at once; one where the user put it stays
// there.
void LuvekApp::OnReminderMonitorChosen(std::size_t index, const MonitorChoice& monitor) {
  if (index >= settings_.reminders.size()) return;
  settings_.reminders[index].monitor = monitor;
  screen_.PlaceOverlays();
}

// The page keeps the rule it shows, for the dialog's next opening.
void LuvekApp::OnProgramRuleChosen(std::size_t index, const ProgramRule& rule) {
  if (index >= settings_.reminders.size()) return;
  settings_.reminders[index].program_rule = rule;
  ShowSettings();
  watch_.OnProgramRulesChanged();
  UpdateTrayLook();
}

void LuvekApp::OnTextsChanged(const std::vector<std::wstring>& texts) {
  Selected().texts = texts;
  if (ReminderOverlay* overlay = screen_.At(selected_)) overlay->last_text.reset();
}

void LuvekApp::OnThemeChosen(const std::wstring& id) {
  if (screen_.Empty()) return;
  themes_.ApplyTheme(id);
  watch_.UpdateOverlay(true);
  screen_.PlaceOverlays();
}

// A system that cannot hide from capture keeps the stored choice as the user made it,
// for a system that can.
void LuvekApp::OnBehaviourChanged(const BehaviourChoices& choices) {
  const bool capture_changed =
      choices.hidden_from_capture != settings_.behaviour.hidden_from_capture;
  const BehaviourChoices before = settings_.behaviour;
  settings_.behaviour = choices;
  if (screen_.CaptureHidingFailed())
    settings_.behaviour.hidden_from_capture = before.hidden_from_capture;
  screen_.SetRules(choices);
  if (capture_changed) screen_.ApplyCaptureHiding();
  watch_.UpdateOverlay();
  PlaySoundIfChosenNow(before, settings_.behaviour);
}

// A change of schedule starts its time again.
void LuvekApp::OnScheduleChanged(const ReminderSchedule& schedule) {
  Selected().schedule = schedule;
  if (ReminderOverlay* overlay = screen_.At(selected_))
    overlay->Presence().SetSchedule(schedule, watch_.Now());
  watch_.UpdateOverlay();
}

// Read when the user answers Snooze: nothing on the screen changes now.
void LuvekApp::OnSnoozeLengthChosen(int minutes) { Selected().snooze_minutes = minutes; }

void LuvekApp::OnCatchUpChanged(bool catch_up) {
  Selected().catch_up = catch_up;
  if (ReminderOverlay* overlay = screen_.At(selected_)) overlay->Presence().SetCatchUp(catch_up);
  watch_.UpdateOverlay();
}

void LuvekApp::OnHotkeyChosen(HotkeyCommand command, Hotkey hotkey) {
  if (keys_.OnChosen(command, hotkey, *settings_window_))
    ShowSettings();  // the key that works again
}

void LuvekApp::OnSoundFileChosen(const std::wstring& path) {
  if (AcceptSoundFile(path)) {
    BehaviourChoices choices = settings_.behaviour;
    choices.sound_enabled = true;
    choices.sound_file = path;
    OnBehaviourChanged(choices);
  }
  ShowSettings();
}

void LuvekApp::OnClosedToTray() {
  tray_->Show();
  SaveReportingErrors();
  settings_window_->Hide();
  watch_.UpdatePowerThrottling();
  if (settings_.language != spoken_language_) SpeakChosenLanguage();
  watch_.ScheduleNextWatch();
}

bool LuvekApp::OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wparam) != 0 || lparam != 0) return false;
      OnTrayCommand(LOWORD(wparam));
      return true;
    case WM_TIMER:
      if (wparam == kTrayRetryTimer) {
        tray_->OnRetryTimer();
        return true;
      }
      if (wparam == kHistoryTimer) {
        history_.OnWriteTimer();
        return true;
      }
      if (wparam != kWatchTimer) return false;
      watch_.OnWatchTick();
      return true;
    case WM_INPUT:
      // The system cleans up the input's data in the default handling.
      watch_.OnMouseInput();
      return false;
    case WM_TIMECHANGE:
      watch_.OnClockChanged();
      UpdateTrayLook();
      return true;
    case WM_HOTKEY:
      OnHotkey(static_cast<int>(wparam));
      return true;
    case kDoNotDisturbNews:
      watch_.OnDoNotDisturbNews(wparam, lparam);
      return true;
    case kTrayCallback:
      if (const UINT command =
              tray_->OnEvent(LOWORD(lparam), POINT{GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam)})) {
        OnTrayCommand(command);
      }
      return true;
    case kSplashHidden:
      splash_.reset();
      return true;
    case WM_COPYDATA:
      result =
          remote_commands_.Take(reinterpret_cast<const COPYDATASTRUCT*>(lparam)) ? TRUE : FALSE;
      return true;
    case kRemoteCommandsWaiting:
      for (const RemoteCommand& command : remote_commands_.TakeWaiting()) OnRemoteCommand(command);
      return true;
    case WM_WTSSESSION_CHANGE:
    case WM_POWERBROADCAST:
      return watch_.OnSessionOrDisplayChange(message, wparam, lparam, result);
  }
  if (message == win::TrayIcon::TaskbarCreatedMessage()) {
    tray_->Restore();
    screen_.PlaceOverlays();
    return true;
  }
  // The screen changed under the overlay: a monitor, a resolution, the taskbar.
  if (message == WM_DISPLAYCHANGE || (message == WM_SETTINGCHANGE && wparam == SPI_SETWORKAREA)) {
    screen_.PlaceOverlays();
    return false;  // the window's own handling goes on
  }
  return false;
}

void LuvekApp::OnTrayCommand(UINT command) {
  switch (command) {
    case kMenuAppSettings:
      OnOpenSettings();
      break;
    case kMenuDownloadThemes:
      OnDownloadThemes();
      break;
    case kMenuExit:
      OnExit();
      break;
    case kMenuMakeTheme:
      themes_.OpenMakerForTray(screen_.WorkAreaForTrayWindow());
      break;
    case kMenuClickThrough:
      OnToggleClickThrough();
      break;
    case kMenuHideOrShowReminder:
      OnHideOrShowReminder();
      break;
    case kMenuShowReminderNow:
      OnShowReminderNow();
      break;
    case kMenuResume:
      SetPause(Pause{});
      break;
    default:
      if (command >= kMenuPause &&
          command <= kMenuPause + static_cast<UINT>(PauseChoice::kUntilResumed)) {
        OnPause(static_cast<PauseChoice>(command - kMenuPause));
      }
      // From the tray: the settings window, showing that reminder.
      if (command >= kMenuOpenReminder &&
          command < kMenuOpenReminder + settings_.reminders.size()) {
        ShowReminder(command - kMenuOpenReminder);
        OnOpenSettings();
      }
      if (const std::optional<ReminderCommand> answer = ReminderCommandOf(command))
        OnReminderCommand(*answer);
  }
}

void LuvekApp::OnReminderCommand(const ReminderCommand& command) {
  switch (command.kind) {
    case ReminderCommand::Kind::kDone:
      OnAnswerReminder(command.reminder, Answer::kDone, std::nullopt);
      break;
    case ReminderCommand::Kind::kSnooze:
      OnAnswerReminder(command.reminder, Answer::kSnooze, command.snooze_minutes);
      break;
    case ReminderCommand::Kind::kPause:
      OnPauseReminder(command.reminder);
      break;
  }
}

void LuvekApp::OnOpenSettings() {
  tray_->Hide();
  settings_window_->Open(screen_.WorkAreaForTrayWindow());
  watch_.UpdatePowerThrottling();
  watch_.ScheduleNextWatch();  // the open window is kept in front
}

void LuvekApp::OnDownloadThemes() { win::OpenInShell(win::ToWide(ThemesPageAddress())); }

void LuvekApp::OnRemoteCommand(const RemoteCommand& command) {
  win::Log(L"told from the command line: " + win::ToWide(RemoteCommandSwitches(command)));
  switch (command.action) {
    case RemoteAction::kPause:
      SetPause(PauseForMinutes(command.minutes, UtcSecondsNow()));
      break;
    case RemoteAction::kPauseUntilTomorrow:
      OnPause(PauseChoice::kUntilTomorrow);
      break;
    case RemoteAction::kResume:
      SetPause(Pause{});
      break;
    case RemoteAction::kShowNow:
      OnShowReminderNow();
      break;
    case RemoteAction::kDone:
      OnAnswerShown(Answer::kDone);
      break;
    case RemoteAction::kSnooze:
      OnAnswerShown(Answer::kSnooze);
      break;
    case RemoteAction::kOpenSettings:
      OnSettingsAskedFor();
      break;
  }
}

// The tray's icon goes while the window is open, so only a command can ask again; the
// window the user moved or typed in stays as it is.
void LuvekApp::OnSettingsAskedFor() {
  if (!settings_window_->IsOpen()) {
    OnOpenSettings();
    return;
  }
  const HWND window = settings_window_->Handle();
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

void LuvekApp::OnExit() {
  SaveReportingErrors();
  history_.WriteNow();
  settings_window_->Hide();
  application_.Terminate();
}

// The way out of overlays that let every click through: for all reminders at once, as
// a click on each one's box; the page shows the result and the next save keeps it.
void LuvekApp::OnToggleClickThrough() {
  const bool click_through = !AllClickThrough(settings_);
  for (Reminder& reminder : settings_.reminders) reminder.click_through = click_through;
  ShowSettings();
  watch_.UpdateOverlay();
}

void LuvekApp::OnHideOrShowReminder() {
  if (screen_.Empty()) return;
  screen_.ToggleHidden();
  watch_.UpdateOverlay(true);
}

// Every enabled reminder once, each with its next text.
void LuvekApp::OnShowReminderNow() {
  screen_.ShowNow(watch_.Now());
  watch_.UpdateOverlay();
}

void LuvekApp::OnPause(PauseChoice choice) {
  SetPause(PauseFrom(choice, UtcSecondsNow(),
                     MinutesUntilNextStart(settings_.behaviour.working_hours, LocalNow())));
}

// Saved at once: a pause must outlast the program being ended.
void LuvekApp::SetPause(const Pause& pause) {
  settings_.pause = pause;
  SaveReportingErrors();
  watch_.UpdateOverlay();
  UpdateTrayLook();
}

// The answers show at once: the overlays fade or go, and the tooltip says what comes.
void LuvekApp::OnAnswerShown(Answer answer) {
  const SharedReadings shared = watch_.ReadSharedReadings();
  const auto inputs = [&](std::size_t i) { return watch_.ReadPresenceInputs(shared, i); };
  if (screen_.AnswerShowings(answer, inputs) == 0) return;
  watch_.UpdateOverlay();
  UpdateTrayLook();
}

void LuvekApp::OnAnswerReminder(std::size_t index, Answer answer,
                                std::optional<int> snooze_minutes) {
  if (index >= settings_.reminders.size()) return;
  const PresenceInputs inputs = watch_.ReadPresenceInputs(watch_.ReadSharedReadings(), index);
  const int minutes = snooze_minutes.value_or(settings_.reminders[index].snooze_minutes);
  if (!screen_.AnswerShowing(index, answer, inputs, minutes)) return;
  watch_.UpdateOverlay();
  UpdateTrayLook();
}

// As the Reminders page's box does: the reminder is switched off, which the page shows
// and the user switches on there again. Saved at once, as a pause is, so that it holds
// after the program ends.
void LuvekApp::OnPauseReminder(std::size_t index) {
  OnReminderEnabledChanged(index, false);
  ShowSettings();
  SaveReportingErrors();
  UpdateTrayLook();
}

void LuvekApp::OnHotkey(int id) {
  const std::optional<HotkeyCommand> command = Keys::CommandOf(id);
  if (!command) return;
  switch (*command) {
    case HotkeyCommand::kShowNow:
      OnShowReminderNow();
      break;
    case HotkeyCommand::kPauseOrResume:
      watch_.Paused() ? SetPause(Pause{}) : OnPause(PauseChoice::kUntilResumed);
      break;
    case HotkeyCommand::kClickThrough:
      OnToggleClickThrough();
      break;
    case HotkeyCommand::kDone:
      OnAnswerShown(Answer::kDone);
      break;
    case HotkeyCommand::kSnooze:
      OnAnswerShown(Answer::kSnooze);
      break;
  }
}

}  // namespace luvek

#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/history_keeper.h"
#include "app/host_window.h"
#include "app/keys.h"
#include "app/reminder_screen.h"
#include "app/remote_control.h"
#include "app/themes.h"
#include "app/tray.h"
#include "app/watch.h"
#include "reminding/pause.h"
#include "settings/settings.h"
#include "ui/settings_window.h"
#include "ui/splash_window.h"
#include "win/application.h"

namespace luvek {

// Posted to the application window once the splash has hidden itself: it is freed then.
inline constexpr UINT kSplashHidden = WM_APP + 2;

// The running program: owns the settings, the windows and the parts (the reminders on
// the screen, the watch, the tray, the themes, the keys and the history), and routes what the user
// does in any of them: each event changes the settings and tells the part it concerns. The windows
// only show the settings and report; the settings are kept here.
class LuvekApp : private SettingsEvents,
                 private ScreenEvents,
                 private WatchEvents,
                 private ThemesHost,
                 private win::MessageHandler {
 public:
  enum class StartScreens {
    kShown,    // the program's start: splash, themes folder and the hidden host window
    kSkipped,  // the windows alone, as tests build them inside their own process
  };

  // Loads the settings and builds everything, the overlay showing the saved theme and
  // the settings window hidden in the tray. A failed step is reported in an error box
  // and the rest of its sequence is left undone; the program still starts.
  explicit LuvekApp(StartScreens start);
  ~LuvekApp();
  LuvekApp(const LuvekApp&) = delete;
  LuvekApp& operator=(const LuvekApp&) = delete;

  // Shows the hidden host window once, as the message loop starts.
  void ShowHostAtStart() {
    if (host_) host_->ShowAtStart();
  }

  const Settings& CurrentSettings() const { return settings_; }
  SettingsWindow& Window() { return *settings_window_; }
  std::size_t ReminderCount() const { return settings_.reminders.size(); }
  // A reminder's overlay (null for a disabled one), whether it is on the screen now, and
  // the opacity it was last drawn with.
  Overlay* GetOverlay(std::size_t reminder = 0) { return screen_.GetOverlay(reminder); }
  bool ReminderHidden() const { return screen_.Hidden(); }
  bool OverlayShown(std::size_t reminder = 0) const { return screen_.OverlayShown(reminder); }
  int OverlayAlpha(std::size_t reminder = 0) const { return screen_.OverlayAlpha(reminder); }
  // What became of a reminder's showings; null for a disabled one.
  const ShowingCounts* ReminderCounts(std::size_t reminder = 0) const {
    const ReminderOverlay* overlay = screen_.At(reminder);
    return overlay ? &overlay->Presence().Counts() : nullptr;
  }
  // What the tray's and the settings window's reminder commands do, for tests and the
  // window: a new reminder (false, after telling the user, at the limit), and removing
  // one (the user is asked first unless `ask` is false; nothing is removed when the first
  // one's removal cannot be saved).
  bool AddReminder();
  void RemoveReminder(std::size_t index, bool ask);
  UINT WatchPeriodMs() const { return watch_.PeriodMs(); }
  // What a reminder's presence is told now.
  PresenceInputs CurrentInputs(std::size_t reminder = 0) const {
    return watch_.ReadPresenceInputs(watch_.ReadSharedReadings(), reminder);
  }
  std::wstring TrayTooltip() const { return tray_ ? tray_->Tooltip() : std::wstring(); }
  bool TrayLooksPaused() const { return tray_ && tray_->LooksPaused(); }
  ThemeMakerWindow* Maker() { return themes_.Maker(); }
  win::WindowEventWatch& WindowEvents() { return watch_.WindowEvents(); }
  const HistoryKeeper& KeptHistory() const { return history_; }
  // What reminder `index`'s presence would be told now, as the watch reads the system.
  PresenceInputs ReadInputs(std::size_t index) const {
    return watch_.ReadPresenceInputs(watch_.ReadSharedReadings(), index);
  }

 private:
  void ShowStartScreens();
  void BuildOverlayAndThemes();
  // Makes the settings window anew and shows the settings, the theme list and what the
  // program found out in it: at the start, and in a new language.
  void MakeSettingsWindow();
  // The language chosen since the start or the last change, for every window opened
  // from now on, the tray and the built-in reminder.
  void SpeakChosenLanguage();
  Reminder& Selected() { return settings_.reminders[selected_]; }
  void ShowSettings() { settings_window_->Show(settings_, selected_); }
  void SaveReportingErrors();
  // Saves the settings as they are without the first reminder; false, after telling the
  // user, when they could not be saved.
  bool SaveWithFirstReminderRemoved();
  void UpdateTrayLook() {
    if (tray_) tray_->UpdateLook();
  }
  void OnOpenSettings();
  void OnDownloadThemes();
  void OnExit();
  void OnToggleClickThrough();
  void OnHideOrShowReminder();
  void OnShowReminderNow();
  // Done or Snooze for every reminder on the screen now (the keys, the command line).
  void OnAnswerShown(Answer answer);
  // Done or Snooze for one reminder's showing (its menu, the tray's entries); a Snooze
  // for `snooze_minutes`, or else for the reminder's own length.
  void OnAnswerReminder(std::size_t index, Answer answer, std::optional<int> snooze_minutes);
  // "Pause this reminder": it stays off the screen until it is switched on again.
  void OnPauseReminder(std::size_t index);
  void OnPause(PauseChoice choice);
  void SetPause(const Pause& pause);
  void OnHotkey(int id);
  // What another start of the program asked for from its command line.
  void OnRemoteCommand(const RemoteCommand& command);
  // Opens the settings window, or brings it to the front where the user left it.
  void OnSettingsAskedFor();
  // A TrayCommand, from the tray's menu or icon or as a WM_COMMAND.
  void OnTrayCommand(UINT command);
  void OnReminderCommand(const ReminderCommand& command);

  // The parts' events.
  void OnOverlayMade(std::size_t index) override { themes_.ShowStartTheme(index); }
  PresenceInputs StartInputs(std::size_t index) override;
  void OnOverlayDragged(std::size_t index) override;
  void OnOverlayRescaled(bool dragging) override;
  void OnCaptureHidingFailed() override { settings_window_->SetCaptureHidingAvailable(false); }
  SettingsWindow& CurrentWindow() override { return *settings_window_; }
  bool MakerOpen() const override { return themes_.MakerOpen(); }
  void OnOverlaysUpdated() override {
    SoundForScheduledShowings(screen_, settings_.behaviour);
    history_.OnOverlaysUpdated(settings_, screen_);
  }
  void OnHoldBackMayHaveChanged(bool call_changed) override;
  std::size_t SelectedReminder() const override { return selected_; }
  void ShowReminder(std::size_t index) override;
  void OnMadeThemeChosen(const std::wstring& id) override { OnThemeChosen(id); }
  void OnMakerShownOrClosed() override { watch_.UpdatePowerThrottling(); }

  // SettingsEvents
  void OnReminderSelected(std::size_t index) override;
  void OnAddReminderRequested() override;
  void OnRemoveReminderRequested(std::size_t index) override;
  void OnReminderRenamed(std::size_t index, const std::wstring& name) override;
  void OnReminderEnabledChanged(std::size_t index, bool enabled) override;
  void OnReminderMonitorChosen(std::size_t index, const MonitorChoice& monitor) override;
  void OnProgramRuleChosen(std::size_t index, const ProgramRule& rule) override;
  void OnTextsChanged(const std::vector<std::wstring>& texts) override;
  void OnTextOrderChanged(TextOrder order) override { Selected().order = order; }
  void OnOpacityChanged(int opacity) override;
  void OnClickThroughChanged(bool click_through) override;
  // Written to the Run key with the other settings, at the next save.
  void OnStartWithWindowsChanged(bool start) override { settings_.start_with_windows = start; }
  void OnShowSplashChanged(bool show) override { settings_.show_splash = show; }
  // Taken when the window goes back to the tray: the window the user is reading stays as
  // it is meanwhile.
  void OnLanguageChosen(LanguageChoice choice) override { settings_.language = choice; }
  void OnPlacementChosen(Alignment alignment) override;
  void OnThemeChosen(const std::wstring& id) override;
  void OnBehaviourChanged(const BehaviourChoices& choices) override;
  void OnScheduleChanged(const ReminderSchedule& schedule) override;
  void OnSnoozeLengthChosen(int minutes) override;
  void OnCatchUpChanged(bool catch_up) override;
  void OnThemeListOpening() override { themes_.RefreshList(); }
  void OnHotkeyChosen(HotkeyCommand command, Hotkey hotkey) override;
  void OnSoundFileChosen(const std::wstring& path) override;
  void OnNewThemeRequested() override { themes_.OpenMakerForNewText(); }
  void OnEditThemeRequested(const std::wstring& id) override { themes_.OpenMakerToEdit(id); }
  void OnHistoryShown() override { settings_window_->ShowHistory(history_.Kept(), LocalToday()); }
  void OnExportHistoryRequested(const std::wstring& path) override;
  void OnClearHistoryRequested() override;
  void OnClosedToTray() override;
  void OnCloseRequested() override { OnExit(); }
  // Keeps what the window shows and the history, as "Exit" would.
  void OnSessionEnding() override {
    SaveReportingErrors();
    history_.WriteNow();
  }

  // win::MessageHandler: the tray icon, the timer, menu commands, the session and the display.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

  win::Application& application_;
  Settings settings_;
  // The reminder the settings window's pages show and change.
  std::size_t selected_ = 0;
  // The language the texts are in.
  LanguageChoice spoken_language_ = LanguageChoice::kSystem;
  // Hides itself after a while, and is freed then (kSplashHidden).
  std::unique_ptr<SplashWindow> splash_;
  std::unique_ptr<HostWindow> host_;
  std::unique_ptr<SettingsWindow> settings_window_;
  ReminderScreen screen_;
  Watch watch_;
  Themes themes_;
  Keys keys_;
  HistoryKeeper history_;
  std::unique_ptr<Tray> tray_;
  RemoteCommandInbox remote_commands_;
};

}  // namespace luvek

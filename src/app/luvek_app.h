#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/host_window.h"
#include "app/reminder_overlay.h"
#include "reminding/call_watch_win.h"
#include "reminding/pause.h"
#include "ui/splash_window.h"
#include "settings/settings.h"
#include "themes/theme_catalogue_win.h"
#include "ui/settings_window.h"
#include "ui/theme_maker_window.h"
#include "win/application.h"
#include "win/global_hotkey.h"
#include "win/mouse_input_watch.h"
#include "win/session_notifications.h"
#include "win/tray_icon.h"
#include "win/window_event_watch.h"

namespace luvek {

// The application window's main timer: it keeps windows on top and watches what the
// overlay has to follow (see luvek_app_behaviour.cpp).
inline constexpr UINT_PTR kWatchTimer = 1;
// Runs only while the shell has not taken the tray icon (see win::TrayIcon).
inline constexpr UINT_PTR kTrayRetryTimer = 2;
// How often the open settings window is brought back in front.
inline constexpr UINT kWindowTopperMs = 750;

// The tray icon's notifications reach the application window as this message, with the
// event in lparam's low word and a place in wparam (see win::TrayIcon).
inline constexpr UINT kTrayCallback = WM_APP + 1;
inline constexpr UINT kTrayIconId = 1;
// Posted to the application window once the splash has hidden itself: it is freed then.
inline constexpr UINT kSplashHidden = WM_APP + 2;

// Tray menu commands; they also arrive as WM_COMMAND at the application window.
enum TrayCommand : UINT {
  kMenuAppSettings = 1,
  kMenuDownloadThemes,
  kMenuExit,
  kMenuMakeTheme,
  kMenuClickThrough,   // a check item: the overlay lets clicks through
  kMenuHideOrShowReminder,
  kMenuShowReminderNow,  // one showing of a scheduled or hidden reminder
  kMenuResume,
  kMenuPause = 50,          // and up, by PauseChoice: "Pause reminders" and its lengths
  kMenuOpenReminder = 100,  // and up: the settings window showing that reminder
};

// The identifiers of the hotkeys' registrations, by HotkeyCommand from this one.
inline constexpr int kFirstHotkeyId = 1;

// The program's own icon, from its resources.
HICON ProgramIcon();

// The running program: owns the settings, the overlay and when it shows, the tray icon
// and its menu, the timer that keeps windows on top, and every window, and routes what
// the user does in any of them. The windows only show the settings and report; the
// settings are kept and decisions are made here.
class LuvekApp : private SettingsEvents, private ThemeMakerEvents, private win::MessageHandler {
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
  void ShowHostAtStart();

  const Settings& CurrentSettings() const { return settings_; }
  SettingsWindow& Window() { return *settings_window_; }
  std::size_t ReminderCount() const { return settings_.reminders.size(); }
  // The overlay of a reminder (the first by default); null for a disabled reminder or
  // when the start-up stopped before the overlays were made.
  Overlay* GetOverlay(std::size_t reminder = 0);
  bool ReminderHidden() const { return hidden_; }
  // Whether a reminder's overlay is on the screen now, and the opacity it was last
  // drawn with.
  bool OverlayShown(std::size_t reminder = 0) const;
  int OverlayAlpha(std::size_t reminder = 0) const;
  // What the tray's and the settings window's reminder commands do, for tests and the
  // window: a new reminder (false, after telling the user, at the limit), and removing
  // one (the user is asked first unless `ask` is false; nothing is removed when the first
  // one's removal cannot be saved).
  bool AddReminder();
  void RemoveReminder(std::size_t index, bool ask);
  // How long the watch timer waits between ticks; 0 while it is stopped.
  UINT WatchPeriodMs() const { return watch_period_; }
  // What the tray icon says when the pointer rests on it, and whether it looks paused.
  std::wstring TrayTooltip() const { return tray_ ? tray_->Tooltip() : std::wstring(); }
  bool TrayLooksPaused() const { return tray_shows_paused_; }
  // Null until the theme maker was first opened.
  ThemeMakerWindow* Maker() { return maker_.get(); }
  // The news of other programs' windows, which tests hand events as the system would.
  win::WindowEventWatch& WindowEvents() { return *window_event_watch_; }

 private:
  void ShowStartScreens();
  // Makes the settings window anew and shows the settings, the theme list and what the
  // program found out in it: at the start, and in a new language.
  void MakeSettingsWindow();
  // The language chosen since the start or the last change, for every window opened
  // from now on, the tray and the built-in reminder.
  void SpeakChosenLanguage();
  // The reminder the settings window's pages show and change.
  Reminder& Selected() { return settings_.reminders[selected_]; }
  ReminderOverlay* SelectedOverlay() { return overlays_[selected_].get(); }
  void ShowSettings() { settings_window_->Show(settings_, selected_); }
  // The theme list and the preview show the selected reminder's text.
  void ShowSelectedText();
  void BuildOverlayAndThemes();
  // Makes the overlay of reminder `index` (none for a disabled one), with its theme,
  // shown at its first frame.
  void BuildOverlay(std::size_t index);
  std::optional<std::size_t> IndexOf(const ReminderOverlay* overlay) const;
  void SaveReportingErrors();
  // Saves the settings as they are without the first reminder; false, after telling the
  // user, when they could not be saved.
  bool SaveWithFirstReminderRemoved();
  // Every overlay at its place: where the user put it, or at its corner of its
  // monitor, those that share a corner stacked rather than overlapping. Asked for while
  // a placing is under way, it is done again once that ends.
  void PlaceOverlays();
  void PlaceEachOverlay();
  Point AlignedCorner(const Reminder& reminder, const Overlay& overlay, RECT& work) const;
  void OnOverlayMoved(ReminderOverlay* moved);
  // A new showing of a reminder with several texts takes the next one.
  void TakeNextText(std::size_t index);
  void OnTrayEvent(UINT event, POINT at);
  void ShowTrayMenu(POINT at);
  void OnMenuCommand(UINT command);

  // The theme list and the pictures it chooses; in luvek_app_themes.cpp.
  void RefreshThemeList();
  void ApplyTheme(const std::wstring& id);
  // Shows theme `id` on reminder `index`'s overlay: false when there is no such theme.
  // Throws when its file does not decode.
  bool ShowThemeOn(std::size_t index, const std::wstring& id);
  void ShowStartTheme(std::size_t index);
  void ShowBuiltInTheme();
  void ReportPictureProblem(const std::wstring& text);
  void OnOverlayDpiChanged(ReminderOverlay* overlay, UINT dpi, const RECT& suggested, bool dragging);

  // The theme maker; in luvek_app_maker.cpp.
  void OpenMaker(const ThemeRecipe& recipe, const std::wstring& name, const RECT& work_area);
  void OnMakeTheme();
  void OnNewThemeRequested() override;
  void OnEditThemeRequested(const std::wstring& id) override;
  bool OnSaveTheme(const ThemeRecipe& recipe, const std::wstring& name) override;
  void OnMakerClosed() override;
  void AddMadeThemeToTexts(const std::wstring& id);

  // How the overlay keeps out of the way: fade, full screen, capture, schedule; in
  // luvek_app_behaviour.cpp.
  // Every overlay, or a new one, hidden from screen capture or shown to it as chosen.
  void ApplyCaptureHiding();
  bool ApplyCaptureHidingTo(ReminderOverlay& overlay);
  void OnBehaviourChanged(const BehaviourChoices& choices) override;
  void OnScheduleChanged(const ReminderSchedule& schedule) override;
  void OnShowReminderNow();
  // What holds every reminder back, as PresenceInputs takes it.
  struct UserState {
    bool session_away = false;
    bool quiet = false;
    bool in_call = false;
    bool outside_working_hours = false;
    bool paused = false;
  };
  // What the presences of all reminders read alike: the time, the cursor (none when it
  // cannot be read), how long the user has left the input alone and whether a program
  // keeps the display on meanwhile.
  struct SharedReadings {
    std::int64_t now = 0;
    std::optional<POINT> cursor;
    std::int64_t idle_ms = 0;
    bool display_required = false;
    UserState user;
  };
  SharedReadings ReadSharedReadings() const;
  // What reminder `index`'s presence needs to know: `shared` and its overlay's own.
  PresenceInputs ReadPresenceInputs(const SharedReadings& shared, std::size_t index) const;
  // Brings the overlay to what the presence says it shows now; draws only when that
  // changed, or always when `redraw`. Then sets the watch timer for the next change.
  void UpdateOverlay(bool redraw = false);
  // `window_event`: another program's window was shown or came to the foreground, and
  // may cover an overlay now.
  void OnWatchTick(bool window_event = false);
  void WatchTick(bool window_event);
  // Sets the watch timer for the soonest change of any overlay, each asked with the
  // inputs it was last brought up to date with (`inputs`, by reminder).
  void ScheduleNextWatch(const std::vector<PresenceInputs>& inputs);
  void ScheduleNextWatch();
  void ListenForInputIfWaited(const std::vector<PresenceInputs>& inputs);
  void UpdatePowerThrottling();
  void LogWhatHoldsBack(const SharedReadings& shared, const std::vector<PresenceInputs>& inputs);
  std::optional<UINT> NextWatchMs(const std::vector<PresenceInputs>& inputs) const;
  // The program's clock, in milliseconds since it started.
  std::int64_t Now() const;
  // The session locked or unlocked, the display off or on: the watch sleeps or wakes.
  bool OnSessionOrDisplayChange(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
  bool Asleep() const { return session_locked_ || display_off_ || suspended_; }

  // When the reminders hold back for the user; in luvek_app_timing.cpp.
  UserState ReadUserState() const;
  // How long until a pause ends or the working hours start or end: the watch wakes then.
  std::optional<std::int64_t> MsUntilTimingChange() const;
  void OnClockChanged();
  void OnPause(PauseChoice choice);
  void OnResume();
  // The tray's icon (dimmed while paused) and its tooltip, which says why nothing shows
  // or when the next reminder does.
  void UpdateTrayLook();
  bool Paused() const;

  // Keys that work in every program and the sound of a showing; in luvek_app_keys.cpp.
  void RegisterHotkeys();
  void OnHotkeyChosen(HotkeyCommand command, Hotkey hotkey) override;
  void OnHotkey(int id);
  void OnSoundFileChosen(const std::wstring& path) override;
  void PlaySoundIfChosenNow(const BehaviourChoices& before);
  void SoundForScheduledShowings();

  // Tray menu.
  void OnOpenSettings();
  RECT WorkAreaForTrayWindow();
  void OnDownloadThemes();
  void OnExit();
  void RestackOnTop(std::int64_t now);
  // A click-through overlay cannot be dragged or clicked: the tray is the way out.
  void OnToggleClickThrough();
  bool AllClickThrough() const;
  void OnHideOrShowReminder();
  void OnOpenReminder(std::size_t index);

  // SettingsEvents
  void OnOpacityChanged(int opacity) override;
  void OnClickThroughChanged(bool click_through) override;
  void OnStartWithWindowsChanged(bool start) override;
  void OnShowSplashChanged(bool show) override;
  void OnLanguageChosen(LanguageChoice choice) override;
  void OnPlacementChosen(Alignment alignment) override;
  void OnThemeChosen(const std::wstring& id) override;
  void OnThemeListOpening() override;
  void OnReminderSelected(std::size_t index) override;
  void OnAddReminderRequested() override;
  void OnRemoveReminderRequested(std::size_t index) override;
  void OnReminderRenamed(std::size_t index, const std::wstring& name) override;
  void OnReminderEnabledChanged(std::size_t index, bool enabled) override;
  void OnReminderMonitorChosen(std::size_t index, const MonitorChoice& monitor) override;
  void OnTextsChanged(const std::vector<std::wstring>& texts) override;
  void OnTextOrderChanged(TextOrder order) override;
  void OnClosedToTray() override;
  void OnCloseRequested() override;
  void OnSessionEnding() override;

  // win::MessageHandler: the tray icon, the timer, menu commands, the session and the display.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

  win::Application& application_;
  Settings settings_;
  // Hides itself after a while, and is freed then (kSplashHidden).
  std::unique_ptr<SplashWindow> splash_;
  std::unique_ptr<HostWindow> host_;
  std::unique_ptr<SettingsWindow> settings_window_;
  std::unique_ptr<win::TrayIcon> tray_;
  // One per reminder, in the order of settings_.reminders; null for a disabled one.
  std::vector<std::unique_ptr<ReminderOverlay>> overlays_;
  std::size_t selected_ = 0;
  // "Hide reminders" in the tray; for this run only, the next start shows them again.
  bool hidden_ = false;
  // Asked of the system once a run.
  std::wstring themes_dir_;
  bool picture_problem_reported_ = false;
  bool watch_failure_reported_ = false;
  std::unique_ptr<ThemeMakerWindow> maker_;
  // The number of the reminder the open maker makes a new text for ("New..." in the
  // settings window); none when opened from the tray or to edit a theme.
  std::optional<int> maker_for_reminder_;

  bool capture_hiding_failed_ = false;
  std::unique_ptr<win::WindowEventWatch> window_event_watch_;
  ULONGLONG clock_origin_ = GetTickCount64();
  bool overlay_ready_ = false;  // built, placed and shown once
  bool placing_ = false;        // within PlaceOverlays
  bool place_again_ = false;    // asked for again meanwhile
  std::int64_t last_restack_ = 0;
  UINT watch_period_ = 0;  // 0: the timer is stopped
  std::optional<bool> power_throttled_;  // as last asked of Windows
  std::wstring logged_hold_back_;        // what holds the reminders back, as last logged
  win::MouseInputWatch mouse_input_watch_;
  // Nobody sees the overlay while the session is locked or the display is off.
  win::SessionChangeNotifications session_changes_{application_.Handle()};
  win::DisplayStateNotifications display_changes_{application_.Handle()};
  bool session_locked_ = false;
  bool display_off_ = false;
  bool suspended_ = false;  // between the system's suspend and resume news
  // A camera or microphone in use, from the registry's news; null when not wanted.
  std::unique_ptr<CallWatch> call_watch_;
  // By HotkeyCommand; made with the program's start. The notes say why a key does not
  // work, and come back when the window is made anew.
  std::unique_ptr<win::GlobalHotkey> hotkeys_[kHotkeyCommands];
  std::wstring hotkey_notes_[kHotkeyCommands];
  // The language the texts are in.
  LanguageChoice spoken_language_ = LanguageChoice::kSystem;
  win::IconHandle paused_icon_;
  bool tray_shows_paused_ = false;
};

}  // namespace luvek

#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/host_window.h"
#include "app/splash_window.h"
#include "overlay/overlay.h"
#include "overlay/remembered_place.h"
#include "settings/settings_store.h"
#include "settings/settings_window.h"
#include "settings/theme_maker_window.h"
#include "win/application.h"
#include "win/tray_icon.h"

namespace luvek {

inline constexpr UINT kWindowTopperMs = 750;

// Tray menu commands; they also arrive as WM_COMMAND at the application window.
enum TrayCommand : UINT {
  kMenuAppSettings = 1,
  kMenuDownloadThemes,
  kMenuExit,
  kMenuMakeTheme,
  kMenuClickThrough,   // a check item: the overlay lets clicks through
  kMenuHideOrShowReminder,
};

// The running program: owns the settings record, the overlay, the tray icon and its
// menu, the timer that keeps windows on top, and every window, and routes what the
// user does in any of them. The windows only show and report; decisions are made here.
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
  // Null when the start-up stopped before the overlay was made.
  Overlay* GetOverlay() { return overlay_.get(); }
  bool ReminderHidden() const { return reminder_hidden_; }
  // Null until the theme maker was first opened.
  ThemeMakerWindow* Maker() { return maker_.get(); }

 private:
  void ShowStartScreens();
  void BuildOverlayAndThemes();
  void ApplySettingsToWindow();
  void ReadSettingsFromWindow();
  void SaveReportingErrors();
  void PlaceOverlay();
  void RedrawOverlay();
  void OnOverlayMoved();
  void ShowTrayMenu();
  void OnMenuCommand(UINT command);

  // The theme list and the pictures it chooses; in luvek_app_themes.cpp.
  void RefreshThemeList();
  void ApplySelectedTheme();
  void ShowBuiltInTheme();
  std::optional<ThemeRecipe> StartupRecipe() const;
  void ShowOnOverlay(const PngImage& picture, std::optional<ThemeRecipe> recipe);
  void MakeOverlayPicture();
  void OnOverlayDpiChanged();

  // The theme maker; in luvek_app_maker.cpp.
  void OpenMaker(const ThemeRecipe& recipe, const std::wstring& name);
  void OnMakeTheme();
  void OnNewThemeRequested() override;
  void OnEditThemeRequested() override;
  bool OnSaveTheme(const ThemeRecipe& recipe, const std::wstring& name) override;

  // Tray menu.
  void OnOpenSettings();
  void OnDownloadThemes();
  void OnExit();
  void OnTopperTick();
  // A click-through overlay cannot be dragged or clicked: the tray is the way out.
  void OnToggleClickThrough();
  void OnHideOrShowReminder();

  // SettingsEvents
  void OnOpacityChanged() override;
  void OnClickThroughChanged() override;
  void OnShowSplashChanged() override;
  void OnPlacementChosen(const std::wstring& alignment) override;
  void OnThemeChosen() override;
  void OnThemeListOpening() override;
  void OnClosedToTray() override;
  void OnCloseRequested() override;
  void OnSessionEnding() override;

  // win::MessageHandler: the tray icon, the timer and menu commands.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

  win::Application& application_;
  Settings settings_;
  // Hides itself after a while; lives, hidden, to the end of the run.
  std::unique_ptr<SplashWindow> splash_;
  std::unique_ptr<HostWindow> host_;
  std::unique_ptr<SettingsWindow> settings_window_;
  std::unique_ptr<win::TrayIcon> tray_;
  std::unique_ptr<Overlay> overlay_;
  // What the overlay shows, as stored: drawn again or resampled for its monitor's DPI.
  PngImage overlay_picture_;
  std::optional<ThemeRecipe> overlay_recipe_;
  std::unique_ptr<ThemeMakerWindow> maker_;
  // "Hide reminder" in the tray; for this run only, the next start shows it again.
  bool reminder_hidden_ = false;
};

}  // namespace luvek

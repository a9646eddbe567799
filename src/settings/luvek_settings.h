#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "overlay/luvek_mark.h"
#include "win/handles.h"
#include "win/picture_box.h"
#include "win/tab_sheet.h"
#include "win/tray_icon.h"
#include "win/window.h"

namespace luvek {

inline constexpr wchar_t kSettingsCaption[] = L"Luvek";
inline constexpr wchar_t kSettingsClassName[] = L"TLuvekSettingsUI";
inline constexpr int kSettingsClientWidth = 289;
inline constexpr int kSettingsClientHeight = 281;
inline constexpr UINT kWindowTopperMs = 750;

// Control identifiers, also used by tests that drive the window from outside.
enum SettingsControl : int {
  kPages = 100,
  kPreview,
  kThemeLabel,
  kThemeList,
  kOpacityLabel,
  kOpacityTracker,
  kClickThrough,
  kStartWithWindows,
  kShowSplash,
  kAlignCenterRight,
  kAlignBottomRight,
  kAboutHeader,
  kAboutDetails,
  kDonate,
  kWebsite,
};

// Tray menu commands.
enum TrayCommand : UINT { kMenuAppSettings = 1, kMenuDownloadThemes, kMenuExit };

// The settings window and everything the user touches: the tray icon and its menu,
// the settings controls, the About page, the overlay and the window-topper timer.
// Hidden in the tray until "App Settings"; closing it hides it again and saves;
// "Exit" saves and ends the program.
class TLuvekSettingsUI : public win::Window {
 public:
  // Builds the window hidden, shows the overlay and puts the icon in the tray.
  TLuvekSettingsUI();
  ~TLuvekSettingsUI() override;

  // Sizes the overlay to its picture and places it by the alignment.
  void ChangePosition(const std::wstring& align);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void CreateFormWindow();
  void CreateSettingsPage();
  void CreateAboutPage();
  void ShowPage(int page);

  void ApplySettingsToControls();
  void ReadSettingsFromControls();
  void SaveReportingErrors();

  void AppSettings1Click();
  void D1Click();
  void E1Click();
  void FormShow();
  void CloseToTray();
  void FormClose();
  void OpacityTrackerChange();
  void ClickThroughExClick();
  void showSplashCBClick();
  void windowTopperTimer();
  void OnCommand(int id, int code);
  void ShowTrayMenu();

  // The theme list and the preview; these live in settings_themes.cpp.
  void RefreshList(const std::wstring& path);
  void SelectSavedTheme();
  void ApplySelectedTheme();
  void ShowBuiltInTheme();
  void ComboBox1Change();
  void ComboBox1DropDown();

  int OpacityPosition() const;
  // A control of either page by its identifier.
  HWND Control(int id) const;

  win::GdiObject font_;
  win::GdiObject background_brush_;
  std::unique_ptr<LuvekTextUIClass> clsLuvek;
  std::unique_ptr<win::TrayIcon> icnTray;
  win::TabSheet tabUI;
  win::TabSheet tabAbout;
  win::PictureBox PreviewTab;
  win::PictureBox AbHeader;
};

}  // namespace luvek

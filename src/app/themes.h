#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/reminder_screen.h"
#include "settings/settings.h"
#include "themes/theme_catalogue_win.h"
#include "ui/settings_window.h"
#include "ui/theme_maker_window.h"

namespace luvek {

// What the themes ask of the program and tell it.
class ThemesHost {
 public:
  // The settings window as it is now (it is made anew in a new language).
  virtual SettingsWindow& CurrentWindow() = 0;
  // The reminder the settings window's pages show and change.
  virtual std::size_t SelectedReminder() const = 0;
  // The pages show reminder `index` from now on.
  virtual void ShowReminder(std::size_t index) = 0;
  // A theme the maker saved, chosen as a choice from the list is.
  virtual void OnMadeThemeChosen(const std::wstring& id) = 0;
  // The maker opened or closed.
  virtual void OnMakerShownOrClosed() = 0;

 protected:
  ~ThemesHost() = default;
};

// The themes folder, the settings window's theme list and preview, the picture each
// overlay shows, and the theme maker.
class Themes : private ThemeMakerEvents {
 public:
  Themes(std::wstring themes_dir, Settings& settings, ReminderScreen& screen, ThemesHost& host);

  const std::wstring& Dir() const { return dir_; }
  // Rebuilt at every opening of the list, so themes installed or removed meanwhile show up.
  void RefreshList();
  // The selected reminder's theme, from the list.
  void ApplyTheme(const std::wstring& id);
  // A reminder's saved text at the start, on its new overlay.
  void ShowStartTheme(std::size_t index);
  // The theme list and the preview show the selected reminder's text.
  void ShowSelectedText();

  // The maker, from the tray (on `work_area`), for a new theme of the selected reminder,
  // or for a made theme.
  void OpenMakerForTray(const RECT& work_area);
  void OpenMakerForNewText();
  void OpenMakerToEdit(const std::wstring& id);
  // Null until the maker was first opened.
  ThemeMakerWindow* Maker() { return maker_.get(); }
  bool MakerOpen() const;
  // A maker made in the last language that nobody sees is made anew when next opened.
  void ForgetHiddenMaker();

 private:
  void OpenMaker(const ThemeRecipe& recipe, const std::wstring& name, const RECT& work_area);
  bool OnSaveTheme(const ThemeRecipe& recipe, const std::wstring& name) override;
  void OnMakerClosed() override;
  void AddMadeThemeToTexts(const std::wstring& id);
  void ShowBuiltInTheme();
  Reminder& Selected() { return settings_.reminders[host_.SelectedReminder()]; }
  ReminderOverlay* SelectedOverlay() { return screen_.At(host_.SelectedReminder()); }

  const std::wstring dir_;
  Settings& settings_;
  ReminderScreen& screen_;
  ThemesHost& host_;
  std::unique_ptr<ThemeMakerWindow> maker_;
  // The number of the reminder the open maker makes a new text for ("New..." in the
  // settings window); none when opened from the tray or to edit a theme.
  std::optional<int> maker_for_reminder_;
};

}  // namespace luvek

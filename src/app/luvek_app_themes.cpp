// The theme list of the settings window, its preview and the overlay's picture.
#include <exception>

#include "app/luvek_app.h"
#include "themes/builtin_theme.h"
#include "themes/theme_catalogue.h"
#include "themes/theme_folders.h"
#include "themes/theme_names.h"
#include "themes/theme_renderer.h"
#include "win/files.h"
#include "win/png_loading.h"
#include "win/text.h"

namespace luvek {
namespace {

const std::wstring& DefaultThemeId() {
  static const std::wstring id = win::ToWide(kDefaultThemeId);
  return id;
}

}  // namespace

void LuvekApp::RefreshThemeList() { settings_window_->SetThemeIds(FindThemeIds(ThemesDir())); }

// A chosen file that does not decode leaves the built-in theme showing and the saved
// choice at "Default"; a chosen name with no file behind it changes no picture.
void LuvekApp::ApplySelectedTheme() {
  if (!overlay_) return;  // the start-up stopped before the overlay existed
  try {
    const std::wstring id = settings_window_->SelectedTheme();
    if (id == DefaultThemeId()) {
      ShowBuiltInTheme();
      return;
    }
    const std::wstring path = ThemeFilePath(id);
    if (win::FileExists(path)) {
      const PngImage picture = LoadPngFromFile(path);
      settings_window_->SetPreview(picture);
      overlay_->SetPicture(picture);
      settings_window_->SetEditable(ReadThemeRecipe(path).has_value());
    }
    settings_.themeid = id;
  } catch (const std::exception&) {
    ShowBuiltInTheme();
  }
}

void LuvekApp::ShowBuiltInTheme() {
  settings_window_->SetEditable(false);
  PngImage built_in;
  LoadBuiltInTheme(built_in);
  overlay_->SetPicture(built_in);
  settings_window_->SetPreview(built_in);
  settings_.themeid = DefaultThemeId();
}

void LuvekApp::OnThemeChosen() {
  if (!overlay_) return;
  ApplySelectedTheme();
  RedrawOverlay();
  PlaceOverlay();
}

// Rebuilt at every opening, so themes installed or removed meanwhile show up; the
// rebuild leaves no entry selected until the user picks one.
void LuvekApp::OnThemeListOpening() { RefreshThemeList(); }

}  // namespace luvek

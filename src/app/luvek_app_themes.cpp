// The theme list of the settings window, its preview and the overlay's picture.
#include <exception>

#include "app/luvek_app.h"
#include "themes/builtin_theme.h"
#include "themes/theme_catalogue.h"
#include "themes/theme_folders.h"
#include "themes/theme_names.h"
#include "themes/theme_renderer.h"
#include "win/dpi.h"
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
      const std::optional<ThemeRecipe> recipe = ReadThemeRecipe(path);
      ShowOnOverlay(picture, recipe);
      settings_window_->SetEditable(recipe.has_value());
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
  ShowOnOverlay(built_in, std::nullopt);
  settings_window_->SetPreview(built_in);
  settings_.themeid = DefaultThemeId();
}

std::optional<ThemeRecipe> LuvekApp::StartupRecipe() const {
  if (settings_.themeid == DefaultThemeId()) return std::nullopt;
  return ReadThemeRecipe(ThemeFilePath(settings_.themeid));
}

// A made theme is drawn again from its recipe at the overlay's DPI, so its text is
// sharp; any other picture is resampled. Both happen once per picture and DPI.
void LuvekApp::ShowOnOverlay(const PngImage& picture, std::optional<ThemeRecipe> recipe) {
  overlay_picture_.Assign(picture);
  overlay_recipe_ = std::move(recipe);
  MakeOverlayPicture();
}

void LuvekApp::MakeOverlayPicture() {
  OverlayWindow& window = overlay_->Window();
  const UINT dpi = window.HasHandle() ? win::WindowDpi(window.Handle()) : win::SystemDpi();
  if (dpi != win::kBaseDpi && overlay_recipe_ &&
      CanDrawAgain(*overlay_recipe_, overlay_picture_.Width(), overlay_picture_.Height())) {
    try {
      const RenderedTheme rendered = RenderRecipe(*overlay_recipe_, win::ScaleOf(dpi));
      if (!rendered.Empty()) {
        overlay_->SetPicture(ToPngImage(rendered));
        return;
      }
    } catch (const std::exception&) {
      // GDI+ failed: the stored picture, resampled, still shows the text.
    }
  }
  overlay_->SetPicture(overlay_picture_, win::ScaleOf(dpi));
}

void LuvekApp::OnOverlayDpiChanged() {
  MakeOverlayPicture();
  UpdateOverlay(true);
  PlaceOverlay();
}

void LuvekApp::OnThemeChosen() {
  if (!overlay_) return;
  ApplySelectedTheme();
  UpdateOverlay(true);
  PlaceOverlay();
}

// Rebuilt at every opening, so themes installed or removed meanwhile show up; the
// rebuild leaves no entry selected until the user picks one.
void LuvekApp::OnThemeListOpening() { RefreshThemeList(); }

}  // namespace luvek

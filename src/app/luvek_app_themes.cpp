// The theme list of the settings window, its preview and the overlay's picture.
#include <exception>
#include <utility>
#include <vector>

#include "app/luvek_app.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_names.h"
#include "themes/theme_renderer_win.h"
#include "win/application.h"
#include "win/dpi.h"
#include "win/error.h"
#include "win/text.h"

namespace luvek {
namespace {

const std::wstring& DefaultThemeId() {
  static const std::wstring id = win::ToWide(kDefaultThemeId);
  return id;
}

}  // namespace

void LuvekApp::RefreshThemeList() { settings_window_->SetThemeIds(FindThemeIds(themes_dir_)); }

// The saved theme, as the list names it (its letter case kept). One that is gone since
// the last run selects nothing and previews nothing, and the overlay shows the built-in
// theme meanwhile.
void LuvekApp::ShowStartTheme() {
  RefreshThemeList();
  ApplyTheme(settings_window_->SelectTheme(settings_.theme_id));
  if (overlay_->Source().Empty()) ShowOnOverlay(DefaultTheme());
}

// A chosen file that does not decode leaves the built-in theme showing and the saved
// choice at "Default"; a chosen name with no file behind it changes no picture.
void LuvekApp::ApplyTheme(const std::wstring& id) {
  if (!overlay_) return;  // the start-up stopped before the overlay existed
  try {
    if (id == DefaultThemeId()) {
      ShowBuiltInTheme();
      return;
    }
    if (std::optional<Theme> theme = LoadTheme(themes_dir_, id)) {
      settings_window_->SetPreview(theme->picture);
      settings_window_->SetEditable(theme->recipe.has_value());
      ShowOnOverlay(std::move(*theme));
    }
    settings_.theme_id = id;
  } catch (const std::exception&) {
    ShowBuiltInTheme();
  }
}

void LuvekApp::ShowBuiltInTheme() {
  settings_window_->SetEditable(false);
  Theme built_in = DefaultTheme();
  settings_window_->SetPreview(built_in.picture);
  ShowOnOverlay(std::move(built_in));
  settings_.theme_id = DefaultThemeId();
}

// A made theme is drawn again from its recipe at the overlay's DPI, so its text is
// sharp; any other picture is resampled. Both happen once per picture and DPI.
void LuvekApp::ShowOnOverlay(Theme theme) {
  overlay_->SetSource(std::move(theme.picture));
  overlay_recipe_ = std::move(theme.recipe);
  MakeOverlayPicture();
}

// A picture too large for the system at this DPI (a big theme at 250 %) is shown
// smaller, and failing that at its stored size; the user is told once. It is made
// here, once, so that no later drawing fails again on every tick.
void LuvekApp::MakeOverlayPicture() {
  OverlayWindow& window = overlay_->Window();
  UINT dpi = overlay_dpi_;
  if (dpi == 0) dpi = window.HasHandle() ? win::WindowDpi(window.Handle()) : win::SystemDpi();
  const double scale = win::ScaleOf(dpi);
  std::vector<double> scales{scale};
  if (scale > 1.0) scales.push_back((1.0 + scale) / 2);
  if (scale != 1.0) scales.push_back(1.0);
  // Only a theme that this machine draws as its picture shows it is drawn again.
  const PngImage& stored = overlay_->Source();
  const bool draw_again =
      scale != 1.0 && overlay_recipe_ && CanDrawAgain(*overlay_recipe_, stored.Width(), stored.Height());
  std::wstring failure;
  for (const double tried : scales) {
    try {
      MakeOverlayPictureAt(tried, draw_again);
      if (tried != scale) {
        ReportPictureProblem(
            L"The text theme is too large to be shown at this display's scale, so it is shown smaller.");
      }
      return;
    } catch (const std::exception& e) {
      failure = win::DescribeException(e);
    }
  }
  overlay_->ShowDrawn(PngImage{});
  ReportPictureProblem(L"The text theme cannot be shown: " + failure);
}

void LuvekApp::MakeOverlayPictureAt(double scale, bool draw_again) {
  if (scale != 1.0 && draw_again) {
    try {
      const RenderedTheme rendered = RenderRecipe(*overlay_recipe_, scale);
      if (!rendered.Empty()) {
        overlay_->ShowDrawn(ToPngImage(rendered));
        overlay_->Prepare();
        return;
      }
    } catch (const std::exception&) {
      // GDI+ failed, or the drawing is too large: the stored picture, resampled.
    }
  }
  overlay_->ShowSourceAt(scale);
  overlay_->Prepare();
}

// Said once a run: a box at each screen change would only repeat it.
void LuvekApp::ReportPictureProblem(const std::wstring& text) {
  if (picture_problem_reported_) return;
  picture_problem_reported_ = true;
  win::ShowMessageBox(text, MB_OK | MB_ICONWARNING);
}

// Dragged onto a monitor of another DPI, the overlay takes the place the system
// suggests, which keeps it under the cursor, and stays in the user's hands: putting it
// back at its stored place would move it off that monitor, and back, and again.
void LuvekApp::OnOverlayDpiChanged(UINT dpi, const RECT& suggested, bool dragging) {
  overlay_dpi_ = dpi;
  MakeOverlayPicture();
  if (dragging) overlay_->Place(suggested.left, suggested.top);
  UpdateOverlay(true);
  if (!dragging) PlaceOverlay();
}

void LuvekApp::OnThemeChosen(const std::wstring& id) {
  if (!overlay_) return;
  ApplyTheme(id);
  UpdateOverlay(true);
  PlaceOverlay();
}

// Rebuilt at every opening, so themes installed or removed meanwhile show up; the
// rebuild leaves no entry selected until the user picks one.
void LuvekApp::OnThemeListOpening() { RefreshThemeList(); }

}  // namespace luvek

// The theme list of the settings window, its preview and the overlay's picture.
#include <exception>
#include <utility>

#include "app/luvek_app.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_names.h"
#include "win/application.h"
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
  ApplyTheme(settings_window_->SelectTheme(FirstReminder().theme_id));
  if (!reminder_->HasTheme()) reminder_->ShowTheme(DefaultTheme());
}

// A chosen file that does not decode leaves the built-in theme showing and the saved
// choice at "Default"; a chosen name with no file behind it changes no picture.
void LuvekApp::ApplyTheme(const std::wstring& id) {
  if (!reminder_) return;  // the start-up stopped before the overlay existed
  try {
    if (id == DefaultThemeId()) {
      ShowBuiltInTheme();
      return;
    }
    if (std::optional<Theme> theme = LoadTheme(themes_dir_, id)) {
      settings_window_->SetPreview(theme->picture);
      settings_window_->SetEditable(theme->recipe.has_value());
      reminder_->ShowTheme(std::move(*theme));
    }
    FirstReminder().theme_id = id;
  } catch (const std::exception&) {
    ShowBuiltInTheme();
  }
}

void LuvekApp::ShowBuiltInTheme() {
  settings_window_->SetEditable(false);
  Theme built_in = DefaultTheme();
  settings_window_->SetPreview(built_in.picture);
  reminder_->ShowTheme(std::move(built_in));
  FirstReminder().theme_id = DefaultThemeId();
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
  reminder_->OnDpiChanged(dpi);
  if (dragging) reminder_->GetOverlay().Place(suggested.left, suggested.top);
  UpdateOverlay(true);
  if (!dragging) PlaceOverlay();
}

void LuvekApp::OnThemeChosen(const std::wstring& id) {
  if (!reminder_) return;
  ApplyTheme(id);
  UpdateOverlay(true);
  PlaceOverlay();
}

// Rebuilt at every opening, so themes installed or removed meanwhile show up; the
// rebuild leaves no entry selected until the user picks one.
void LuvekApp::OnThemeListOpening() { RefreshThemeList(); }

}  // namespace luvek

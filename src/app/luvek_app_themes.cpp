// The theme list of the settings window, its preview and the overlay's picture.
#include <algorithm>
#include <exception>
#include <utility>

#include "app/luvek_app.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_names.h"
#include "win/application.h"
#include "win/error.h"
#include "win/files.h"
#include "win/text.h"

namespace luvek {
namespace {

const std::wstring& DefaultThemeId() {
  static const std::wstring id = win::ToWide(kDefaultThemeId);
  return id;
}

}  // namespace

void LuvekApp::RefreshThemeList() { settings_window_->SetThemeIds(FindThemeIds(themes_dir_)); }

// A reminder's saved text at the start. The reminder the pages show takes it as the
// list names it (its letter case kept); one that is gone since the last run selects
// nothing and previews nothing. An overlay whose text cannot be shown shows the
// built-in one meanwhile.
void LuvekApp::ShowStartTheme(std::size_t index) {
  ReminderOverlay& overlay = *overlays_[index];
  if (index == selected_) {
    ApplyTheme(settings_window_->SelectTheme(Selected().theme_id));
  } else {
    try {
      ShowThemeOn(index, settings_.reminders[index].theme_id);
    } catch (const std::exception&) {
      // Shown as the built-in text below; the saved choice stays for a later start.
    }
  }
  if (!overlay.HasTheme()) overlay.ShowTheme(DefaultTheme());
  const std::vector<std::wstring>& texts = settings_.reminders[index].texts;
  const auto shown = std::find(texts.begin(), texts.end(), settings_.reminders[index].theme_id);
  if (shown != texts.end()) overlay.last_text = static_cast<std::size_t>(shown - texts.begin());
}

bool LuvekApp::ShowThemeOn(std::size_t index, const std::wstring& id) {
  std::optional<Theme> theme = LoadTheme(themes_dir_, id);
  if (!theme) return false;
  if (overlays_[index]) overlays_[index]->ShowTheme(std::move(*theme));
  return true;
}

// A theme that has left the folder is passed over; a reminder with no text left shows
// the built-in one.
void LuvekApp::TakeNextText(std::size_t index) {
  Reminder& reminder = settings_.reminders[index];
  ReminderOverlay& overlay = *overlays_[index];
  if (reminder.texts.size() < 2) return;
  const auto available = [&](std::size_t i) {
    return reminder.texts[i] == DefaultThemeId() || win::FileExists(ThemeFilePathIn(themes_dir_, reminder.texts[i]));
  };
  const std::optional<std::size_t> next =
      overlay.rotation.Next(reminder.texts.size(), reminder.order, overlay.last_text, available);
  bool shown = false;
  if (next) {
    overlay.last_text = next;
    reminder.theme_id = reminder.texts[*next];
    try {
      shown = ShowThemeOn(index, reminder.theme_id);
    } catch (const std::exception&) {
      shown = false;
    }
  }
  if (!shown) overlay.ShowTheme(DefaultTheme());
  PlaceOverlays();
}

// As at the start: a text that is gone selects nothing and previews nothing.
void LuvekApp::ShowSelectedText() {
  const std::wstring id = settings_window_->SelectTheme(Selected().theme_id);
  std::optional<Theme> theme;
  try {
    if (!id.empty()) theme = LoadTheme(themes_dir_, id);
  } catch (const std::exception&) {
    theme = DefaultTheme();  // as a choice of it would show
  }
  settings_window_->SetPreview(theme ? theme->picture : PngImage{}, theme ? theme->id : L"");
  settings_window_->SetEditable(theme && theme->recipe && !theme->built_in);
}

// A chosen file that does not decode leaves the built-in theme showing and the saved
// choice at "Default"; a chosen name with no file behind it changes no picture.
void LuvekApp::ApplyTheme(const std::wstring& id) {
  if (overlays_.empty()) return;  // the start-up stopped before the overlays existed
  try {
    if (id == DefaultThemeId()) {
      ShowBuiltInTheme();
      return;
    }
    if (std::optional<Theme> theme = LoadTheme(themes_dir_, id)) {
      settings_window_->SetPreview(theme->picture, theme->id);
      settings_window_->SetEditable(theme->recipe.has_value());
      if (ReminderOverlay* overlay = SelectedOverlay()) overlay->ShowTheme(std::move(*theme));
    }
    Selected().theme_id = id;
  } catch (const std::exception&) {
    ShowBuiltInTheme();
  }
}

void LuvekApp::ShowBuiltInTheme() {
  settings_window_->SetEditable(false);
  Theme built_in = DefaultTheme();
  settings_window_->SetPreview(built_in.picture, built_in.id);
  if (ReminderOverlay* overlay = SelectedOverlay()) overlay->ShowTheme(std::move(built_in));
  Selected().theme_id = DefaultThemeId();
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
void LuvekApp::OnOverlayDpiChanged(ReminderOverlay* overlay, UINT dpi, const RECT& suggested, bool dragging) {
  overlay->OnDpiChanged(dpi);
  if (dragging) overlay->GetOverlay().Place(suggested.left, suggested.top);
  UpdateOverlay(true);
  if (!dragging) PlaceOverlays();
}

void LuvekApp::OnThemeChosen(const std::wstring& id) {
  if (overlays_.empty()) return;
  ApplyTheme(id);
  UpdateOverlay(true);
  PlaceOverlays();
}

// Rebuilt at every opening, so themes installed or removed meanwhile show up; the
// rebuild leaves no entry selected until the user picks one.
void LuvekApp::OnThemeListOpening() { RefreshThemeList(); }

}  // namespace luvek

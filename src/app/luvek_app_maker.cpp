// The theme maker: opening it for a new or a made theme, and saving what it made.

#include "app/luvek_app.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_saving_win.h"
#include "themes/theme_names.h"
#include "themes/theme_renderer_win.h"
#include "win/screen.h"
#include "win/text.h"

namespace luvek {
namespace {

constexpr UINT kProblemBox = MB_OK | MB_ICONWARNING;
constexpr UINT kReplaceQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

int ShowMakerBox(const std::wstring& text, UINT flags) {
  return win::ShowMessageBox(text, kThemeMakerCaption, flags);
}

}  // namespace

void LuvekApp::OpenMaker(const ThemeRecipe& recipe, const std::wstring& name, const RECT& work_area) {
  if (!maker_) {
    ThemeMakerEvents& events = *this;
    maker_ = std::make_unique<ThemeMakerWindow>(events);
  }
  maker_->Open(recipe, name, work_area);
}

void LuvekApp::OnMakeTheme() { OpenMaker(ThemeRecipe{}, L"", WorkAreaForTrayWindow()); }

// From the settings window: on the monitor where the user just clicked.
void LuvekApp::OnNewThemeRequested() { OpenMaker(ThemeRecipe{}, L"", win::WorkAreaUnderCursor().work); }

void LuvekApp::OnEditThemeRequested(const std::wstring& id) {
  if (id.empty() || id == win::ToWide(kDefaultThemeId)) return;
  const std::optional<ThemeRecipe> recipe = ReadThemeRecipe(ThemeFilePathIn(themes_dir_, id));
  if (!recipe) {
    settings_window_->SetEditable(false);
    return;
  }
  OpenMaker(*recipe, id, win::WorkAreaUnderCursor().work);
}

// Every refusal says why and keeps the maker open with what the user typed.
bool LuvekApp::OnSaveTheme(const ThemeRecipe& recipe, const std::wstring& name) {
  const ThemeSaveOutcome outcome = SaveMadeTheme(themes_dir_, recipe, name, [](const std::wstring& question) {
    return ShowMakerBox(question, kReplaceQuestion) == IDYES;
  });
  if (!outcome.saved) {
    if (!outcome.problem.empty()) {
      ShowMakerBox(outcome.problem, outcome.system_failed ? MB_OK | MB_ICONERROR : kProblemBox);
    }
    return false;
  }
  // Shown and remembered as any choice from the list is.
  RefreshThemeList();
  OnThemeChosen(settings_window_->SelectTheme(name));
  return true;
}

}  // namespace luvek

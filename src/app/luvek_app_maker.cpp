// The theme maker: opening it for a new or a made theme, and saving what it made.
#include <exception>

#include "app/luvek_app.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_installer_win.h"
#include "themes/theme_names.h"
#include "themes/theme_renderer_win.h"
#include "win/error.h"
#include "win/files.h"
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
  const std::optional<ThemeRecipe> recipe = ReadThemeRecipe(ThemeFilePath(id));
  if (!recipe) {
    settings_window_->SetEditable(false);
    return;
  }
  OpenMaker(*recipe, id, win::WorkAreaUnderCursor().work);
}

// Every refusal says why and keeps the maker open with what the user typed.
bool LuvekApp::OnSaveTheme(const ThemeRecipe& recipe, const std::wstring& name) {
  const ThemeNameProblem problem = CheckThemeName(win::ToU16(name));
  if (problem != ThemeNameProblem::kNone) {
    ShowMakerBox(win::ToWide(ThemeNameProblemText(problem)), kProblemBox);
    return false;
  }
  if (recipe.text.empty() || !IsValidRecipe(recipe)) {
    ShowMakerBox(L"Type the text of the theme: 1 to 200 characters.", kProblemBox);
    return false;
  }
  std::vector<std::uint8_t> file;
  try {
    file = MakeThemeFile(recipe);
  } catch (const RecipeProblem& problem) {
    // A style the font lacks, or a picture larger than a theme may be: nothing is written.
    ShowMakerBox(problem.Message(), kProblemBox);
    return false;
  } catch (const std::exception& e) {
    ShowMakerBox(win::DescribeException(e), MB_OK | MB_ICONERROR);
    return false;
  }
  if (file.empty()) {
    ShowMakerBox(kNothingToDrawText, kProblemBox);
    return false;
  }
  const std::wstring path = ThemeFilePath(name);
  const bool exists = win::FileExists(path);
  if (exists && ShowMakerBox(L"A theme named \"" + name +
                                 L"\" already exists. Do you want to replace it?",
                             kReplaceQuestion) != IDYES) {
    return false;
  }
  if (!CreateThemesFolder() || !WriteThemeFile(file, path, exists)) {
    ShowMakerBox(L"The theme \"" + name + L"\" could not be saved in " + ThemesDir(),
                 MB_OK | MB_ICONERROR);
    return false;
  }
  // Shown and remembered as any choice from the list is.
  RefreshThemeList();
  OnThemeChosen(settings_window_->SelectTheme(name));
  return true;
}

}  // namespace luvek

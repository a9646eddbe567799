#include "themes/theme_saving_win.h"

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "themes/theme_catalogue_win.h"
#include "themes/theme_installer_win.h"
#include "themes/theme_names.h"
#include "themes/theme_renderer_win.h"
#include "win/error.h"
#include "win/files.h"
#include "win/text.h"

namespace luvek {
namespace {

ThemeSaveOutcome Refused(std::wstring text) { return {false, std::move(text), false}; }
ThemeSaveOutcome Failed(std::wstring text) { return {false, std::move(text), true}; }

}  // namespace

ThemeSaveOutcome SaveMadeTheme(const std::wstring& folder, const ThemeRecipe& recipe,
                               const std::wstring& name, const ReplaceQuestion& replace) {
  const ThemeNameProblem problem = CheckThemeName(win::ToU16(name));
  if (problem != ThemeNameProblem::kNone) return Refused(win::ToWide(ThemeNameProblemText(problem)));
  if (recipe.text.empty() || !IsValidRecipe(recipe)) {
    return Refused(L"Type the text of the theme: 1 to 200 characters.");
  }
  std::vector<std::uint8_t> file;
  try {
    file = MakeThemeFile(recipe);
  } catch (const RecipeProblem& problem) {
    // A style the font lacks, or a picture larger than a theme may be.
    return Refused(problem.Message());
  } catch (const std::exception& e) {
    return Failed(win::DescribeException(e));
  }
  if (file.empty()) return Refused(kNothingToDrawText);
  const std::wstring path = ThemeFilePathIn(folder, name);
  const bool exists = win::FileExists(path);
  if (exists && !replace(L"A theme named \"" + name + L"\" already exists. Do you want to replace it?")) {
    return Refused(L"");
  }
  if (!CreateThemesFolder(folder) || !WriteThemeFile(file, path, exists)) {
    return Failed(L"The theme \"" + name + L"\" could not be saved in " + folder);
  }
  return {true, L"", false};
}

}  // namespace luvek

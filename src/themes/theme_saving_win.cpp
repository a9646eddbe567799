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
#include "win/texts.h"

namespace luvek {
namespace {

ThemeSaveOutcome Refused(std::wstring text) { return {false, std::move(text), false}; }
ThemeSaveOutcome Failed(std::wstring text) { return {false, std::move(text), true}; }

std::wstring ThemeNameProblemText(ThemeNameProblem problem) {
  switch (problem) {
    case ThemeNameProblem::kNone:
      break;
    case ThemeNameProblem::kEmpty:
      return win::Text(IDS_NAME_EMPTY);
    case ThemeNameProblem::kTooLong:
      return win::Text(IDS_NAME_TOO_LONG);
    case ThemeNameProblem::kForbiddenCharacter:
      return win::Text(IDS_NAME_FORBIDDEN_CHARACTER);
    case ThemeNameProblem::kReservedName:
      return win::Text(IDS_NAME_RESERVED);
    case ThemeNameProblem::kEndsWithDotOrSpace:
      return win::Text(IDS_NAME_ENDS_WITH_DOT_OR_SPACE);
    case ThemeNameProblem::kHoldsThemeExtension:
      return win::Text(IDS_NAME_HOLDS_EXTENSION);
  }
  return L"";
}

}  // namespace

ThemeSaveOutcome SaveMadeTheme(const std::wstring& folder, const ThemeRecipe& recipe,
                               const std::wstring& name, const ReplaceQuestion& replace) {
  const ThemeNameProblem problem = CheckThemeName(win::ToU16(name));
  if (problem != ThemeNameProblem::kNone) return Refused(ThemeNameProblemText(problem));
  if (recipe.text.empty() || !IsValidRecipe(recipe)) return Refused(win::Text(IDS_TYPE_THE_TEXT));
  std::vector<std::uint8_t> file;
  try {
    file = MakeThemeFile(recipe);
  } catch (const RecipeProblem& problem) {
    // A style the font lacks, or a picture larger than a theme may be.
    return Refused(problem.Message());
  } catch (const std::exception& e) {
    return Failed(win::DescribeException(e));
  }
  if (file.empty()) return Refused(win::Text(IDS_TEXT_SHOWS_NOTHING));
  const std::wstring path = ThemeFilePathIn(folder, name);
  const bool exists = win::FileExists(path);
  if (exists && !replace(win::Text(IDS_THEME_EXISTS, {name}))) {
    return Refused(L"");
  }
  if (!CreateThemesFolder(folder) || !WriteThemeFile(file, path, exists)) {
    return Failed(win::Text(IDS_THEME_NOT_SAVED, {name, folder}));
  }
  return {true, L"", false};
}

}  // namespace luvek

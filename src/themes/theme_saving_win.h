#pragma once

#include <functional>
#include <string>

#include "themes/theme_recipe.h"

namespace luvek {

// The outcome of saving a made theme: saved, or the text that says why not (empty when
// the user chose to keep the theme of that name) and whether the system failed rather
// than what was typed.
struct ThemeSaveOutcome {
  bool saved = false;
  std::wstring problem;
  bool system_failed = false;
};

// Asked, with the question's text, before a theme of the same name is replaced; true
// replaces it.
using ReplaceQuestion = std::function<bool(const std::wstring& question)>;

// Saves the theme made from `recipe` as `name` in the themes folder `folder`: checks the
// name and the text, draws the picture, asks `replace` before replacing a theme of that
// name, creates the folder when it is missing and writes the file whole or not at all.
// Every refusal says why, for the person who typed it; nothing is written then.
ThemeSaveOutcome SaveMadeTheme(const std::wstring& folder, const ThemeRecipe& recipe,
                               const std::wstring& name, const ReplaceQuestion& replace);

}  // namespace luvek

// The theme maker: opening it for a new or a made theme, and saving what it made.

#include <algorithm>
#include <utility>

#include "app/luvek_app.h"
#include "settings/reminder_rules.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_saving_win.h"
#include "themes/theme_names.h"
#include "themes/theme_renderer_win.h"
#include "win/screen.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

constexpr UINT kProblemBox = MB_OK | MB_ICONWARNING;
constexpr UINT kReplaceQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

int ShowMakerBox(const std::wstring& text, UINT flags) {
  return win::ShowMessageBox(text, win::Text(IDS_MAKER_CAPTION), flags);
}

}  // namespace

void LuvekApp::OpenMaker(const ThemeRecipe& recipe, const std::wstring& name, const RECT& work_area) {
  if (!maker_) {
    ThemeMakerEvents& events = *this;
    maker_ = std::make_unique<ThemeMakerWindow>(events);
  }
  maker_->Open(recipe, name, work_area);
  UpdatePowerThrottling();
}

void LuvekApp::OnMakerClosed() { UpdatePowerThrottling(); }

void LuvekApp::OnMakeTheme() {
  maker_for_reminder_.reset();
  OpenMaker(ThemeRecipe{}, L"", WorkAreaForTrayWindow());
}

// From the settings window: on the monitor where the user just clicked, for the reminder
// the window shows.
void LuvekApp::OnNewThemeRequested() {
  maker_for_reminder_ = Selected().number;
  OpenMaker(ThemeRecipe{}, L"", win::WorkAreaUnderCursor().work);
}

void LuvekApp::OnEditThemeRequested(const std::wstring& id) {
  if (id.empty() || id == win::ToWide(kDefaultThemeId)) return;
  const std::optional<ThemeRecipe> recipe = ReadThemeRecipe(ThemeFilePathIn(themes_dir_, id));
  if (!recipe) {
    settings_window_->SetEditable(false);
    return;
  }
  maker_for_reminder_.reset();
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
  const std::wstring chosen = settings_window_->SelectTheme(name);
  AddMadeThemeToTexts(chosen);
  OnThemeChosen(chosen);
  return true;
}

// A theme made with "New..." joins the texts of the reminder it was made for, when that
// reminder rotates through some (one that shows a single text simply takes the new one),
// and the window shows it.
void LuvekApp::AddMadeThemeToTexts(const std::wstring& id) {
  const std::optional<int> number = std::exchange(maker_for_reminder_, std::nullopt);
  if (!number || id.empty()) return;
  const auto reminder = std::find_if(settings_.reminders.begin(), settings_.reminders.end(),
                                     [&](const Reminder& r) { return r.number == *number; });
  if (reminder == settings_.reminders.end()) return;  // removed while the maker was open
  selected_ = static_cast<std::size_t>(reminder - settings_.reminders.begin());
  std::vector<std::wstring>& texts = reminder->texts;
  if (!texts.empty() && texts.size() < kMaxTextsPerReminder &&
      std::find(texts.begin(), texts.end(), id) == texts.end()) {
    texts.push_back(id);
    if (ReminderOverlay* overlay = SelectedOverlay()) overlay->last_text = texts.size() - 1;
  }
  ShowSettings();
}

}  // namespace luvek

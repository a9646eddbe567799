#include "app/themes.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "settings/reminder_rules.h"
#include "themes/theme_names.h"
#include "themes/theme_renderer_win.h"
#include "themes/theme_saving_win.h"
#include "win/application.h"
#include "win/screen.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

constexpr UINT kProblemBox = MB_OK | MB_ICONWARNING;
constexpr UINT kReplaceQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

const std::wstring& DefaultThemeId() {
  static const std::wstring id = win::ToWide(kDefaultThemeId);
  return id;
}

int ShowMakerBox(const std::wstring& text, UINT flags) {
  return win::ShowMessageBox(text, win::Text(IDS_MAKER_CAPTION), flags);
}

}  // namespace

Themes::Themes(std::wstring themes_dir, Settings& settings, ReminderScreen& screen,
               ThemesHost& host)
    : dir_(std::move(themes_dir)), settings_(settings), screen_(screen), host_(host) {}

void Themes::RefreshList() { host_.CurrentWindow().SetThemeIds(FindThemeIds(dir_)); }

// The reminder the pages show takes it as the list names it (its letter case kept); one
// that is gone since the last run selects nothing and previews nothing. An overlay whose
// text cannot be shown shows the built-in one meanwhile.
void Themes::ShowStartTheme(std::size_t index) {
  ReminderOverlay& overlay = *screen_.At(index);
  if (index == host_.SelectedReminder()) {
    ApplyTheme(host_.CurrentWindow().SelectTheme(Selected().theme_id));
  } else {
    try {
      screen_.ShowThemeOn(index, settings_.reminders[index].theme_id);
    } catch (const std::exception&) {
      // Shown as the built-in text below; the saved choice stays for a later start.
    }
  }
  if (!overlay.HasTheme()) overlay.ShowTheme(DefaultTheme());
  const std::vector<std::wstring>& texts = settings_.reminders[index].texts;
  const auto shown = std::find(texts.begin(), texts.end(), settings_.reminders[index].theme_id);
  if (shown != texts.end()) overlay.last_text = static_cast<std::size_t>(shown - texts.begin());
}

// As at the start: a text that is gone selects nothing and previews nothing.
void Themes::ShowSelectedText() {
  SettingsWindow& window = host_.CurrentWindow();
  const std::wstring id = window.SelectTheme(Selected().theme_id);
  std::optional<Theme> theme;
  try {
    if (!id.empty()) theme = LoadTheme(dir_, id);
  } catch (const std::exception&) {
    theme = DefaultTheme();  // as a choice of it would show
  }
  window.SetPreview(theme ? theme->picture : PngImage{}, theme ? theme->id : L"");
  window.SetEditable(theme && theme->recipe && !theme->built_in);
}

// A chosen file that does not decode leaves the built-in theme showing and the saved
// choice at "Default"; a chosen name with no file behind it changes no picture.
void Themes::ApplyTheme(const std::wstring& id) {
  if (screen_.Empty()) return;  // the start-up stopped before the overlays existed
  try {
    if (id == DefaultThemeId()) {
      ShowBuiltInTheme();
      return;
    }
    if (std::optional<Theme> theme = LoadTheme(dir_, id)) {
      host_.CurrentWindow().SetPreview(theme->picture, theme->id);
      host_.CurrentWindow().SetEditable(theme->recipe.has_value());
      if (ReminderOverlay* overlay = SelectedOverlay()) overlay->ShowTheme(std::move(*theme));
    }
    Selected().theme_id = id;
  } catch (const std::exception&) {
    ShowBuiltInTheme();
  }
}

void Themes::ShowBuiltInTheme() {
  host_.CurrentWindow().SetEditable(false);
  Theme built_in = DefaultTheme();
  host_.CurrentWindow().SetPreview(built_in.picture, built_in.id);
  if (ReminderOverlay* overlay = SelectedOverlay()) overlay->ShowTheme(std::move(built_in));
  Selected().theme_id = DefaultThemeId();
}

void Themes::OpenMaker(const ThemeRecipe& recipe, const std::wstring& name, const RECT& work_area) {
  if (!maker_) {
    ThemeMakerEvents& events = *this;
    maker_ = std::make_unique<ThemeMakerWindow>(events);
  }
  maker_->Open(recipe, name, work_area);
  host_.OnMakerShownOrClosed();
}

void Themes::OnMakerClosed() { host_.OnMakerShownOrClosed(); }

bool Themes::MakerOpen() const {
  return maker_ && maker_->HasHandle() && IsWindowVisible(maker_->Handle());
}

void Themes::ForgetHiddenMaker() {
  if (maker_ && !IsWindowVisible(maker_->Handle())) maker_.reset();
}

void Themes::OpenMakerForTray(const RECT& work_area) {
  maker_for_reminder_.reset();
  OpenMaker(ThemeRecipe{}, L"", work_area);
}

// From the settings window: on the monitor where the user just clicked, for the reminder
// the window shows.
void Themes::OpenMakerForNewText() {
  maker_for_reminder_ = Selected().number;
  OpenMaker(ThemeRecipe{}, L"", win::WorkAreaUnderCursor().work);
}

void Themes::OpenMakerToEdit(const std::wstring& id) {
  if (id.empty() || id == DefaultThemeId()) return;
  const std::optional<ThemeRecipe> recipe = ReadThemeRecipe(ThemeFilePathIn(dir_, id));
  if (!recipe) {
    host_.CurrentWindow().SetEditable(false);
    return;
  }
  maker_for_reminder_.reset();
  OpenMaker(*recipe, id, win::WorkAreaUnderCursor().work);
}

// Every refusal says why and keeps the maker open with what the user typed.
bool Themes::OnSaveTheme(const ThemeRecipe& recipe, const std::wstring& name) {
  const ThemeSaveOutcome outcome =
      SaveMadeTheme(dir_, recipe, name, [](const std::wstring& question) {
        return ShowMakerBox(question, kReplaceQuestion) == IDYES;
      });
  if (!outcome.saved) {
    if (!outcome.problem.empty()) {
      ShowMakerBox(outcome.problem, outcome.system_failed ? MB_OK | MB_ICONERROR : kProblemBox);
    }
    return false;
  }
  // Shown and remembered as any choice from the list is.
  RefreshList();
  const std::wstring chosen = host_.CurrentWindow().SelectTheme(name);
  AddMadeThemeToTexts(chosen);
  host_.OnMadeThemeChosen(chosen);
  return true;
}

// A theme made with "New..." joins the texts of the reminder it was made for, when that
// reminder rotates through some (one that shows a single text simply takes the new one),
// and the window shows it.
void Themes::AddMadeThemeToTexts(const std::wstring& id) {
  const std::optional<int> number = std::exchange(maker_for_reminder_, std::nullopt);
  if (!number || id.empty()) return;
  const auto reminder = std::find_if(settings_.reminders.begin(), settings_.reminders.end(),
                                     [&](const Reminder& r) { return r.number == *number; });
  if (reminder == settings_.reminders.end()) return;  // removed while the maker was open
  const auto index = static_cast<std::size_t>(reminder - settings_.reminders.begin());
  std::vector<std::wstring>& texts = reminder->texts;
  if (!texts.empty() && texts.size() < kMaxTextsPerReminder &&
      std::find(texts.begin(), texts.end(), id) == texts.end()) {
    texts.push_back(id);
    if (ReminderOverlay* overlay = screen_.At(index)) overlay->last_text = texts.size() - 1;
  }
  host_.ShowReminder(index);
}

}  // namespace luvek

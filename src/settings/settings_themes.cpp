// The theme list of the settings window, its preview and the overlay's picture.
#include <windows.h>

#include <exception>

#include "overlay/png_image_win.h"
#include "settings/luvek_settings.h"
#include "settings/settings_store.h"
#include "themes/builtin_theme.h"
#include "themes/theme_catalogue.h"
#include "themes/theme_folders.h"
#include "themes/theme_names.h"
#include "win/controls.h"
#include "win/files.h"
#include "win/text.h"

namespace luvek {
namespace {

const std::wstring& DefaultThemeId() {
  static const std::wstring id = win::ToWide(kDefaultThemeId);
  return id;
}

// Letter case is ignored as the list control's own exact-string search ignores it.
bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

void TLuvekSettingsUI::RefreshList(const std::wstring& path) {
  HWND list = Control(kThemeList);
  win::ClearComboBox(list);
  win::AddComboItem(list, DefaultThemeId());
  for (const std::wstring& id : FindThemeIds(path)) win::AddComboItem(list, id);
}

void TLuvekSettingsUI::SelectSavedTheme() {
  HWND list = Control(kThemeList);
  const int count = win::ComboItemCount(list);
  for (int index = 0; index < count; ++index) {
    if (SameTextIgnoringCase(win::ComboItemText(list, index), AppSettings.themeid)) {
      win::SetComboSelection(list, index);
      return;
    }
  }
  win::SetComboSelection(list, -1);
}

// A chosen file that does not decode leaves the built-in theme showing and the saved
// choice at "Default"; a chosen name with no file behind it changes no picture.
void TLuvekSettingsUI::ApplySelectedTheme() {
  if (!clsLuvek) return;  // the creation stopped before the overlay existed
  try {
    HWND list = Control(kThemeList);
    const int selected = win::ComboSelection(list);
    const std::wstring id = selected < 0 ? std::wstring() : win::ComboItemText(list, selected);
    if (id == DefaultThemeId()) {
      ShowBuiltInTheme();
      return;
    }
    const std::wstring path = ThemeFilePath(id);
    if (win::FileExists(path)) {
      const PngImage picture = LoadPngFromFile(path);
      PreviewTab.SetPicture(picture);
      clsLuvek->SetImage(picture);
    }
    AppSettings.themeid = id;
  } catch (const std::exception&) {
    ShowBuiltInTheme();
  }
}

void TLuvekSettingsUI::ShowBuiltInTheme() {
  LoadBuiltInTheme(clsLuvek->Image());
  PreviewTab.SetPicture(clsLuvek->Image());
  AppSettings.themeid = DefaultThemeId();
}

void TLuvekSettingsUI::ComboBox1Change() {
  if (!clsLuvek) return;
  ApplySelectedTheme();
  clsLuvek->LuvekLayer(OpacityPosition(), win::IsChecked(Control(kClickThrough)));
  ChangePosition(AppSettings.alignment);
}

// Rebuilt at every opening, so themes installed or removed meanwhile show up; the
// rebuild leaves no entry selected until the user picks one.
void TLuvekSettingsUI::ComboBox1DropDown() { RefreshList(ThemesDir()); }

}  // namespace luvek

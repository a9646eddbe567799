#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "image/png_image.h"
#include "settings/settings.h"
#include "ui/page_ids.h"
#include "ui/settings_events.h"
#include "win/colour_scheme.h"
#include "win/picture_box.h"
#include "win/tab_sheet.h"

namespace luvek {

// Control identifiers of the tab control that holds the pages and of the Settings page,
// also used by tests that drive the window from outside.
enum SettingsControl : int {
  kPages = kSettingsPageIds,
  kPreview,
  kThemeLabel,
  kThemeList,
  kOpacityLabel,
  kOpacityTracker,
  kClickThrough,
  kStartWithWindows,
  kShowSplash,
  kAlignCenterRight,
  kAlignBottomRight,
  kNewTheme,
  kEditTheme,
  kAlignWhereIPutIt,
  // The shown reminder's texts.
  kTextsLabel,
  kAddText,
  kRemoveText,
  kShuffleTexts,
  kLanguageLabel,
  kLanguageList,
  kSettingsPageIdsEnd,
};
static_assert(kSettingsPageIdsEnd <= kRemindersPageIds,
              "the Settings page's identifiers stay in their block");

// The settings window's Settings page: the theme list with "New..." and "Edit...", a
// preview of the theme, the placement buttons, the shown reminder's texts and their
// order, its opacity and click-through, start with Windows, the splash and the
// language. It shows what it is given and reports what the user changes.
class SettingsPage {
 public:
  explicit SettingsPage(SettingsEvents& events) : events_(events) {}

  void Create(HWND tab_control, const RECT& area, HFONT font);
  void Layout(HFONT font, UINT dpi);
  // Where the page's last row ends, in 96-DPI units.
  static int Bottom();
  HWND Handle() const { return sheet_.Handle(); }
  // Handles a command from one of the page's controls and reports what the user did;
  // false for a control of another page.
  bool OnCommand(int id, int code);

  // Shows the settings and `reminder`, the one selected, but not its theme (see
  // SelectTheme), without reporting a change.
  void Show(const Settings& settings, const Reminder& reminder);
  const std::vector<std::wstring>& Texts() const { return texts_; }
  int Opacity() const;
  bool ClickThrough() const;
  bool StartWithWindows() const;
  bool ShowSplash() const;

  // As SettingsWindow's, which see.
  void SetThemeIds(const std::vector<std::wstring>& ids);
  std::wstring SelectTheme(const std::wstring& id);
  std::wstring SelectedTheme() const;
  void SetPreview(const PngImage& picture, const std::wstring& name);
  void SetEditable(bool editable);
  // The entry SelectTheme would select in a list of "Default" and `ids`.
  static std::wstring ListedTheme(const std::vector<std::wstring>& ids, const std::wstring& id);

  void SetColourScheme(win::ColourScheme scheme) { preview_.SetColourScheme(scheme); }

 private:
  HWND Control(int id) const { return GetDlgItem(sheet_.Handle(), id); }
  void OnTextsCommand(int id);
  // The texts and what "Add text" and "Remove text" offer for the selected theme.
  void ShowTexts(const std::vector<std::wstring>& texts);
  void EnableTextButtons();

  SettingsEvents& events_;
  win::TabSheet sheet_;
  win::PictureBox preview_;
  // The shown reminder's texts, as their label shows them.
  std::vector<std::wstring> texts_;
};

}  // namespace luvek

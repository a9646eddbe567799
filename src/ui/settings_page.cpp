#include "ui/settings_page.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>

#include "settings/reminder_rules.h"
#include "settings/settings_rules.h"
#include "themes/theme_names.h"
#include "win/accessible.h"
#include "win/control_rows.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

// The page's rows from top to bottom, each row's controls from left to right: the tab
// order. The placement buttons and "New..." and "Edit..." stand at the right, beside the
// preview, which is no row's.
const win::LaidOutRows& Rows() {
  static const win::LaidOutRows rows = win::LayOutRows({
      {4,
       {{kAlignWhereIPutIt, WC_BUTTONW, IDS_WHERE_I_PUT_IT, 182, 0, 96, 23,
         BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED}}},
      {3,
       {{kAlignCenterRight, WC_BUTTONW, IDS_CENTER_RIGHT, 182, 0, 96, 23,
         BS_PUSHBUTTON | WS_TABSTOP}}},
      {3,
       {{kAlignBottomRight, WC_BUTTONW, IDS_BOTTOM_RIGHT, 182, 0, 96, 23,
         BS_PUSHBUTTON | WS_TABSTOP}}},
      {3,
       {{kNewTheme, WC_BUTTONW, IDS_NEW_THEME, 182, 0, 46, 23, BS_PUSHBUTTON | WS_TABSTOP},
        {kEditTheme, WC_BUTTONW, IDS_EDIT_THEME, 232, 0, 46, 23,
         BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED}}},
      {5,
       {{kThemeLabel, WC_STATICW, IDS_TEXT_THEME_LABEL, 9, 4, 61, 13, SS_LEFT},
        {kThemeList, WC_COMBOBOXW, 0, 96, 0, 182, 200,
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP}}},
      {6, {{kTextsLabel, WC_STATICW, 0, 9, 0, 269, 13, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS}}},
      {3,
       {{kAddText, WC_BUTTONW, IDS_ADD_TEXT, 9, 0, 72, 23, BS_PUSHBUTTON | WS_TABSTOP},
        {kRemoveText, WC_BUTTONW, IDS_REMOVE_TEXT, 85, 0, 92, 23, BS_PUSHBUTTON | WS_TABSTOP},
        {kShuffleTexts, WC_BUTTONW, IDS_SHUFFLE_TEXTS, 183, 1, 95, 22,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {4,
       {{kOpacityLabel, WC_STATICW, IDS_OPACITY_LABEL, 9, 6, 41, 13, SS_LEFT},
        {kOpacityTracker, TRACKBAR_CLASSW, 0, 70, 0, 205, 30,
         TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM | TBS_TOOLTIPS | WS_TABSTOP}}},
      {0,
       {{kClickThrough, WC_BUTTONW, IDS_CLICK_THROUGH_TEXT, 9, 0, 150, 20,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {1,
       {{kStartWithWindows, WC_BUTTONW, IDS_START_WITH_WINDOWS, 9, 0, 150, 22,
         BS_AUTOCHECKBOX | WS_TABSTOP},
        {kShowSplash, WC_BUTTONW, IDS_SHOW_SPLASH, 165, 0, 113, 22, BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {6,
       {{kLanguageLabel, WC_STATICW, IDS_LANGUAGE_LABEL, 9, 4, 70, 13, SS_LEFT},
        {kLanguageList, WC_COMBOBOXW, 0, 96, 0, 182, 200,
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP}}},
  });
  return rows;
}

// The language list's entries, in the order of LanguageChoice.
constexpr UINT kLanguageEntries[] = {IDS_LANGUAGE_SYSTEM, IDS_LANGUAGE_ENGLISH, IDS_LANGUAGE_GERMAN,
                                     IDS_LANGUAGE_FRENCH, IDS_LANGUAGE_SPANISH};
// The preview sits at the page's top left, beside the placement buttons.
constexpr int kPreviewWidth = 176;
constexpr int kPreviewHeight = 105;

// Letter case is ignored as the list control's own exact-string search ignores it.
bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool Listed(const std::vector<std::wstring>& texts, const std::wstring& theme) {
  return std::any_of(texts.begin(), texts.end(), [&theme](const std::wstring& text) {
    return SameTextIgnoringCase(text, theme);
  });
}

}  // namespace

int SettingsPage::Bottom() { return Rows().bottom; }

void SettingsPage::Create(HWND tab_control, const RECT& area, HFONT font) {
  sheet_.Create(tab_control, area);
  for (const auto& row : Rows().controls) win::CreateControl(sheet_.Handle(), row, font);
  preview_.Create(sheet_.Handle(), 0, 0, kPreviewWidth, kPreviewHeight,
                  win::PictureBox::Mode::kFitCentred);
  SetWindowLongPtrW(preview_.Handle(), GWLP_ID, kPreview);

  HWND tracker = Control(kOpacityTracker);
  SendMessageW(tracker, TBM_SETRANGEMIN, FALSE, kMinOpacity);
  SendMessageW(tracker, TBM_SETRANGEMAX, FALSE, kMaxOpacity);
  SendMessageW(tracker, TBM_SETTICFREQ, 1, 0);
  SendMessageW(tracker, TBM_SETLINESIZE, 0, 1);
  SendMessageW(tracker, TBM_SETPAGESIZE, 0, 2);
  SendMessageW(tracker, TBM_SETTIPSIDE, TBTS_BOTTOM, 0);
  SendMessageW(tracker, TBM_SETPOS, TRUE, kMaxOpacity);

  win::AddComboItem(Control(kThemeList), win::ToWide(kDefaultThemeId));
  for (UINT entry : kLanguageEntries) win::AddComboItem(Control(kLanguageList), win::Text(entry));
  for (int id : {kClickThrough, kStartWithWindows, kShowSplash}) win::SetChecked(Control(id), true);
  ShowTexts({});
}

void SettingsPage::Layout(HFONT font, UINT dpi) {
  for (const auto& row : Rows().controls) win::PlaceControl(Control(row.id), row, font, dpi);
  SetWindowPos(preview_.Handle(), nullptr, 0, 0, win::Scaled(kPreviewWidth, dpi),
               win::Scaled(kPreviewHeight, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
  win::WidenToEntries(Control(kLanguageList), dpi);
}

// Neither a list's selection, a track bar's nor a check box's value set by message is
// reported back as the user's change, so showing never echoes an event.
void SettingsPage::Show(const Settings& settings, const Reminder& reminder) {
  ShowTexts(reminder.texts);
  win::SetChecked(Control(kShuffleTexts), reminder.order == TextOrder::kShuffled);
  SendMessageW(Control(kOpacityTracker), TBM_SETPOS, TRUE, reminder.opacity);
  win::SetChecked(Control(kClickThrough), reminder.click_through);
  win::SetChecked(Control(kStartWithWindows), settings.start_with_windows);
  win::SetChecked(Control(kShowSplash), settings.show_splash);
  win::SetComboSelection(Control(kLanguageList), static_cast<int>(settings.language));
  // "Where I Put It" is offered once the user has dragged the overlay somewhere.
  EnableWindow(Control(kAlignWhereIPutIt), reminder.place.has_value());
}

int SettingsPage::Opacity() const {
  return static_cast<int>(SendMessageW(Control(kOpacityTracker), TBM_GETPOS, 0, 0));
}

bool SettingsPage::ClickThrough() const { return win::IsChecked(Control(kClickThrough)); }
bool SettingsPage::StartWithWindows() const { return win::IsChecked(Control(kStartWithWindows)); }
bool SettingsPage::ShowSplash() const { return win::IsChecked(Control(kShowSplash)); }

void SettingsPage::SetEditable(bool editable) { EnableWindow(Control(kEditTheme), editable); }

void SettingsPage::SetThemeIds(const std::vector<std::wstring>& ids) {
  HWND list = Control(kThemeList);
  win::ClearComboBox(list);
  win::AddComboItem(list, win::ToWide(kDefaultThemeId));
  for (const std::wstring& id : ids) win::AddComboItem(list, id);
  EnableTextButtons();
}

std::wstring SettingsPage::ListedTheme(const std::vector<std::wstring>& ids,
                                       const std::wstring& id) {
  const std::wstring default_id = win::ToWide(kDefaultThemeId);
  const auto listed = std::find_if(ids.begin(), ids.end(), [&id](const std::wstring& entry) {
    return SameTextIgnoringCase(entry, id);
  });
  return SameTextIgnoringCase(default_id, id) ? default_id
         : listed != ids.end()                ? *listed
                                              : std::wstring();
}

std::wstring SettingsPage::SelectTheme(const std::wstring& id) {
  HWND list = Control(kThemeList);
  const int count = win::ComboItemCount(list);
  for (int index = 0; index < count; ++index) {
    std::wstring entry = win::ComboItemText(list, index);
    if (SameTextIgnoringCase(entry, id)) {
      win::SetComboSelection(list, index);
      EnableTextButtons();
      return entry;
    }
  }
  win::SetComboSelection(list, -1);
  EnableTextButtons();
  return {};
}

std::wstring SettingsPage::SelectedTheme() const {
  HWND list = Control(kThemeList);
  const int selected = win::ComboSelection(list);
  return selected < 0 ? std::wstring() : win::ComboItemText(list, selected);
}

void SettingsPage::SetPreview(const PngImage& picture, const std::wstring& name) {
  preview_.SetPicture(picture);
  win::SetAccessibleName(preview_.Handle(), name, ROLE_SYSTEM_GRAPHIC);
}

bool SettingsPage::OnCommand(int id, int code) {
  switch (id) {
    case kClickThrough:
      if (code == BN_CLICKED) events_.OnClickThroughChanged(ClickThrough());
      return true;
    case kStartWithWindows:
      if (code == BN_CLICKED) events_.OnStartWithWindowsChanged(StartWithWindows());
      return true;
    case kShowSplash:
      if (code == BN_CLICKED) events_.OnShowSplashChanged(ShowSplash());
      return true;
    case kLanguageList:
      if (code == CBN_SELCHANGE) {
        events_.OnLanguageChosen(
            static_cast<LanguageChoice>(win::ComboSelection(Control(kLanguageList))));
      }
      return true;
    case kAlignBottomRight:
      events_.OnPlacementChosen(Alignment::kBottomRight);
      return true;
    case kAlignCenterRight:
      events_.OnPlacementChosen(Alignment::kCentreRight);
      return true;
    case kAlignWhereIPutIt:
      events_.OnPlacementChosen(Alignment::kWhereIPutIt);
      return true;
    case kThemeList:
      if (code == CBN_SELCHANGE) {
        EnableTextButtons();
        events_.OnThemeChosen(SelectedTheme());
      }
      if (code == CBN_DROPDOWN) events_.OnThemeListOpening();
      return true;
    case kAddText:
    case kRemoveText:
      if (code == BN_CLICKED) OnTextsCommand(id);
      return true;
    case kShuffleTexts:
      if (code == BN_CLICKED) {
        events_.OnTextOrderChanged(win::IsChecked(Control(kShuffleTexts)) ? TextOrder::kShuffled
                                                                          : TextOrder::kInOrder);
      }
      return true;
    case kNewTheme:
      events_.OnNewThemeRequested();
      return true;
    case kEditTheme:
      events_.OnEditThemeRequested(SelectedTheme());
      return true;
  }
  return false;
}

// The label and the buttons follow at once, as the check boxes do, so that a second
// click builds on the first even before the listener shows the settings again.
void SettingsPage::OnTextsCommand(int id) {
  const std::wstring theme = SelectedTheme();
  std::vector<std::wstring> texts = texts_;
  if (id == kAddText) {
    if (theme.empty() || Listed(texts, theme) || texts.size() >= kMaxTextsPerReminder) return;
    texts.push_back(theme);
  } else {
    std::erase_if(texts,
                  [&theme](const std::wstring& text) { return SameTextIgnoringCase(text, theme); });
  }
  if (texts == texts_) return;
  ShowTexts(texts);
  events_.OnTextsChanged(texts);
}

void SettingsPage::ShowTexts(const std::vector<std::wstring>& texts) {
  texts_ = texts;
  std::wstring list;
  for (std::size_t i = 0; i < texts.size(); ++i) list += (i ? L", " : L"") + texts[i];
  if (texts.empty()) list = win::Text(IDS_TEXTS_ONLY_CHOSEN);
  SetWindowTextW(Control(kTextsLabel), win::Text(IDS_TEXTS_LABEL, {list}).c_str());
  EnableTextButtons();
}

// "Add text" offers the selected theme when it is not among the texts yet and there
// is room; "Remove text" when it is.
void SettingsPage::EnableTextButtons() {
  const std::wstring theme = SelectedTheme();
  const bool listed = Listed(texts_, theme);
  EnableWindow(Control(kAddText),
               !theme.empty() && !listed && texts_.size() < kMaxTextsPerReminder);
  EnableWindow(Control(kRemoveText), listed);
}

}  // namespace luvek

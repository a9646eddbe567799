#include "ui/behaviour_page.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <optional>
#include <string>

#include "base/ui_text.h"
#include "win/accessible.h"
#include "win/control_rows.h"
#include "win/controls.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

// The page's rows from top to bottom, each row's controls from left to right: the tab
// order.
const win::LaidOutRows& Rows() {
  static const win::LaidOutRows rows = win::LayOutRows({
      {10,
       {{kFadeUnderCursor, WC_BUTTONW, IDS_FADE_UNDER_CURSOR, 9, 0, 268, 22,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {4,
       {{kOutOfTheWay, WC_BUTTONW, IDS_OUT_OF_THE_WAY, 9, 0, 268, 22,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {4,
       {{kHideFromCapture, WC_BUTTONW, IDS_HIDE_FROM_CAPTURE, 9, 0, 268, 22,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
      {0,
       {{kHideFromCaptureUnavailable, WC_STATICW, IDS_CAPTURE_UNAVAILABLE, 27, 0, 250, 14,
         SS_LEFT}}},
      {12,
       {{kSoundEnabled, WC_BUTTONW, IDS_SOUND, 9, 1, 60, 20,
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP},
        {kSoundChoice, WC_COMBOBOXW, 0, 80, 0, 198, 200,
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP}}},
      {7,
       {{kScreenReaders, WC_BUTTONW, IDS_SCREEN_READERS, 9, 0, 268, 22,
         BS_AUTOCHECKBOX | WS_TABSTOP}}},
  });
  return rows;
}

// The file's name without its folders, as the list shows it.
std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

int BehaviourPage::Bottom() { return Rows().bottom; }

void BehaviourPage::Create(HWND tab_control, const RECT& area, HFONT font) {
  sheet_.Create(tab_control, area);
  for (const auto& row : Rows().controls) win::CreateControl(sheet_.Handle(), row, font);
  ShowWindow(Control(kHideFromCaptureUnavailable), SW_HIDE);
  // A list with no label just before it is named as a label would name it.
  win::SetAccessibleName(Control(kSoundChoice),
                         win::ToWide(WithoutAccessKeyMark(win::ToU16(win::Text(IDS_SOUND)))));
  SetChoices(BehaviourChoices{});
}

void BehaviourPage::Layout(HFONT font, UINT dpi) {
  for (const auto& row : Rows().controls) win::PlaceControl(Control(row.id), row, font, dpi);
  win::WidenToEntries(Control(kSoundChoice), dpi);
}

BehaviourChange BehaviourPage::OnCommand(int id, int code) {
  if (filling_) return BehaviourChange::kNone;
  switch (id) {
    case kFadeUnderCursor:
    case kOutOfTheWay:
    case kHideFromCapture:
    case kSoundEnabled:
    case kScreenReaders:
      return code == BN_CLICKED ? BehaviourChange::kChoices : BehaviourChange::kNone;
    case kSoundChoice: {
      if (code != CBN_SELCHANGE) return BehaviourChange::kNone;
      const int chosen = win::ComboSelection(Control(kSoundChoice));
      if (chosen == win::ComboItemCount(Control(kSoundChoice)) - 1) {
        ShowSound(shown_);  // the list shows the sound in use until a file is chosen
        return BehaviourChange::kSoundFileWanted;
      }
      return chosen == 0 && !shown_.sound_file.empty() ? BehaviourChange::kChoices
                                                       : BehaviourChange::kNone;
    }
  }
  return BehaviourChange::kNone;
}

// The choices this page has no control for stay as they were shown.
BehaviourChoices BehaviourPage::Choices() const {
  BehaviourChoices choices = shown_;
  choices.fade_under_cursor = win::IsChecked(Control(kFadeUnderCursor));
  choices.out_of_the_way = win::IsChecked(Control(kOutOfTheWay));
  choices.hidden_from_capture = win::IsChecked(Control(kHideFromCapture));
  choices.sound_enabled = win::IsChecked(Control(kSoundEnabled));
  choices.read_by_screen_readers = win::IsChecked(Control(kScreenReaders));
  if (win::ComboSelection(Control(kSoundChoice)) == 0) choices.sound_file.clear();
  return choices;
}

void BehaviourPage::SetChoices(const BehaviourChoices& choices) {
  filling_ = true;
  shown_ = choices;
  win::SetChecked(Control(kFadeUnderCursor), choices.fade_under_cursor);
  win::SetChecked(Control(kOutOfTheWay), choices.out_of_the_way);
  if (IsWindowEnabled(Control(kHideFromCapture))) {
    win::SetChecked(Control(kHideFromCapture), choices.hidden_from_capture);
  }
  win::SetChecked(Control(kSoundEnabled), choices.sound_enabled);
  win::SetChecked(Control(kScreenReaders), choices.read_by_screen_readers);
  ShowSound(choices);
  filling_ = false;
}

void BehaviourPage::ShowSound(const BehaviourChoices& choices) {
  HWND list = Control(kSoundChoice);
  win::ClearComboBox(list);
  win::AddComboItem(list, win::Text(IDS_SYSTEM_SOUND));
  if (!choices.sound_file.empty()) win::AddComboItem(list, FileNameOf(choices.sound_file));
  win::AddComboItem(list, win::Text(IDS_CHOOSE_SOUND_FILE));
  win::SetComboSelection(list, choices.sound_file.empty() ? 0 : 1);
}

void BehaviourPage::SetCaptureHidingAvailable(bool available) {
  HWND box = Control(kHideFromCapture);
  if (!available) win::SetChecked(box, false);
  EnableWindow(box, available);
  ShowWindow(Control(kHideFromCaptureUnavailable), available ? SW_HIDE : SW_SHOW);
}

std::optional<std::wstring> BehaviourPage::ChooseSoundFile() const {
  wchar_t path[MAX_PATH] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = GetAncestor(sheet_.Handle(), GA_ROOT);
  // The string table keeps the filter's parts apart with "|": the dialog wants NULs.
  std::wstring filter = win::Text(IDS_SOUND_FILE_FILTER);
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  const std::wstring title = win::Text(IDS_CHOOSE_SOUND_TITLE);
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return std::wstring(path);
}

}  // namespace luvek

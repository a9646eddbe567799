#include "ui/keys_page.h"

#include <commctrl.h>

#include <vector>

#include "win/control_rows.h"
#include "win/controls.h"
#include "win/texts.h"

namespace luvek {
namespace {

constexpr UINT kCommandLabels[kHotkeyCommands] = {IDS_KEY_SHOW_NOW_LABEL, IDS_KEY_PAUSE_LABEL,
                                                  IDS_KEY_CLICK_THROUGH_LABEL, IDS_KEY_DONE_LABEL,
                                                  IDS_KEY_SNOOZE_LABEL};
// Buttons of one name (or nearly: a language may run out of letters), each with its own
// access key.
constexpr UINT kClearButtons[kHotkeyCommands] = {IDS_KEY_CLEAR_SHOW_NOW, IDS_KEY_CLEAR_PAUSE,
                                                 IDS_KEY_CLEAR_CLICK_THROUGH, IDS_KEY_CLEAR_DONE,
                                                 IDS_KEY_CLEAR_SNOOZE};

// The page's rows from top to bottom, each row's controls from left to right: the tab
// order, each label before its field. Below each field a note has room for two lines:
// a long key's name in German or French with a command's name does not go in one.
const win::LaidOutRows& Rows() {
  static const win::LaidOutRows rows = [] {
    std::vector<win::ControlRow> rows{
        {10, {{kKeysIntro, WC_STATICW, IDS_KEYS_INTRO, 9, 0, 269, 14, SS_LEFT}}}};
    for (int i = 0; i < kHotkeyCommands; ++i) {
      const int gap = i == 0 ? 8 : 4;  // more below the intro than below a note
      rows.push_back(
          {gap, {{kHotkeyLabelFirst + i, WC_STATICW, kCommandLabels[i], 9, 0, 269, 14, SS_LEFT}}});
      rows.push_back(
          {1,
           {{kHotkeyFieldFirst + i, HOTKEY_CLASSW, 0, 9, 1, 190, 21, WS_BORDER | WS_TABSTOP},
            {kHotkeyClearFirst + i, WC_BUTTONW, kClearButtons[i], 205, 0, 73, 23,
             BS_PUSHBUTTON | WS_TABSTOP}}});
      rows.push_back({2,
                      {{kHotkeyNoteFirst + i, WC_STATICW, 0, 9, 0, 269, 30,
                        SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL}}});
    }
    return win::LayOutRows(rows);
  }();
  return rows;
}

// The field's modifier flags (HOTKEYF_*) and the model's.
constexpr struct {
  BYTE field;
  std::uint8_t model;
} kModifiers[] = {
    {HOTKEYF_CONTROL, kHotkeyCtrl}, {HOTKEYF_ALT, kHotkeyAlt}, {HOTKEYF_SHIFT, kHotkeyShift}};

WPARAM FieldValue(Hotkey hotkey) {
  BYTE flags = 0;
  for (const auto& m : kModifiers) {
    if (hotkey.modifiers & m.model) flags |= m.field;
  }
  return MAKEWORD(hotkey.key, flags);
}

}  // namespace

int KeysPage::Bottom() { return Rows().bottom; }

void KeysPage::Create(HWND tab_control, const RECT& area, HFONT font) {
  sheet_.Create(tab_control, area);
  for (const auto& row : Rows().controls) win::CreateControl(sheet_.Handle(), row, font);
  for (int i = 0; i < kHotkeyCommands; ++i) {
    // A key alone, or with Shift alone, would take that key from every program: it
    // gets Ctrl+Shift. Not Ctrl+Alt, which is AltGr, with which many keyboards type @, {
    // or the euro sign. Windows adds these modifiers to the ones held, Wine puts them in
    // their place; with Shift among them the two agree.
    SendMessageW(Control(kHotkeyFieldFirst + i), HKM_SETRULES, HKCOMB_NONE | HKCOMB_S,
                 MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_SHIFT, 0));
  }
  SetHotkeys(Hotkeys{});
}

void KeysPage::Layout(HFONT font, UINT dpi) {
  for (const auto& row : Rows().controls) win::PlaceControl(Control(row.id), row, font, dpi);
}

std::optional<HotkeyCommand> KeysPage::OnCommand(int id, int code) {
  if (filling_) return std::nullopt;
  if (id >= kHotkeyClearFirst && id < kHotkeyClearFirst + kHotkeyCommands && code == BN_CLICKED) {
    filling_ = true;
    SendMessageW(Control(id - kHotkeyClearFirst + kHotkeyFieldFirst), HKM_SETHOTKEY, 0, 0);
    filling_ = false;
    return static_cast<HotkeyCommand>(id - kHotkeyClearFirst);
  }
  if (id < kHotkeyFieldFirst || id >= kHotkeyFieldFirst + kHotkeyCommands || code != EN_CHANGE) {
    return std::nullopt;
  }
  const auto command = static_cast<HotkeyCommand>(id - kHotkeyFieldFirst);
  const Hotkey typed = Chosen(command);
  const bool modifiers_only =
      typed.Empty() && LOWORD(SendMessageW(Control(id), HKM_GETHOTKEY, 0, 0)) != 0;
  if (modifiers_only || typed == shown_[command]) return std::nullopt;
  return command;
}

Hotkey KeysPage::Chosen(HotkeyCommand command) const {
  const WORD value = LOWORD(SendMessageW(Control(HotkeyFieldId(command)), HKM_GETHOTKEY, 0, 0));
  Hotkey hotkey;
  if (!IsHotkeyKey(LOBYTE(value))) return hotkey;
  hotkey.key = LOBYTE(value);
  for (const auto& m : kModifiers) {
    if (HIBYTE(value) & m.field) hotkey.modifiers |= m.model;
  }
  // The Windows key, which the field cannot show, stays with a key the user kept.
  const Hotkey shown = shown_[command];
  if (shown.key == hotkey.key && (shown.modifiers & ~kHotkeyWin) == hotkey.modifiers) return shown;
  return hotkey;
}

void KeysPage::SetHotkeys(const Hotkeys& hotkeys) {
  filling_ = true;
  shown_ = hotkeys;
  for (int i = 0; i < kHotkeyCommands; ++i) {
    SendMessageW(Control(kHotkeyFieldFirst + i), HKM_SETHOTKEY, FieldValue(hotkeys.keys[i]), 0);
  }
  filling_ = false;
}

void KeysPage::SetNote(HotkeyCommand command, const std::wstring& note) {
  SetWindowTextW(Control(HotkeyNoteId(command)), note.c_str());
}

}  // namespace luvek

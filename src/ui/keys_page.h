#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "settings/hotkeys.h"
#include "ui/page_ids.h"
#include "win/tab_sheet.h"

namespace luvek {

// Control identifiers of the Keys page, also used by tests; each of the rows, by
// HotkeyCommand, has a label, a hotkey field, a "Clear" button and a note below.
enum KeysControl : int {
  kKeysIntro = kKeysPageIds,
  kHotkeyLabelFirst,
  kHotkeyFieldFirst = kHotkeyLabelFirst + kHotkeyCommands,
  kHotkeyClearFirst = kHotkeyFieldFirst + kHotkeyCommands,
  kHotkeyNoteFirst = kHotkeyClearFirst + kHotkeyCommands,
  kKeysPageIdsEnd = kHotkeyNoteFirst + kHotkeyCommands,
};
static_assert(kKeysPageIdsEnd <= kAboutPageIds, "the Keys page's identifiers stay in their block");

inline int HotkeyFieldId(HotkeyCommand command) {
  return kHotkeyFieldFirst + static_cast<int>(command);
}
inline int HotkeyClearId(HotkeyCommand command) {
  return kHotkeyClearFirst + static_cast<int>(command);
}
inline int HotkeyNoteId(HotkeyCommand command) {
  return kHotkeyNoteFirst + static_cast<int>(command);
}

// The settings window's Keys page: a key for "Show reminders now", one for "Pause /
// resume", one for "Click-through on/off" and one each for "Done" and "Snooze" (the
// reminders on the screen), each typed into a hotkey field (a key pressed alone or with
// Shift alone takes Ctrl+Shift) or cleared, with a note below it that says why a key
// does not work or may be a bad choice. It shows the keys it is given and tells which
// one the user changed.
class KeysPage {
 public:
  void Create(HWND tab_control, const RECT& area, HFONT font);
  void Layout(HFONT font, UINT dpi);
  // Where the page's last row ends, in 96-DPI units.
  static int Bottom();
  HWND Handle() const { return sheet_.Handle(); }
  // The command whose key the user changed; none for a key still being typed (its
  // modifiers held, no key yet) or another page's control.
  std::optional<HotkeyCommand> OnCommand(int id, int code);
  // The key a field shows now.
  Hotkey Chosen(HotkeyCommand command) const;
  // Shows the keys without reporting a change. A key with the Windows key, which the
  // field cannot show, shows without it but is kept until the user changes it.
  void SetHotkeys(const Hotkeys& hotkeys);
  void SetNote(HotkeyCommand command, const std::wstring& note);

 private:
  HWND Control(int id) const { return GetDlgItem(sheet_.Handle(), id); }

  win::TabSheet sheet_;
  Hotkeys shown_;
  bool filling_ = false;
};

}  // namespace luvek

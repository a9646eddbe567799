#pragma once

#include <windows.h>

#include <string>

namespace luvek::win {

// A key combination registered with the system for one window: whichever program has
// the keyboard, pressing it sends the window WM_HOTKEY with the registration's
// identifier. Released when it goes or registers another combination.
class GlobalHotkey {
 public:
  GlobalHotkey(HWND window, int id) : window_(window), id_(id) {}
  GlobalHotkey(const GlobalHotkey&) = delete;
  GlobalHotkey& operator=(const GlobalHotkey&) = delete;
  ~GlobalHotkey() { Release(); }

  // Registers `key` (a virtual-key code) with `modifiers` (MOD_CONTROL, MOD_ALT,
  // MOD_SHIFT, MOD_WIN), held down without repeating; false, holding nothing, when the
  // system refuses it because another program holds it.
  bool Register(UINT modifiers, UINT key);
  void Release();
  bool Registered() const { return registered_; }

 private:
  HWND window_;
  int id_;
  bool registered_ = false;
};

// A key combination as the user reads it: "Ctrl+Alt+R", "Shift+F9", the key by the
// keyboard's own name for it.
std::wstring KeyCombinationName(UINT modifiers, UINT key);

// The character `key` types with AltGr (and Shift when `shift`) on the first of the
// user's keyboard layouts that types one, "" when none does. Windows takes Ctrl+Alt for
// AltGr, so a hotkey of Ctrl+Alt and that key would take the character from every
// program. A dead key counts: its accent is what it types.
std::wstring CharacterTypedWithAltGr(UINT key, bool shift);

}  // namespace luvek::win

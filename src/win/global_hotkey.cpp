#include "win/global_hotkey.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "win/texts.h"

namespace luvek::win {
namespace {

// Keys whose scan code names another key unless it is marked as extended: the arrows
// and the block above them share theirs with the number pad.
bool IsExtendedKey(UINT key) {
  switch (key) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_SNAPSHOT:
    case VK_APPS:
      return true;
  }
  return false;
}

std::wstring KeyName(UINT key) {
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  wchar_t name[64] = {};
  const LONG code = static_cast<LONG>((scan << 16) | (IsExtendedKey(key) ? 1u << 24 : 0u));
  if (scan != 0 && GetKeyNameTextW(code, name, 64) > 0) return name;
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
    return std::wstring(1, static_cast<wchar_t>(key));
  if (key >= VK_F1 && key <= VK_F24) return L"F" + std::to_wstring(key - VK_F1 + 1);
  return L"Key " + std::to_wstring(key);
}

// Asks ToUnicodeEx not to change the keyboard's state (Windows 10 1607 and later).
constexpr UINT kKeepKeyboardState = 0x4;

std::wstring CharacterTypedOn(HKL layout, UINT key, bool shift) {
  BYTE state[256] = {};
  // AltGr reaches a layout as the left Ctrl and the right Alt.
  for (int held : {VK_CONTROL, VK_LCONTROL, VK_MENU, VK_RMENU}) state[held] = 0x80;
  if (shift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
  const UINT scan = MapVirtualKeyExW(key, MAPVK_VK_TO_VSC, layout);
  wchar_t typed[8] = {};
  const int written = ToUnicodeEx(key, scan, state, typed, 8, kKeepKeyboardState, layout);
  if (written < 0) {
    // An older Windows ignores the flag and keeps the dead key waiting for the next key
    // the user types; a second press types it out, as a dead key pressed twice does.
    wchar_t spilled[8] = {};
    ToUnicodeEx(key, scan, state, spilled, 8, kKeepKeyboardState, layout);
  }
  // Where Ctrl+Alt is no AltGr, a layout may give Ctrl's control character: no text.
  if (written == 0 || typed[0] < 0x20 || typed[0] == 0x7F) return L"";
  return std::wstring(typed, written < 0 ? 1 : std::min(written, 8));
}

}  // namespace

std::wstring CharacterTypedWithAltGr(UINT key, bool shift) {
  const int count = GetKeyboardLayoutList(0, nullptr);
  std::vector<HKL> layouts(count > 0 ? count : 0);
  const int listed = layouts.empty() ? 0 : GetKeyboardLayoutList(count, layouts.data());
  for (int i = 0; i < listed; ++i) {
    std::wstring typed = CharacterTypedOn(layouts[i], key, shift);
    if (!typed.empty()) return typed;
  }
  return L"";
}

bool GlobalHotkey::Register(UINT modifiers, UINT key) {
  Release();
  registered_ = RegisterHotKey(window_, id_, modifiers | MOD_NOREPEAT, key) != FALSE;
  return registered_;
}

void GlobalHotkey::Release() {
  if (registered_) UnregisterHotKey(window_, id_);
  registered_ = false;
}

std::wstring KeyCombinationName(UINT modifiers, UINT key) {
  std::wstring name;
  if (modifiers & MOD_CONTROL) name += Text(IDS_KEY_CTRL);
  if (modifiers & MOD_ALT) name += Text(IDS_KEY_ALT);
  if (modifiers & MOD_SHIFT) name += Text(IDS_KEY_SHIFT);
  if (modifiers & MOD_WIN) name += Text(IDS_KEY_WIN);
  return name + KeyName(key);
}

}  // namespace luvek::win

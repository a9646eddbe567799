#include "win/global_hotkey.h"

#include <cwchar>

#include "win/texts.h"

namespace luvek::win {
namespace {

// Keys whose scan code names another key unless it is marked as extended: the arrows
// and the block above them share theirs with the number pad.
bool IsExtendedKey(UINT key) {
  switch (key) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DIVIDE: case VK_NUMLOCK:
    case VK_SNAPSHOT: case VK_APPS:
      return true;
  }
  return false;
}

std::wstring KeyName(UINT key) {
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  wchar_t name[64] = {};
  const LONG code = static_cast<LONG>((scan << 16) | (IsExtendedKey(key) ? 1u << 24 : 0u));
  if (scan != 0 && GetKeyNameTextW(code, name, 64) > 0) return name;
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::wstring(1, static_cast<wchar_t>(key));
  if (key >= VK_F1 && key <= VK_F24) return L"F" + std::to_wstring(key - VK_F1 + 1);
  return L"Key " + std::to_wstring(key);
}

}  // namespace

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

#include "settings/hotkeys.h"

#include <string_view>

#include "base/plain_decimal.h"

namespace luvek {
namespace {

struct ModifierName {
  std::uint8_t bit;
  std::u16string_view name;
};
constexpr ModifierName kModifierNames[] = {{kHotkeyCtrl, u"ctrl+"},
                                           {kHotkeyAlt, u"alt+"},
                                           {kHotkeyShift, u"shift+"},
                                           {kHotkeyWin, u"win+"}};

// Shift, Ctrl and Alt, each with its left and right key, and the two Windows keys.
constexpr int kModifierKeys[] = {0x10, 0x11, 0x12, 0x5B, 0x5C, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};

}  // namespace

bool IsHotkeyKey(int key) {
  if (key < 1 || key > 254) return false;
  for (int modifier : kModifierKeys) {
    if (key == modifier) return false;
  }
  return true;
}

bool PressedAsAltGr(Hotkey hotkey) {
  constexpr std::uint8_t kAltGr = kHotkeyCtrl | kHotkeyAlt;
  return !hotkey.Empty() && (hotkey.modifiers & kAltGr) == kAltGr &&
         !(hotkey.modifiers & kHotkeyWin);
}

std::optional<HotkeyCommand> OtherCommandWith(const Hotkeys& hotkeys, HotkeyCommand command,
                                              Hotkey hotkey) {
  if (hotkey.Empty()) return std::nullopt;
  for (int i = 0; i < kHotkeyCommands; ++i) {
    const auto other = static_cast<HotkeyCommand>(i);
    if (other != command && hotkeys[other] == hotkey) return other;
  }
  return std::nullopt;
}

std::u16string HotkeyToText(Hotkey hotkey) {
  if (hotkey.Empty() || !IsHotkeyKey(hotkey.key)) return u"";
  std::u16string text;
  for (const ModifierName& modifier : kModifierNames) {
    if (hotkey.modifiers & modifier.bit) text += modifier.name;
  }
  return text + PlainDecimalText(hotkey.key);
}

std::optional<Hotkey> HotkeyFromText(const std::u16string& text) {
  std::u16string_view rest(text);
  if (rest.empty()) return Hotkey{};
  Hotkey hotkey;
  for (const ModifierName& modifier : kModifierNames) {
    if (!rest.starts_with(modifier.name)) continue;
    hotkey.modifiers |= modifier.bit;
    rest.remove_prefix(modifier.name.size());
  }
  const std::optional<std::int64_t> key = PlainDecimalWithin(rest, 1, 254);
  if (!key || !IsHotkeyKey(static_cast<int>(*key))) return std::nullopt;
  hotkey.key = static_cast<std::uint8_t>(*key);
  return hotkey;
}

}  // namespace luvek

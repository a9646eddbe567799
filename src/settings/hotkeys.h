#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace luvek {

// What a key pressed anywhere does.
// Done and Snooze answer every reminder on the screen at the moment.
enum class HotkeyCommand { kShowNow, kPauseOrResume, kClickThrough, kDone, kSnooze };
inline constexpr int kHotkeyCommands = 5;

// The modifier keys of a hotkey, as bits of Hotkey::modifiers.
inline constexpr std::uint8_t kHotkeyCtrl = 1;
inline constexpr std::uint8_t kHotkeyAlt = 2;
inline constexpr std::uint8_t kHotkeyShift = 4;
inline constexpr std::uint8_t kHotkeyWin = 8;

// One key with its modifiers, as Windows names keys (a virtual-key code, 1..254); key 0
// is no hotkey.
struct Hotkey {
  std::uint8_t key = 0;
  std::uint8_t modifiers = 0;
  bool Empty() const { return key == 0; }
  bool operator==(const Hotkey&) const = default;
};

// The user's hotkeys, by HotkeyCommand; none by default.
struct Hotkeys {
  std::array<Hotkey, kHotkeyCommands> keys{};
  Hotkey& operator[](HotkeyCommand command) { return keys[static_cast<int>(command)]; }
  const Hotkey& operator[](HotkeyCommand command) const { return keys[static_cast<int>(command)]; }
  bool operator==(const Hotkeys&) const = default;
};

// Whether `key` may stand as a hotkey's key: a virtual-key code other than a modifier
// key of its own (Shift, Ctrl, Alt, the Windows keys), which only ever accompanies one.
bool IsHotkeyKey(int key);

// Whether `hotkey` is pressed as AltGr is: Windows takes Ctrl+Alt for AltGr, so on a
// keyboard that has one such a combination may be how the user types a character. With
// the Windows key held too it is not: no layout types anything with it.
bool PressedAsAltGr(Hotkey hotkey);

// The command other than `command` that already has `hotkey`; none when `hotkey` is
// empty or no other has it.
std::optional<HotkeyCommand> OtherCommandWith(const Hotkeys& hotkeys, HotkeyCommand command,
                                              Hotkey hotkey);

// The stored form: "" for none, else the modifiers that are held, in the order "ctrl",
// "alt", "shift", "win", each followed by "+", then the key as plain decimal: "ctrl+alt+82"
// is Ctrl+Alt+R. Anything else gives no value (the caller keeps no hotkey).
std::u16string HotkeyToText(Hotkey hotkey);
std::optional<Hotkey> HotkeyFromText(const std::u16string& text);

}  // namespace luvek

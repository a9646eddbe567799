#include "app/keys.h"

#include <utility>

#include "win/application.h"
#include "win/sound.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

// What the Keys page calls each command, in the notes beside its keys.
constexpr UINT kCommandNames[kHotkeyCommands] = {IDS_COMMAND_SHOW_NOW, IDS_COMMAND_PAUSE,
                                                 IDS_COMMAND_CLICK_THROUGH, IDS_COMMAND_DONE,
                                                 IDS_COMMAND_SNOOZE};

UINT SystemModifiers(Hotkey hotkey) {
  UINT modifiers = 0;
  if (hotkey.modifiers & kHotkeyCtrl) modifiers |= MOD_CONTROL;
  if (hotkey.modifiers & kHotkeyAlt) modifiers |= MOD_ALT;
  if (hotkey.modifiers & kHotkeyShift) modifiers |= MOD_SHIFT;
  if (hotkey.modifiers & kHotkeyWin) modifiers |= MOD_WIN;
  return modifiers;
}

std::wstring NameOf(Hotkey hotkey) {
  return win::KeyCombinationName(SystemModifiers(hotkey), hotkey.key);
}

std::wstring TakenNote(Hotkey hotkey) { return win::Text(IDS_KEY_TAKEN, {NameOf(hotkey)}); }

// A key held with AltGr that types a character on one of the user's keyboard layouts:
// registered, it would take that character from every program.
std::wstring TypedCharacterNote(Hotkey hotkey) {
  if (!PressedAsAltGr(hotkey)) return L"";
  const std::wstring typed =
      win::CharacterTypedWithAltGr(hotkey.key, (hotkey.modifiers & kHotkeyShift) != 0);
  return typed.empty() ? L"" : win::Text(IDS_KEY_TYPES_CHARACTER, {NameOf(hotkey), typed});
}

}  // namespace

Keys::Keys(HWND window, Settings& settings) : window_(window), settings_(settings) {}

// The identifier of a command's registration is its number from 1.
void Keys::RegisterAll(SettingsWindow& window) {
  for (int i = 0; i < kHotkeyCommands; ++i) {
    hotkeys_[i] = std::make_unique<win::GlobalHotkey>(window_, kFirstHotkeyId + i);
    const Hotkey hotkey = settings_.hotkeys.keys[i];
    if (hotkey.Empty()) continue;
    // Kept as the user set it: the program that holds it now may not at the next start,
    // and a key that types a character may have been chosen on another keyboard. The
    // note says why it may not do what the user meant.
    const bool registered = hotkeys_[i]->Register(SystemModifiers(hotkey), hotkey.key);
    const std::wstring note = registered ? TypedCharacterNote(hotkey) : TakenNote(hotkey);
    if (note.empty()) continue;
    notes_[i] = note;
    window.ShowHotkeyNote(static_cast<HotkeyCommand>(i), note);
  }
}

void Keys::ShowNotesOn(SettingsWindow& window) const {
  for (int i = 0; i < kHotkeyCommands; ++i)
    window.ShowHotkeyNote(static_cast<HotkeyCommand>(i), notes_[i]);
}

// A key another program holds, another command has, or that types a character on one of
// the user's keyboards is not kept: the command keeps the key it had, and the note beside
// the field says why.
bool Keys::OnChosen(HotkeyCommand command, Hotkey hotkey, SettingsWindow& window) {
  win::GlobalHotkey& registration = *hotkeys_[static_cast<int>(command)];
  Hotkey& kept = settings_.hotkeys[command];
  std::wstring note;
  if (const std::optional<HotkeyCommand> other =
          OtherCommandWith(settings_.hotkeys, command, hotkey)) {
    note = win::Text(IDS_KEY_ALREADY_USED,
                     {NameOf(hotkey), win::Text(kCommandNames[static_cast<int>(*other)])});
  } else if (hotkey.Empty()) {
    registration.Release();
    kept = hotkey;
  } else if (std::wstring typed = TypedCharacterNote(hotkey); !typed.empty()) {
    note = std::move(typed);
  } else if (registration.Register(SystemModifiers(hotkey), hotkey.key)) {
    kept = hotkey;
  } else {
    note = TakenNote(hotkey);
    if (!kept.Empty() && !registration.Register(SystemModifiers(kept), kept.key)) kept = Hotkey{};
  }
  notes_[static_cast<int>(command)] = note;
  window.ShowHotkeyNote(command, note);
  return !note.empty();
}

std::optional<HotkeyCommand> Keys::CommandOf(int id) {
  const int command = id - kFirstHotkeyId;
  if (command < 0 || command >= kHotkeyCommands) return std::nullopt;
  return static_cast<HotkeyCommand>(command);
}

// The file is checked before it is kept: a sound Windows cannot play would stay silent.
bool AcceptSoundFile(const std::wstring& path) {
  if (win::LooksLikeWaveFile(path)) return true;
  win::ShowMessageBox(win::Text(IDS_NOT_A_WAVE_FILE, {path}), MB_OK | MB_ICONINFORMATION);
  return false;
}

void PlaySoundIfChosenNow(const BehaviourChoices& before, const BehaviourChoices& now) {
  if (now.sound_enabled && (!before.sound_enabled || before.sound_file != now.sound_file)) {
    win::PlayNotificationSound(now.sound_file);
  }
}

void SoundForScheduledShowings(const ReminderScreen& screen, const BehaviourChoices& rules) {
  bool appeared = false;
  for (std::size_t i = 0; i < screen.Count(); ++i) {
    if (ReminderOverlay* overlay = screen.At(i); overlay && overlay->TakeScheduledAppearance())
      appeared = true;
  }
  if (appeared && rules.sound_enabled) win::PlayNotificationSound(rules.sound_file);
}

}  // namespace luvek

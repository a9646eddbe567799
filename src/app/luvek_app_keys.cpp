// Keys that work in every program, and the sound of a scheduled showing.
#include <string>
#include <utility>

#include "app/luvek_app.h"
#include "win/global_hotkey.h"
#include "win/sound.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

// What the Keys page calls each command, in the notes beside its keys.
constexpr UINT kCommandNames[kHotkeyCommands] = {IDS_COMMAND_SHOW_NOW, IDS_COMMAND_PAUSE, IDS_COMMAND_CLICK_THROUGH};

UINT SystemModifiers(Hotkey hotkey) {
  UINT modifiers = 0;
  if (hotkey.modifiers & kHotkeyCtrl) modifiers |= MOD_CONTROL;
  if (hotkey.modifiers & kHotkeyAlt) modifiers |= MOD_ALT;
  if (hotkey.modifiers & kHotkeyShift) modifiers |= MOD_SHIFT;
  if (hotkey.modifiers & kHotkeyWin) modifiers |= MOD_WIN;
  return modifiers;
}

std::wstring NameOf(Hotkey hotkey) { return win::KeyCombinationName(SystemModifiers(hotkey), hotkey.key); }

std::wstring TakenNote(Hotkey hotkey) { return win::Text(IDS_KEY_TAKEN, {NameOf(hotkey)}); }

// A key held with AltGr that types a character on one of the user's keyboard layouts:
// registered, it would take that character from every program.
std::wstring TypedCharacterNote(Hotkey hotkey) {
  if (!PressedAsAltGr(hotkey)) return L"";
  const std::wstring typed = win::CharacterTypedWithAltGr(hotkey.key, (hotkey.modifiers & kHotkeyShift) != 0);
  return typed.empty() ? L"" : win::Text(IDS_KEY_TYPES_CHARACTER, {NameOf(hotkey), typed});
}

}  // namespace

// The identifier of a command's registration is its number from 1.
void LuvekApp::RegisterHotkeys() {
  for (int i = 0; i < kHotkeyCommands; ++i) {
    hotkeys_[i] = std::make_unique<win::GlobalHotkey>(application_.Handle(), kFirstHotkeyId + i);
    const Hotkey hotkey = settings_.hotkeys.keys[i];
    if (hotkey.Empty()) continue;
    // Kept as the user set it: the program that holds it now may not at the next start,
    // and a key that types a character may have been chosen on another keyboard. The
    // note says why it may not do what the user meant.
    const bool registered = hotkeys_[i]->Register(SystemModifiers(hotkey), hotkey.key);
    const std::wstring note = registered ? TypedCharacterNote(hotkey) : TakenNote(hotkey);
    if (note.empty()) continue;
    hotkey_notes_[i] = note;
    settings_window_->ShowHotkeyNote(static_cast<HotkeyCommand>(i), note);
  }
}

// A key another program holds, another command has, or that types a character on one of
// the user's keyboards is not kept: the command keeps the key it had, and the note beside
// the field says why.
void LuvekApp::OnHotkeyChosen(HotkeyCommand command, Hotkey hotkey) {
  win::GlobalHotkey& registration = *hotkeys_[static_cast<int>(command)];
  Hotkey& kept = settings_.hotkeys[command];
  std::wstring note;
  if (const std::optional<HotkeyCommand> other = OtherCommandWith(settings_.hotkeys, command, hotkey)) {
    note = win::Text(IDS_KEY_ALREADY_USED, {NameOf(hotkey), win::Text(kCommandNames[static_cast<int>(*other)])});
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
  hotkey_notes_[static_cast<int>(command)] = note;
  settings_window_->ShowHotkeyNote(command, note);
  if (!note.empty()) ShowSettings();  // the field shows the key that works again
}

void LuvekApp::OnHotkey(int id) {
  switch (static_cast<HotkeyCommand>(id - kFirstHotkeyId)) {
    case HotkeyCommand::kShowNow: OnShowReminderNow(); break;
    case HotkeyCommand::kPauseOrResume:
      if (Paused()) {
        OnResume();
      } else {
        OnPause(PauseChoice::kUntilResumed);
      }
      break;
    case HotkeyCommand::kClickThrough: OnToggleClickThrough(); break;
  }
}

// The file is checked before it is kept: a sound Windows cannot play would stay silent.
void LuvekApp::OnSoundFileChosen(const std::wstring& path) {
  if (!win::LooksLikeWaveFile(path)) {
    win::ShowMessageBox(win::Text(IDS_NOT_A_WAVE_FILE, {path}),
                        MB_OK | MB_ICONINFORMATION);
    ShowSettings();
    return;
  }
  BehaviourChoices choices = settings_.behaviour;
  choices.sound_enabled = true;
  choices.sound_file = path;
  OnBehaviourChanged(choices);
  ShowSettings();
}

// The user hears a sound as it is chosen.
void LuvekApp::PlaySoundIfChosenNow(const BehaviourChoices& before) {
  const BehaviourChoices& now = settings_.behaviour;
  if (now.sound_enabled && (!before.sound_enabled || before.sound_file != now.sound_file)) {
    win::PlayNotificationSound(now.sound_file);
  }
}

// One sound for every reminder that came on the screen at this moment.
void LuvekApp::SoundForScheduledShowings() {
  bool appeared = false;
  for (const auto& overlay : overlays_) {
    if (overlay && overlay->TakeScheduledAppearance()) appeared = true;
  }
  if (appeared && settings_.behaviour.sound_enabled) win::PlayNotificationSound(settings_.behaviour.sound_file);
}

}  // namespace luvek

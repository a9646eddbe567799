// Keys that work in every program, and the sound of a scheduled showing, in the running
// program. A key press anywhere reaches the program as WM_HOTKEY, which Wine delivers
// only while one of its own windows has the X keyboard: the tests send the message the
// system sends. Another program holding a key is a real luvek.exe holding it. The
// user's keyboard layouts answer through GetKeyboardLayoutList's and ToUnicodeEx's slots
// in the import table, and the sound is heard through PlaySoundW's.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/luvek_app.h"
#include "settings/settings_store_win.h"
#include "support/fast_clock.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "ui/keys_page.h"
#include "win/application.h"
#include "win/controls.h"

extern "C" decltype(&PlaySoundW) __imp_PlaySoundW;
extern "C" decltype(&GetOpenFileNameW) __imp_GetOpenFileNameW;
extern "C" decltype(&GetKeyboardLayoutList) __imp_GetKeyboardLayoutList;
extern "C" decltype(&ToUnicodeEx) __imp_ToUnicodeEx;

namespace luvek {
namespace {

HWND ApplicationWindow() { return win::Application::Current()->Handle(); }

void PressHotkey(HotkeyCommand command) {
  SendMessageW(ApplicationWindow(), WM_HOTKEY, kFirstHotkeyId + static_cast<int>(command), 0);
}

// The user types a key into a command's field, as the field reports it.
void TypeKey(LuvekApp& app, HotkeyCommand command, BYTE key, BYTE modifiers) {
  HWND field = app.Window().Control(HotkeyFieldId(command));
  SendMessageW(field, HKM_SETHOTKEY, MAKEWORD(key, modifiers), 0);
  SendMessageW(GetParent(field), WM_COMMAND, MAKEWPARAM(HotkeyFieldId(command), EN_CHANGE),
               reinterpret_cast<LPARAM>(field));
}

std::wstring Note(LuvekApp& app, HotkeyCommand command) {
  return win::ControlText(app.Window().Control(HotkeyNoteId(command)));
}

WORD FieldShows(LuvekApp& app, HotkeyCommand command) {
  return LOWORD(SendMessageW(app.Window().Control(HotkeyFieldId(command)), HKM_GETHOTKEY, 0, 0));
}

// Whether some window holds the key: the system refuses it to anyone else.
bool KeyHeld(UINT modifiers, UINT key) {
  if (!RegisterHotKey(nullptr, 0x7000, modifiers, key)) return true;
  UnregisterHotKey(nullptr, 0x7000);
  return false;
}

class KeysTest : public testing::Test {
 protected:
  void SetUp() override {
    test::ClearStoredSettings();
    test::StoreNumber(kShowSplashValue, 0);
  }
  void TearDown() override { test::ClearStoredSettings(); }
};

// A key set on the Keys page works at once, does what it names from any program, is
// kept, and goes with "Clear"; a key another command has is not taken twice.
TEST_F(KeysTest, AKeySetOnTheKeysPageWorksEverywhereAndIsKept) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  test::PumpMessages(300);
  ASSERT_TRUE(app.OverlayShown());
  TypeKey(app, HotkeyCommand::kPauseOrResume, 'P', HOTKEYF_CONTROL | HOTKEYF_ALT);
  TypeKey(app, HotkeyCommand::kClickThrough, VK_F9, HOTKEYF_SHIFT);
  EXPECT_TRUE(KeyHeld(MOD_CONTROL | MOD_ALT, 'P'));
  EXPECT_TRUE(KeyHeld(MOD_SHIFT, VK_F9));
  EXPECT_EQ(Note(app, HotkeyCommand::kPauseOrResume), L"");

  PressHotkey(HotkeyCommand::kPauseOrResume);
  EXPECT_TRUE(app.TrayLooksPaused());
  EXPECT_FALSE(app.OverlayShown());
  EXPECT_EQ(test::Stored(kPauseValue), L"resume") << "paused until the key is pressed again";
  PressHotkey(HotkeyCommand::kPauseOrResume);
  EXPECT_FALSE(app.TrayLooksPaused());
  test::PumpMessages(300);
  EXPECT_TRUE(app.OverlayShown());
  ASSERT_TRUE(app.CurrentSettings().reminders[0].click_through);
  PressHotkey(HotkeyCommand::kClickThrough);
  EXPECT_FALSE(app.CurrentSettings().reminders[0].click_through);
  EXPECT_FALSE(win::IsChecked(app.Window().Control(kClickThrough))) << "the window follows";

  TypeKey(app, HotkeyCommand::kShowNow, 'P', HOTKEYF_CONTROL | HOTKEYF_ALT);
  EXPECT_EQ(Note(app, HotkeyCommand::kShowNow),
            L"Ctrl+Alt+P is already the key for Pause / resume");
  EXPECT_EQ(FieldShows(app, HotkeyCommand::kShowNow), 0)
      << "the field shows the command's key again";
  EXPECT_TRUE(app.CurrentSettings().hotkeys[HotkeyCommand::kShowNow].Empty());

  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(test::Stored(kHotkeyPauseValue), L"ctrl+alt+80");
  EXPECT_EQ(test::Stored(kHotkeyClickThroughValue), L"shift+120");
  EXPECT_EQ(test::Stored(kHotkeyShowNowValue), L"");

  SendMessageW(app.Window().Control(HotkeyClearId(HotkeyCommand::kPauseOrResume)), BM_CLICK, 0, 0);
  EXPECT_FALSE(KeyHeld(MOD_CONTROL | MOD_ALT, 'P')) << "given back to every program";
  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(test::Stored(kHotkeyPauseValue), L"");
}

// Another program holds Ctrl+Alt+R: a new choice of it is refused and said so, and not
// kept; a key kept from before that another program holds at the start is said so and
// kept for the next start.
TEST_F(KeysTest, AKeyAnotherProgramHoldsIsReportedAndNotKept) {
  test::StoreText(kHotkeyPauseValue, L"ctrl+alt+82");
  test::RunningLuvek other;
  test::Start(other);
  ASSERT_TRUE(other.overlay);
  ASSERT_TRUE(KeyHeld(MOD_CONTROL | MOD_ALT, 'R'));
  test::StoreText(kHotkeyPauseValue, L"");
  test::StoreText(kHotkeyClickThroughValue, L"ctrl+alt+82");

  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  EXPECT_EQ(Note(app, HotkeyCommand::kClickThrough), L"Ctrl+Alt+R is taken by another program");
  SendMessageW(app.Window().Control(HotkeyClearId(HotkeyCommand::kClickThrough)), BM_CLICK, 0, 0);
  TypeKey(app, HotkeyCommand::kShowNow, 'R', HOTKEYF_CONTROL | HOTKEYF_ALT);
  EXPECT_EQ(Note(app, HotkeyCommand::kShowNow), L"Ctrl+Alt+R is taken by another program");
  EXPECT_EQ(FieldShows(app, HotkeyCommand::kShowNow), 0);
  TypeKey(app, HotkeyCommand::kShowNow, 'S', HOTKEYF_CONTROL | HOTKEYF_ALT);
  EXPECT_EQ(Note(app, HotkeyCommand::kShowNow), L"") << "a free key clears the note";
  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(test::Stored(kHotkeyShowNowValue), L"ctrl+alt+83");
  EXPECT_EQ(test::Stored(kHotkeyClickThroughValue), L"") << "cleared by the user";
  other.process.Kill();
}

// The user presses keys in a field, modifiers first, and lets them go: the field's own
// rules make the key.
void PressInField(LuvekApp& app, HotkeyCommand command, std::initializer_list<UINT> keys) {
  HWND field = app.Window().Control(HotkeyFieldId(command));
  SendMessageW(field, HKM_SETHOTKEY, 0, 0);
  for (UINT key : keys) SendMessageW(field, WM_KEYDOWN, key, 1);
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
    SendMessageW(field, WM_KEYUP, *key, 0xC0000001);
}

// A key typed alone or with Shift alone gets Ctrl+Shift, not Ctrl+Alt, which is AltGr
// on German, French and Spanish keyboards; one typed with Ctrl and Alt keeps them.
TEST_F(KeysTest, AKeyAloneOrWithShiftGetsCtrlAndShift) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  const struct {
    std::initializer_list<UINT> pressed;
    UINT key;
    BYTE field;
    UINT system;
  } cases[] = {
      {{'K'}, 'K', HOTKEYF_CONTROL | HOTKEYF_SHIFT, MOD_CONTROL | MOD_SHIFT},
      {{VK_SHIFT, 'J'}, 'J', HOTKEYF_CONTROL | HOTKEYF_SHIFT, MOD_CONTROL | MOD_SHIFT},
      {{VK_F9}, VK_F9, HOTKEYF_CONTROL | HOTKEYF_SHIFT, MOD_CONTROL | MOD_SHIFT},
      {{VK_CONTROL, VK_MENU, 'P'}, 'P', HOTKEYF_CONTROL | HOTKEYF_ALT, MOD_CONTROL | MOD_ALT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    PressInField(app, HotkeyCommand::kShowNow, c.pressed);
    EXPECT_EQ(FieldShows(app, HotkeyCommand::kShowNow), MAKEWORD(c.key, c.field));
    EXPECT_TRUE(KeyHeld(c.system, c.key)) << "registered as the field shows it";
    EXPECT_EQ(Note(app, HotkeyCommand::kShowNow), L"");
  }
}

// Keyboard layouts as Windows has them on a machine with a US, a German and a Spanish
// layout: Wine's own answer comes from the X keyboard, which types nothing with AltGr.
const HKL kUnitedStates = reinterpret_cast<HKL>(0x04090409);
const HKL kGerman = reinterpret_cast<HKL>(0x04070407);
const HKL kSpanish = reinterpret_cast<HKL>(0x040A040A);
bool g_dead_key_waits = false;

int WINAPI ListLayouts(int room, HKL* layouts) {
  const HKL kLayouts[] = {kUnitedStates, kGerman, kSpanish};
  if (room == 0) return 3;
  std::copy_n(kLayouts, std::min(room, 3), layouts);
  return std::min(room, 3);
}

// What each layout types with AltGr held (Ctrl and Alt down, Shift up); the Spanish
// "~" is a dead key that waits for the next one, unless the flag asks Windows to leave
// the keyboard's state alone, which older Windows ignores, as this one does.
int WINAPI TypeOnLayout(UINT key, UINT, const BYTE* state, wchar_t* text, int room, UINT,
                        HKL layout) {
  const bool altgr =
      (state[VK_CONTROL] & 0x80) && (state[VK_MENU] & 0x80) && !(state[VK_SHIFT] & 0x80);
  if (room < 2) return 0;
  if (g_dead_key_waits) {
    // The next key comes after the accent.
    g_dead_key_waits = false;
    text[0] = L'~';
    text[1] = L'a';
    return 2;
  }
  if (!altgr) return 0;
  const struct {
    HKL layout;
    UINT key;
    wchar_t typed;
  } kAltGr[] = {
      {kGerman, 'Q', L'@'}, {kGerman, 'E', L'\u20AC'}, {kGerman, '7', L'{'}, {kSpanish, '4', L'~'}};
  for (const auto& typed : kAltGr) {
    if (typed.layout != layout || typed.key != key) continue;
    text[0] = typed.typed;
    if (layout != kSpanish) return 1;
    g_dead_key_waits = true;
    return -1;
  }
  return 0;
}

// With Ctrl and Alt, which Windows takes for AltGr, a key that types a character on
// one of the user's layouts is refused and said so: the command keeps its key. Kept
// from before, such a key is registered and its note says what it types; with Shift
// too, or on a layout where it types nothing, a key is taken.
TEST_F(KeysTest, ACtrlAltKeyThatTypesACharacterIsRefusedAndNoted) {
  test::StoreText(kHotkeyPauseValue, L"ctrl+alt+69");
  test::ImportOverride<decltype(&GetKeyboardLayoutList)> layouts(__imp_GetKeyboardLayoutList,
                                                                 &ListLayouts);
  test::ImportOverride<decltype(&ToUnicodeEx)> typing(__imp_ToUnicodeEx, &TypeOnLayout);
  g_dead_key_waits = false;
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  EXPECT_EQ(Note(app, HotkeyCommand::kPauseOrResume),
            L"Ctrl+Alt+E types \"\u20AC\" on one of your keyboard layouts");
  EXPECT_TRUE(KeyHeld(MOD_CONTROL | MOD_ALT, 'E')) << "kept as the user chose it";

  TypeKey(app, HotkeyCommand::kShowNow, 'S', HOTKEYF_CONTROL | HOTKEYF_ALT);
  EXPECT_EQ(Note(app, HotkeyCommand::kShowNow), L"");
  const struct {
    BYTE key;
    const wchar_t* note;
  } refused[] = {
      {'Q', L"Ctrl+Alt+Q types \"@\" on one of your keyboard layouts"},
      {'7', L"Ctrl+Alt+7 types \"{\" on one of your keyboard layouts"},
      {'4', L"Ctrl+Alt+4 types \"~\" on one of your keyboard layouts"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(testing::Message() << "key " << r.key);
    TypeKey(app, HotkeyCommand::kShowNow, r.key, HOTKEYF_CONTROL | HOTKEYF_ALT);
    EXPECT_EQ(Note(app, HotkeyCommand::kShowNow), r.note);
    EXPECT_FALSE(KeyHeld(MOD_CONTROL | MOD_ALT, r.key)) << "left to every program";
    EXPECT_EQ(FieldShows(app, HotkeyCommand::kShowNow),
              MAKEWORD('S', HOTKEYF_CONTROL | HOTKEYF_ALT));
    EXPECT_TRUE(KeyHeld(MOD_CONTROL | MOD_ALT, 'S')) << "the command's key still works";
  }
  EXPECT_FALSE(g_dead_key_waits) << "the dead key was typed out, not left for the user's next key";

  TypeKey(app, HotkeyCommand::kShowNow, 'Q', HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_SHIFT);
  EXPECT_EQ(Note(app, HotkeyCommand::kShowNow), L"") << "AltGr with Shift types nothing there";
  TypeKey(app, HotkeyCommand::kClickThrough, 'R', HOTKEYF_CONTROL | HOTKEYF_ALT);
  EXPECT_EQ(Note(app, HotkeyCommand::kClickThrough), L"");
  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(test::Stored(kHotkeyShowNowValue), L"ctrl+alt+shift+81");
  EXPECT_EQ(test::Stored(kHotkeyClickThroughValue), L"ctrl+alt+82");
  EXPECT_EQ(test::Stored(kHotkeyPauseValue), L"ctrl+alt+69");
}

// What PlaySoundW was asked to play, with its flags.
struct PlayedSound {
  std::wstring sound;
  DWORD flags;
};
std::vector<PlayedSound> g_played;

BOOL WINAPI RecordSound(const wchar_t* sound, HMODULE, DWORD flags) {
  g_played.push_back({sound ? sound : L"", flags});
  return TRUE;
}

std::wstring g_picked;

BOOL WINAPI PickFile(OPENFILENAMEW* dialog) {
  wcscpy_s(dialog->lpstrFile, dialog->nMaxFile, g_picked.c_str());
  return TRUE;
}

// The user picks `path` through the sound list's last entry and the open dialog.
void PickSoundFile(LuvekApp& app, const std::wstring& path) {
  g_picked = path;
  test::ImportOverride<decltype(&GetOpenFileNameW)> dialog(__imp_GetOpenFileNameW, &PickFile);
  HWND list = app.Window().Control(kSoundChoice);
  SendMessageW(list, CB_SETCURSEL, SendMessageW(list, CB_GETCOUNT, 0, 0) - 1, 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(kSoundChoice, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
}

std::wstring FileInScratch(const wchar_t* name, const char* bytes, std::size_t size) {
  std::ofstream(name, std::ios::binary).write(bytes, static_cast<std::streamsize>(size));
  wchar_t full[MAX_PATH] = {};
  GetFullPathNameW(name, MAX_PATH, full, nullptr);
  return full;
}

// A minute runs in seven and a half seconds. The system's sound comes with each
// scheduled showing, not at the start nor with "Show reminders now"; a WAV file the
// user picks is heard at once and then instead; a file that is no WAV sound is refused.
TEST_F(KeysTest, ASoundComesWithEachScheduledShowing) {
  test::StoreText(kScheduleValue, L"every;1;5");
  test::StoreNumber(kSoundValue, 1);
  g_played.clear();
  test::ImportOverride<decltype(&PlaySoundW)> sound(__imp_PlaySoundW, &RecordSound);
  test::FastClock clock(8);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  const double start = clock.ElapsedMs();
  test::PumpMessagesUntil([&] { return clock.ElapsedMs() - start > 20000; }, 10000);
  SendMessageW(ApplicationWindow(), WM_COMMAND, kMenuShowReminderNow, 0);
  test::PumpMessagesUntil([&] { return clock.ElapsedMs() - start > 62000; }, 10000);
  ASSERT_EQ(g_played.size(), 1u) << "the showing at one minute alone";
  EXPECT_EQ(g_played[0].sound, L"Notification.Default");
  EXPECT_EQ(g_played[0].flags & (SND_ALIAS | SND_ASYNC), DWORD{SND_ALIAS | SND_ASYNC});

  const char kText[] = "not a sound";
  const std::wstring text = FileInScratch(L"notes.wav", kText, sizeof(kText));
  std::wstring box;
  std::thread answer([&box] { box = test::DismissBox(GetCurrentProcessId()); });
  PickSoundFile(app, text);
  answer.join();
  EXPECT_EQ(box, L"\"" + text + L"\" is not a WAV sound. Luvek plays sounds in WAV files.");
  EXPECT_EQ(app.CurrentSettings().behaviour.sound_file, L"");

  const char kWave[] = "RIFF\x24\0\0\0WAVEfmt ";
  const std::wstring wave = FileInScratch(L"chime.wav", kWave, sizeof(kWave) - 1);
  g_played.clear();
  PickSoundFile(app, wave);
  EXPECT_EQ(app.CurrentSettings().behaviour.sound_file, wave);
  EXPECT_EQ(win::ComboItemText(app.Window().Control(kSoundChoice), 1), L"chime.wav");
  test::PumpMessagesUntil([&] { return clock.ElapsedMs() - start > 122000; }, 10000);
  ASSERT_EQ(g_played.size(), 2u) << "as it is picked, and at two minutes";
  for (const PlayedSound& played : g_played) {
    EXPECT_EQ(played.sound, wave);
    EXPECT_EQ(played.flags & (SND_FILENAME | SND_ASYNC), DWORD{SND_FILENAME | SND_ASYNC});
  }
  DeleteFileW(text.c_str());
  DeleteFileW(wave.c_str());
}

}  // namespace
}  // namespace luvek

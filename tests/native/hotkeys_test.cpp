#include "settings/hotkeys.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

constexpr std::uint8_t kR = 0x52;
constexpr std::uint8_t kF9 = 0x78;

TEST(HotkeysTest, StoredFormReadsBackAsWritten) {
  const struct {
    const char16_t* text;
    Hotkey hotkey;
  } cases[] = {
      {u"", Hotkey{}},
      {u"ctrl+alt+82", Hotkey{.key = kR, .modifiers = kHotkeyCtrl | kHotkeyAlt}},
      {u"shift+win+120", Hotkey{.key = kF9, .modifiers = kHotkeyShift | kHotkeyWin}},
      {u"ctrl+alt+shift+win+1",
       Hotkey{.key = 1, .modifiers = kHotkeyCtrl | kHotkeyAlt | kHotkeyShift | kHotkeyWin}},
      {u"120", Hotkey{.key = kF9, .modifiers = 0}},
      {u"alt+254", Hotkey{.key = 254, .modifiers = kHotkeyAlt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hotkey.key << "/" << int{c.hotkey.modifiers});
    EXPECT_EQ(HotkeyFromText(c.text), c.hotkey);
    EXPECT_EQ(HotkeyToText(c.hotkey), c.text);
  }
}

TEST(HotkeysTest, DamagedStoredFormsGiveNoValue) {
  for (const char16_t* text : {
           u"ctrl+alt+",     // no key
           u"ctrl+alt",      // a modifier's name without its "+"
           u"alt+ctrl+82",   // not in the written order
           u"ctrl+ctrl+82",  // twice
           u"Ctrl+Alt+82",   // another letter case
           u"ctrl+alt+R",    // a key by name
           u"ctrl+alt+082",  // a leading zero
           u"ctrl+alt+0",    // no key
           u"ctrl+alt+255",  // past the last virtual key
           u"ctrl+alt+17",   // Ctrl itself
           u"ctrl+91",       // the left Windows key
           u"ctrl+alt+-82",  // a sign
           u" ctrl+alt+82",  // a space
           u"ctrl+alt+82+",  // more after the key
           u"ctrl+alt+99999999999999999999",
       }) {
    SCOPED_TRACE(testing::Message() << std::u16string(text).size());
    EXPECT_EQ(HotkeyFromText(text), std::nullopt);
  }
  // A key that cannot be a hotkey is written as none rather than as a damaged value.
  EXPECT_EQ(HotkeyToText(Hotkey{.key = 0x11, .modifiers = kHotkeyAlt}), u"");
}

TEST(HotkeysTest, AKeyHeldByAnotherCommandIsNamed) {
  Hotkeys hotkeys;
  hotkeys[HotkeyCommand::kShowNow] = Hotkey{.key = kR, .modifiers = kHotkeyCtrl | kHotkeyAlt};
  hotkeys[HotkeyCommand::kClickThrough] = Hotkey{.key = kF9, .modifiers = 0};
  EXPECT_EQ(OtherCommandWith(hotkeys, HotkeyCommand::kPauseOrResume,
                             Hotkey{.key = kR, .modifiers = kHotkeyCtrl | kHotkeyAlt}),
            HotkeyCommand::kShowNow);
  EXPECT_EQ(OtherCommandWith(hotkeys, HotkeyCommand::kShowNow,
                             Hotkey{.key = kR, .modifiers = kHotkeyCtrl | kHotkeyAlt}),
            std::nullopt)
      << "its own key";
  EXPECT_EQ(OtherCommandWith(hotkeys, HotkeyCommand::kShowNow,
                             Hotkey{.key = kR, .modifiers = kHotkeyCtrl}),
            std::nullopt)
      << "other modifiers are another key";
  EXPECT_EQ(OtherCommandWith(Hotkeys{}, HotkeyCommand::kShowNow, Hotkey{}), std::nullopt)
      << "none is nobody's";
}

TEST(HotkeysTest, CtrlAltIsPressedAsAltGrUnlessTheWindowsKeyIsHeld) {
  constexpr std::uint8_t kCtrlAlt = kHotkeyCtrl | kHotkeyAlt;
  const struct {
    Hotkey hotkey;
    bool altgr;
  } cases[] = {
      {Hotkey{.key = kR, .modifiers = kCtrlAlt}, true},
      {Hotkey{.key = kR, .modifiers = kCtrlAlt | kHotkeyShift},
       true},  // AltGr with Shift types on many layouts
      {Hotkey{.key = kF9, .modifiers = kCtrlAlt}, true},
      {Hotkey{.key = kR, .modifiers = kCtrlAlt | kHotkeyWin}, false},
      {Hotkey{.key = kR, .modifiers = kHotkeyCtrl | kHotkeyShift}, false},
      {Hotkey{.key = kR, .modifiers = kHotkeyAlt | kHotkeyShift}, false},
      {Hotkey{.key = kR, .modifiers = kHotkeyCtrl}, false},
      {Hotkey{.key = kR, .modifiers = kHotkeyAlt}, false},
      {Hotkey{.key = kR, .modifiers = 0}, false},
      {Hotkey{.key = 0, .modifiers = kCtrlAlt}, false},  // no key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.hotkey.key} << "/" << int{c.hotkey.modifiers});
    EXPECT_EQ(PressedAsAltGr(c.hotkey), c.altgr);
  }
}

}  // namespace
}  // namespace luvek

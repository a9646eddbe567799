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
      {u"ctrl+alt+82", Hotkey{kR, kHotkeyCtrl | kHotkeyAlt}},
      {u"shift+win+120", Hotkey{kF9, kHotkeyShift | kHotkeyWin}},
      {u"ctrl+alt+shift+win+1", Hotkey{1, kHotkeyCtrl | kHotkeyAlt | kHotkeyShift | kHotkeyWin}},
      {u"120", Hotkey{kF9, 0}},
      {u"alt+254", Hotkey{254, kHotkeyAlt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hotkey.key << "/" << int{c.hotkey.modifiers});
    EXPECT_EQ(HotkeyFromText(c.text), c.hotkey);
    EXPECT_EQ(HotkeyToText(c.hotkey), c.text);
  }
}

TEST(HotkeysTest, DamagedStoredFormsGiveNoValue) {
  for (const char16_t* text : {
           u"ctrl+alt+",        // no key
           u"ctrl+alt",         // a modifier's name without its "+"
           u"alt+ctrl+82",      // not in the written order
           u"ctrl+ctrl+82",     // twice
           u"Ctrl+Alt+82",      // another letter case
           u"ctrl+alt+R",       // a key by name
           u"ctrl+alt+082",     // a leading zero
           u"ctrl+alt+0",       // no key
           u"ctrl+alt+255",     // past the last virtual key
           u"ctrl+alt+17",      // Ctrl itself
           u"ctrl+91",          // the left Windows key
           u"ctrl+alt+-82",     // a sign
           u" ctrl+alt+82",     // a space
           u"ctrl+alt+82+",     // more after the key
           u"ctrl+alt+99999999999999999999",
       }) {
    SCOPED_TRACE(testing::Message() << std::u16string(text).size());
    EXPECT_EQ(HotkeyFromText(text), std::nullopt);
  }
  // A key that cannot be a hotkey is written as none rather than as a damaged value.
  EXPECT_EQ(HotkeyToText(Hotkey{0x11, kHotkeyAlt}), u"");
}

TEST(HotkeysTest, AKeyHeldByAnotherCommandIsNamed) {
  Hotkeys hotkeys;
  hotkeys[HotkeyCommand::kShowNow] = Hotkey{kR, kHotkeyCtrl | kHotkeyAlt};
  hotkeys[HotkeyCommand::kClickThrough] = Hotkey{kF9, 0};
  EXPECT_EQ(OtherCommandWith(hotkeys, HotkeyCommand::kPauseOrResume, Hotkey{kR, kHotkeyCtrl | kHotkeyAlt}),
            HotkeyCommand::kShowNow);
  EXPECT_EQ(OtherCommandWith(hotkeys, HotkeyCommand::kShowNow, Hotkey{kR, kHotkeyCtrl | kHotkeyAlt}),
            std::nullopt)
      << "its own key";
  EXPECT_EQ(OtherCommandWith(hotkeys, HotkeyCommand::kShowNow, Hotkey{kR, kHotkeyCtrl}), std::nullopt)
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
      {Hotkey{kR, kCtrlAlt}, true},
      {Hotkey{kR, kCtrlAlt | kHotkeyShift}, true},  // AltGr with Shift types on many layouts
      {Hotkey{kF9, kCtrlAlt}, true},
      {Hotkey{kR, kCtrlAlt | kHotkeyWin}, false},
      {Hotkey{kR, kHotkeyCtrl | kHotkeyShift}, false},
      {Hotkey{kR, kHotkeyAlt | kHotkeyShift}, false},
      {Hotkey{kR, kHotkeyCtrl}, false},
      {Hotkey{kR, kHotkeyAlt}, false},
      {Hotkey{kR, 0}, false},
      {Hotkey{0, kCtrlAlt}, false},  // no key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.hotkey.key} << "/" << int{c.hotkey.modifiers});
    EXPECT_EQ(PressedAsAltGr(c.hotkey), c.altgr);
  }
}

}  // namespace
}  // namespace luvek

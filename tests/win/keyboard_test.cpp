// The settings window from the keyboard, in the running program as a user would use
// it: Ctrl+Tab and Ctrl+Shift+Tab move between the pages, Alt with a tab's access key
// opens its page, an access key reaches its control, Esc goes back to the tray.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/process_helpers.h"
#include "ui/settings_window.h"

namespace luvek::test {
namespace {

class KeyboardTest : public testing::Test {
 protected:
  void SetUp() override { ClearStoredSettings(); }
  void TearDown() override { ClearStoredSettings(); }
};

int PageShown(HWND settings) {
  return static_cast<int>(SendMessageW(FindControl(settings, kPages), TCM_GETCURSEL, 0, 0));
}

// Keys with a modifier held, as one press.
void PressWith(WORD modifier, WORD key, WORD second = 0) {
  std::vector<INPUT> keys{Key(modifier)};
  if (second) keys.push_back(Key(second));
  keys.push_back(Key(key));
  keys.push_back(Key(key, true));
  if (second) keys.push_back(Key(second, true));
  keys.push_back(Key(modifier, true));
  Send(keys);
}

TEST_F(KeyboardTest, PagesAccessKeysAndEscFromTheKeyboard) {
  StoreNumber(kShowSplashValue, 0);
  RunningLuvek luvek;
  Start(luvek);
  ASSERT_TRUE(ChooseFromTrayMenu(VK_DOWN, 1)) << "App Settings";
  ASSERT_TRUE(PumpMessagesUntil([&] { return IsWindowVisible(luvek.settings) != FALSE; }, 5000));
  for (int i = 0; i < 20 && GetForegroundWindow() != luvek.settings; ++i) {
    SetForegroundWindow(luvek.settings);
    PumpMessages(100);
  }
  ASSERT_EQ(PageShown(luvek.settings), 0);
  PressWith(VK_CONTROL, VK_TAB);
  EXPECT_TRUE(PumpMessagesUntil([&] { return PageShown(luvek.settings) == 1; }, 2000))
      << "Ctrl+Tab";
  EXPECT_TRUE(IsWindowVisible(GetParent(FindControl(luvek.settings, kThemeList))))
      << "its page shows";
  PressWith(VK_CONTROL, VK_TAB, VK_SHIFT);
  PressWith(VK_CONTROL, VK_TAB, VK_SHIFT);
  EXPECT_TRUE(PumpMessagesUntil([&] { return PageShown(luvek.settings) == 7; }, 2000))
      << "Ctrl+Shift+Tab goes round to the last";
  PressWith(VK_MENU, 'K');
  EXPECT_TRUE(PumpMessagesUntil([&] { return PageShown(luvek.settings) == 5; }, 2000))
      << "Alt+K: Keys";
  PressWith(VK_MENU, 'B');
  ASSERT_TRUE(PumpMessagesUntil([&] { return PageShown(luvek.settings) == 2; }, 2000))
      << "Alt+B: Behaviour";
  // Alt+F, the access key of "Fade while the mouse is over it", flips its box.
  const bool fading = Ticked(luvek.settings, kFadeUnderCursor);
  PressWith(VK_MENU, 'F');
  EXPECT_TRUE(
      PumpMessagesUntil([&] { return Ticked(luvek.settings, kFadeUnderCursor) != fading; }, 2000));
  Press(VK_ESCAPE);
  EXPECT_TRUE(PumpMessagesUntil([&] { return !IsWindowVisible(luvek.settings); }, 3000))
      << "Esc: to the tray";
  EXPECT_TRUE(
      PumpMessagesUntil([] { return TrayWindow() && IsWindowVisible(TrayWindow()); }, 3000));
  EXPECT_EQ(Stored(kFadeUnderCursorValue), fading ? L"REG_DWORD 0" : L"REG_DWORD 1")
      << "and saved, as the close box";
}

}  // namespace
}  // namespace luvek::test

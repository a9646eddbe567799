// Weeks on a desktop in one process: thousands of opacity changes, theme switches and
// openings of the settings window leave the process's objects and memory where they
// were. The figures before and after are printed for the record.
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "overlay/overlay_win.h"
#include "settings/settings_store_win.h"
#include "support/in_process_program.h"
#include "support/process_helpers.h"
#include "support/resource_usage.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_installer_win.h"
#include "themes/theme_renderer_win.h"
#include "win/application.h"
#include "win/files.h"

namespace luvek::test {
namespace {

// Wine's tray hides its window when its last icon goes, and without a window manager
// on the test display every hiding waits two seconds for one: a second icon keeps the
// tray from emptying each time the settings window opens.
class SecondTrayIcon {
 public:
  SecondTrayIcon() {
    icon_.cbSize = sizeof(icon_);
    icon_.hWnd = win::Application::Current()->Handle();
    icon_.uID = 99;
    icon_.uFlags = NIF_ICON;
    icon_.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    Shell_NotifyIconW(NIM_ADD, &icon_);
  }
  ~SecondTrayIcon() { Shell_NotifyIconW(NIM_DELETE, &icon_); }

 private:
  NOTIFYICONDATAW icon_{};
};

class LongRunningTest : public testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    RemoveTree(ThemesDir());
    ASSERT_TRUE(win::ForceDirectories(ThemesDir()));
    const std::wstring suite = WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR");
    ASSERT_TRUE(
        CopyFileW((suite + L"\\basn6a08.png").c_str(), (ThemesDir() + L"A.lvkt").c_str(), FALSE));
    ASSERT_TRUE(
        CopyFileW((suite + L"\\s09n3p02.png").c_str(), (ThemesDir() + L"B.lvkt").c_str(), FALSE));
  }
  void TearDown() override {
    RemoveTree(ThemesDir());
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName);
  }

  // Runs `step` `times` times after a few rounds that let caches settle, and checks
  // that objects and memory come back to where they were.
  template <typename Step>
  void ExpectFlat(const char* what, int times, Step step) {
    for (int i = 0; i < 20; ++i) step(i);
    PumpMessages(200);
    const ResourceUsage before = CurrentResourceUsage();
    for (int i = 0; i < times; ++i) step(i);
    PumpMessages(200);
    const ResourceUsage after = CurrentResourceUsage();
    std::printf("%d %s\n  before: %s\n  after:  %s\n", times, what, Describe(before).c_str(),
                Describe(after).c_str());
    // Under Wine the USER next-slot figure wobbles as the order of the free list
    // changes (the openings have been seen at 120 then 132, and at 132 then 120, with
    // nothing leaked), and caches may keep a few GDI objects more; a leak in any of a
    // thousand steps moves them by far more.
    const std::uint32_t slack = before.counted ? 0 : 16;
    EXPECT_LE(after.gdi, before.gdi + slack) << what;
    EXPECT_LE(after.user, before.user + slack) << what;
    EXPECT_LT(after.private_kib, before.private_kib + 2048) << what;
  }
};

TEST_F(LongRunningTest, RepeatedUseLeavesObjectsAndMemoryFlat) {
  SecondTrayIcon tray;
  ErrorBoxWatch boxes;
  InProcessProgram window;
  window.DropDown();
  const int a = window.IndexOf(L"A");
  const int b = window.IndexOf(L"B");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  window.Choose(b);
  ASSERT_EQ(window.Overlay().Width(), 9);

  ExpectFlat("opacity changes", 10000, [&](int i) { window.SetOpacity(50 + i % 206); });
  ExpectFlat("theme switches", 1000, [&](int i) {
    if (i % 100 == 0) window.DropDown();  // the list rebuilt now and then, as on opening
    window.Choose(i % 2 ? a : b);
  });
  ExpectFlat("openings and closings of the settings window", 1000, [&](int) {
    window.Open();
    window.CloseToTray();
  });
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_FALSE(IsWindowVisible(window.Window()));
}

// The theme maker draws after every keystroke: thousands of renderings and saved files
// leave objects and memory where they were.
TEST_F(LongRunningTest, ThemeMakingLeavesObjectsAndMemoryFlat) {
  ErrorBoxWatch boxes;
  ThemeRecipe recipe;
  recipe.text = u"Sit up straight";
  ExpectFlat("renderings", 1000, [&](int i) {
    recipe.size_points = 20 + i % 30;
    recipe.shadow = i % 2 == 0;
    RenderRecipe(recipe, 1.0 + (i % 3) * 0.5);
  });
  ExpectFlat("theme files made and read back", 300, [&](int i) {
    recipe.outline_width = i % 5;
    const std::vector<std::uint8_t> file = MakeThemeFile(recipe);
    ASSERT_TRUE(WriteThemeFile(file, ThemesDir() + L"Made.lvkt", true));
    ASSERT_TRUE(ReadThemeRecipe(ThemesDir() + L"Made.lvkt").has_value());
  });
  EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace
}  // namespace luvek::test

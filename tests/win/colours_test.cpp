// The windows in the colours Windows asks for: dark when the user's app mode is dark
// (the personalisation value, in Wine's real registry), the system's own colours in
// high contrast (SystemParametersInfoW's answer replaced, as Wine has no switch for
// it), high contrast winning over dark, and each change followed at once as its
// broadcast arrives. The dark title bar is seen through DwmSetWindowAttribute's slot.
#include <windows.h>
#include <dwmapi.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/import_override.h"
#include "support/no_events.h"
#include "ui/settings_window.h"
#include "ui/theme_maker_window.h"
#include "win/dib_section.h"
#include "win/handles.h"

// These tests set a colour preference, send a window the message that announces the change, and
// then ask that window what it would paint with. Two imported functions are replaced: one
// replacement records title bar calls in g_title_bars, the other answers the high contrast query
// from g_high_contrast. The fixture resets this shared state before each test. The preference has
// to change before the message goes out, since the colours are checked straight after it.
extern "C" decltype(&DwmSetWindowAttribute) __imp_DwmSetWindowAttribute;
extern "C" decltype(&SystemParametersInfoW) __imp_SystemParametersInfoW;

namespace luvek::test {
namespace {

constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Only writes the value and tells no window, so a test with a window already open must follow it
// with Broadcast. RegCreateKeyExW opens the key or makes it, so a profile without it works too.
void SetAppsLight(DWORD light) {
  win::RegKey key;
  RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr);
  RegSetValueExW(key.Get(), L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&light), sizeof(light));
}

struct TitleBarCall {
  HWND window;
  DWORD attribute;
  BOOL dark;
};
std::vector<TitleBarCall> g_title_bars;

HRESULT WINAPI RecordTitleBar(HWND window, DWORD attribute, LPCVOID value, DWORD) {
  // The BOOL is copied out now because the pointer belongs to the caller and need not outlive the
  // call.
  g_title_bars.push_back({window, attribute, *static_cast<const BOOL*>(value)});
  return S_OK;
}

bool g_high_contrast = false;
// Null until a test fills it from the override's Real(); this must happen before a window is made,
// as every query but the high contrast one is passed on through it.
decltype(&SystemParametersInfoW) g_real_parameters = nullptr;

BOOL WINAPI ParametersWithHighContrast(UINT action, UINT size, PVOID value, UINT flags) {
  if (action != SPI_GETHIGHCONTRAST) return g_real_parameters(action, size, value, flags);
  auto* contrast = static_cast<HIGHCONTRASTW*>(value);
  contrast->dwFlags = g_high_contrast ? HCF_HIGHCONTRASTON : 0;
  return TRUE;
}

// The colour a window gives a label's background and text, as the label asks for it.
struct Answer {
  COLORREF brush;
  COLORREF text;
};
// Plays the part of a control about to paint: the window sets the text colour in the DC it is
// handed and returns a background brush. The text colour is therefore read only after the message.
// The brush stays the window's own and is not deleted here.
Answer ColourFor(HWND window, HWND control, UINT message = WM_CTLCOLORSTATIC) {
  win::MemoryDc dc(CreateCompatibleDC(nullptr));
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(window, message, reinterpret_cast<WPARAM>(dc.Get()), reinterpret_cast<LPARAM>(control)));
  LOGBRUSH drawn{};
  GetObjectW(brush, sizeof(drawn), &drawn);
  return {drawn.lbColor, GetTextColor(dc.Get())};
}

// SendMessageW returns only once the window has handled the message, so the result can be checked
// on the next line.
void Broadcast(HWND window, UINT message, WPARAM wparam, const wchar_t* area) {
  SendMessageW(window, message, wparam, reinterpret_cast<LPARAM>(area));
}

class ColoursTest : public testing::Test {
 protected:
  void SetUp() override {
    g_title_bars.clear();
    g_high_contrast = false;
    SetAppsLight(1);
  }
  void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme"); }

  ImportOverride<decltype(&DwmSetWindowAttribute)> title_bar_{__imp_DwmSetWindowAttribute, &RecordTitleBar};
  NoEvents events_;
};

TEST_F(ColoursTest, DarkAppModeDarkensTheWindowsAndFollowsAChangeAtOnce) {
  SetAppsLight(0);
  SettingsWindow window(events_);
  HWND label = window.Control(kThemeLabel);
  ASSERT_FALSE(g_title_bars.empty());
  EXPECT_EQ(g_title_bars.back().window, window.Handle());
  EXPECT_EQ(g_title_bars.back().attribute, 20u) << "the immersive dark mode attribute";
  EXPECT_TRUE(g_title_bars.back().dark);
  const Answer dark = ColourFor(window.Handle(), label);
  EXPECT_EQ(dark.brush, RGB(32, 32, 32));
  EXPECT_EQ(dark.text, RGB(240, 240, 240));
  EXPECT_EQ(ColourFor(window.Handle(), window.Control(kReminderName), WM_CTLCOLOREDIT).brush, RGB(45, 45, 45));
  ThemeMakerWindow maker(events_);
  EXPECT_TRUE(g_title_bars.back().dark);
  // The last recorded call now belongs to the maker, the newest window.
  EXPECT_EQ(g_title_bars.back().window, maker.Handle());
  EXPECT_EQ(ColourFor(maker.Handle(), maker.Control(kMakerTextLabel)).brush, RGB(32, 32, 32));

  SetAppsLight(1);
  Broadcast(window.Handle(), WM_SETTINGCHANGE, 0, L"ImmersiveColorSet");
  EXPECT_FALSE(g_title_bars.back().dark);
  EXPECT_EQ(ColourFor(window.Handle(), label).brush, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColourFor(window.Handle(), label).text, GetSysColor(COLOR_BTNTEXT));
  Broadcast(window.Handle(), WM_SETTINGCHANGE, 0, L"Policy");
  SetAppsLight(0);
  // The value is dark by now but the area named is not ImmersiveColorSet, so the window keeps its
  // light colours.
  Broadcast(window.Handle(), WM_SETTINGCHANGE, 0, L"Policy");
  EXPECT_EQ(ColourFor(window.Handle(), label).brush, GetSysColor(COLOR_BTNFACE)) << "another change is no news";
}

// The maker's preview shows which parts of a theme are clear with a checkerboard; in
// high contrast the window colour takes its place.
std::vector<COLORREF> PreviewCorners(const win::PictureBox& preview) {
  RECT client{};
  GetClientRect(preview.Handle(), &client);
  win::DibSection frame;
  frame.Reset(client.right, client.bottom);
  SendMessageW(preview.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(frame.Dc()), PRF_CLIENT);
  // The first two points lie eight pixels apart in one row, to fall on neighbouring squares; the
  // third is just inside the opposite corner.
  return {GetPixel(frame.Dc(), 1, 1), GetPixel(frame.Dc(), 9, 1), GetPixel(frame.Dc(), client.right - 2, client.bottom - 2)};
}

TEST_F(ColoursTest, HighContrastTakesTheSystemColoursAndWinsOverDark) {
  // Declared before the maker, so the replacement is still in place while the window is destroyed.
  ImportOverride<decltype(&SystemParametersInfoW)> parameters(__imp_SystemParametersInfoW, &ParametersWithHighContrast);
  g_real_parameters = parameters.Real();
  SetAppsLight(0);
  ThemeMakerWindow maker(events_);
  const std::vector<COLORREF> checkered = PreviewCorners(maker.Preview());
  EXPECT_NE(checkered[0], checkered[1]) << "two squares of the checkerboard";
  g_high_contrast = true;
  Broadcast(maker.Handle(), WM_SYSCOLORCHANGE, 0, nullptr);
  EXPECT_FALSE(g_title_bars.back().dark) << "high contrast wins over dark";
  EXPECT_EQ(ColourFor(maker.Handle(), maker.Control(kMakerTextLabel)).brush, GetSysColor(COLOR_BTNFACE));
  for (COLORREF corner : PreviewCorners(maker.Preview())) EXPECT_EQ(corner, GetSysColor(COLOR_WINDOW));
  g_high_contrast = false;
  // The way back is announced by the other message, with the action in wparam and no area name.
  Broadcast(maker.Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, nullptr);
  EXPECT_EQ(PreviewCorners(maker.Preview()), checkered) << "and back";
  EXPECT_TRUE(g_title_bars.back().dark);
}

}  // namespace
}  // namespace luvek::test

// The windows in the colours Windows asks for: dark when the user's app mode is dark
// (the personalisation value, in Wine's real registry), the system's own colours in
// high contrast (SystemParametersInfoW's answer replaced, as Wine has no switch for
// it), high contrast winning over dark, and each change followed at once as its
// broadcast arrives. The dark title bar is seen through DwmSetWindowAttribute's slot.
#include <windows.h>
#include <commctrl.h>
#include <dwmapi.h>
#include <gtest/gtest.h>

#include <memory>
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

constexpr wchar_t kPersonalize[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

void SetAppsLight(DWORD light) {
  win::RegKey key;
  RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(),
                  nullptr);
  RegSetValueExW(key.Get(), L"AppsUseLightTheme", 0, REG_DWORD,
                 reinterpret_cast<const BYTE*>(&light), sizeof(light));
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
Answer ColourFor(HWND window, HWND control, UINT message = WM_CTLCOLORSTATIC) {
  win::MemoryDc dc(CreateCompatibleDC(nullptr));
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      window, message, reinterpret_cast<WPARAM>(dc.Get()), reinterpret_cast<LPARAM>(control)));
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
  void TearDown() override {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
  }

  ImportOverride<decltype(&DwmSetWindowAttribute)> title_bar_{__imp_DwmSetWindowAttribute,
                                                              &RecordTitleBar};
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
  EXPECT_EQ(ColourFor(window.Handle(), window.Control(kReminderName), WM_CTLCOLOREDIT).brush,
            RGB(45, 45, 45));
  ThemeMakerWindow maker(events_);
  EXPECT_TRUE(g_title_bars.back().dark);
  EXPECT_EQ(g_title_bars.back().window, maker.Handle());
  EXPECT_EQ(ColourFor(maker.Handle(), maker.Control(kMakerTextLabel)).brush, RGB(32, 32, 32));

  SetAppsLight(1);
  Broadcast(window.Handle(), WM_SETTINGCHANGE, 0, L"ImmersiveColorSet");
  EXPECT_FALSE(g_title_bars.back().dark);
  EXPECT_EQ(ColourFor(window.Handle(), label).brush, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColourFor(window.Handle(), label).text, GetSysColor(COLOR_BTNTEXT));
  Broadcast(window.Handle(), WM_SETTINGCHANGE, 0, L"Policy");
  SetAppsLight(0);
  Broadcast(window.Handle(), WM_SETTINGCHANGE, 0, L"Policy");
  EXPECT_EQ(ColourFor(window.Handle(), label).brush, GetSysColor(COLOR_BTNFACE))
      << "another change is no news";
}

// A control as it draws itself, through WM_PRINTCLIENT as a screenshot would see it.
struct Drawn {
  win::DibSection pixels;
  int width = 0, height = 0;
  COLORREF At(int x, int y) const { return GetPixel(pixels.Dc(), x, y); }
  int BrightIn(const RECT& area) const {
    int bright = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) bright += GetGValue(At(x, y)) > 200;
    }
    return bright;
  }
};
std::unique_ptr<Drawn> Draw(HWND control) {
  auto drawn = std::make_unique<Drawn>();
  RECT client{};
  GetClientRect(control, &client);
  drawn->width = client.right;
  drawn->height = client.bottom;
  drawn->pixels.Reset(client.right, client.bottom);
  SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(drawn->pixels.Dc()),
               PRF_CLIENT | PRF_ERASEBKGND);
  return drawn;
}

// The keyboard cues show as they do once the user has pressed Tab.
void ShowKeyboardCues(HWND window) {
  SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

int FocusDotsOnRow(const Drawn& drawn, int y, COLORREF face, int from, int to) {
  int dots = 0;
  for (int x = from; x < to; ++x) dots += drawn.At(x, y) != face;
  return dots;
}

// Push buttons and the tab strip ignore the colours the window gives (with visual
// styles, as on Windows): in dark mode the window draws them in the scheme's colours,
// the focus rectangle included, and in light mode leaves them to the system again.
TEST_F(ColoursTest, DarkButtonsAndTabsAreDrawnInTheSchemesColours) {
  SetAppsLight(0);
  SettingsWindow window(events_);
  HWND button = window.Control(kAlignCenterRight);
  HWND disabled = window.Control(kEditTheme);
  HWND tabs = GetDlgItem(window.Handle(), kPages);
  ASSERT_TRUE(button && disabled && tabs);
  constexpr COLORREF kButton = RGB(51, 51, 51), kBorder = RGB(110, 110, 110),
                     kFace = RGB(32, 32, 32);

  auto drawn = Draw(button);
  const int middle = drawn->height / 2;
  EXPECT_EQ(drawn->At(0, middle), kBorder);
  EXPECT_EQ(drawn->At(2, middle), kButton);
  const RECT inside{4, 4, drawn->width - 4, drawn->height - 4};
  EXPECT_GT(drawn->BrightIn(inside), 10) << "light text";
  EXPECT_EQ(FocusDotsOnRow(*drawn, 3, kButton, 4, drawn->width - 4), 0) << "no focus, no rectangle";
  // Under the pointer a step lighter, pressed a step darker, as the button is told.
  SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(Draw(button)->At(2, middle), RGB(69, 69, 69));
  SendMessageW(button, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(Draw(button)->At(2, middle), RGB(40, 40, 40));
  SendMessageW(button, BM_SETSTATE, FALSE, 0);
  SendMessageW(button, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Draw(button)->At(2, middle), kButton);
  drawn = Draw(disabled);
  EXPECT_EQ(drawn->At(2, drawn->height / 2), kButton);
  EXPECT_EQ(drawn->BrightIn({4, 4, drawn->width - 4, drawn->height - 4}), 0) << "dimmed text";

  ShowKeyboardCues(window.Handle());
  SetFocus(button);
  drawn = Draw(button);
  EXPECT_GT(FocusDotsOnRow(*drawn, 3, kButton, 4, drawn->width - 4), drawn->width / 4)
      << "the focus rectangle shows";

  auto strip = Draw(tabs);
  RECT other{}, chosen{};
  SendMessageW(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&other));
  SendMessageW(tabs, TCM_GETITEMRECT, SendMessageW(tabs, TCM_GETCURSEL, 0, 0),
               reinterpret_cast<LPARAM>(&chosen));
  ASSERT_NE(other.left, chosen.left) << "the second tab is not the chosen one";
  EXPECT_EQ(strip->At(strip->width - 2, 1), kFace) << "the strip beside the tabs";
  EXPECT_EQ(strip->At(other.left + 2, other.top + 2), kButton) << "a tab not chosen";
  EXPECT_EQ(strip->At(chosen.left + 2, chosen.top + 2), kFace)
      << "the chosen tab, joined to its page";
  EXPECT_GT(strip->BrightIn(other), 10) << "light captions";
  SetFocus(tabs);
  strip = Draw(tabs);
  EXPECT_GT(FocusDotsOnRow(*strip, chosen.top + 1, kFace, chosen.left + 2, chosen.right - 2), 4)
      << "the focus rectangle on the chosen tab";

  // The maker's default button, Save, has the accent for its border.
  ThemeMakerWindow maker(events_);
  drawn = Draw(maker.Control(kMakerSave));
  EXPECT_EQ(drawn->At(0, drawn->height / 2), RGB(96, 180, 240));
  EXPECT_EQ(drawn->At(2, drawn->height / 2), kButton);

  SetAppsLight(1);
  Broadcast(window.Handle(), WM_SETTINGCHANGE, 0, L"ImmersiveColorSet");
  EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON)
      << "the system's button again";
  RECT place{};
  GetWindowRect(button, &place);
  MapWindowPoints(nullptr, GetParent(button), reinterpret_cast<POINT*>(&place), 2);
  win::WindowHandle plain(CreateWindowExW(
      0, WC_BUTTONW, L"", WS_CHILD | BS_PUSHBUTTON, place.left, place.top, place.right - place.left,
      place.bottom - place.top, GetParent(button), nullptr, nullptr, nullptr));
  drawn = Draw(button);
  EXPECT_EQ(drawn->At(4, 4), Draw(plain.Get())->At(4, 4)) << "as the system draws a push button";
  strip = Draw(tabs);
  EXPECT_NE(strip->At(other.left + 4, other.top + 4), kButton) << "the tabs drawn by the control";
}

// The maker's preview shows which parts of a theme are clear with a checkerboard; in
// high contrast the window colour takes its place.
std::vector<COLORREF> PreviewCorners(const win::PictureBox& preview) {
  RECT client{};
  GetClientRect(preview.Handle(), &client);
  win::DibSection frame;
  frame.Reset(client.right, client.bottom);
  SendMessageW(preview.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(frame.Dc()), PRF_CLIENT);
  return {GetPixel(frame.Dc(), 1, 1), GetPixel(frame.Dc(), 9, 1),
          GetPixel(frame.Dc(), client.right - 2, client.bottom - 2)};
}

TEST_F(ColoursTest, HighContrastTakesTheSystemColoursAndWinsOverDark) {
  ImportOverride<decltype(&SystemParametersInfoW)> parameters(__imp_SystemParametersInfoW,
                                                              &ParametersWithHighContrast);
  g_real_parameters = parameters.Real();
  SetAppsLight(0);
  ThemeMakerWindow maker(events_);
  const std::vector<COLORREF> checkered = PreviewCorners(maker.Preview());
  EXPECT_NE(checkered[0], checkered[1]) << "two squares of the checkerboard";
  g_high_contrast = true;
  Broadcast(maker.Handle(), WM_SYSCOLORCHANGE, 0, nullptr);
  EXPECT_FALSE(g_title_bars.back().dark) << "high contrast wins over dark";
  EXPECT_EQ(ColourFor(maker.Handle(), maker.Control(kMakerTextLabel)).brush,
            GetSysColor(COLOR_BTNFACE));
  for (COLORREF corner : PreviewCorners(maker.Preview()))
    EXPECT_EQ(corner, GetSysColor(COLOR_WINDOW));
  g_high_contrast = false;
  Broadcast(maker.Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, nullptr);
  EXPECT_EQ(PreviewCorners(maker.Preview()), checkered) << "and back";
  EXPECT_TRUE(g_title_bars.back().dark);
}

}  // namespace
}  // namespace luvek::test

// Windows and the overlay at the display's DPI. scripts/test runs these at 96 DPI with
// every other test and again at 144 DPI on a display of their own.
#include "win/dpi.h"

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/luvek_app.h"
#include "image/png_text_chunk.h"
#include "image/premultiply.h"
#include "overlay/remembered_place.h"
#include "settings/settings_store_win.h"
#include "support/gui_helpers.h"
#include "support/import_override.h"
#include "support/process_helpers.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_installer_win.h"
#include "themes/theme_renderer_win.h"
#include "ui/behaviour_page.h"
#include "win/application.h"
#include "win/controls.h"
#include "win/files.h"
#include "win/gdiplus.h"
#include "win/handles.h"
#include "win/png_loading.h"
#include "win/registry_key.h"
#include "win/screen.h"
#include "win/text.h"

extern "C" decltype(&SetWindowPos) __imp_SetWindowPos;
extern "C" decltype(&GetProcAddress) __imp_GetProcAddress;
extern "C" decltype(&CreateWindowExW) __imp_CreateWindowExW;
extern "C" decltype(&Gdiplus::DllExports::GdipGetGenericFontFamilySansSerif)
    __imp_GdipGetGenericFontFamilySansSerif;

namespace luvek::test {
namespace {

class DpiTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearStoredSettings();
    StoreText(kShowSplashValue, L"False");
    StoreText(kOpacityValue, L"255");
    RemoveTree(ThemesDir());
    ASSERT_TRUE(CreateThemesFolder());
  }
  void TearDown() override {
    RemoveTree(ThemesDir());
    ClearStoredSettings();
  }
};

RECT RectInParent(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST_F(DpiTest, SettingsWindowAndSplashScaleWithTheDpi) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND window = app.Window().Handle();
  const UINT dpi = win::WindowDpi(window);
  std::printf("DPI %u\n", dpi);
  RECT client{};
  GetClientRect(window, &client);
  // At least its width at 96 DPI, scaled; wider where the tabs' captions need it.
  EXPECT_GE(client.right, win::Scaled(kSettingsClientWidth, dpi));
  EXPECT_EQ(client.bottom, win::Scaled(SettingsClientHeight(), dpi));
  const struct {
    int id;
    RECT at96;  // left, top, right, bottom within its page
  } controls[] = {
      {kOpacityTracker, {70, 180, 70 + 205, 180 + 30}},
      {kAlignBottomRight, {182, 56, 182 + 96, 56 + 23}},
      {kThemeList, {96, 110, 96 + 182, 0}},
      {kReminderList, {9, 26, 9 + 176, 26 + 124}},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.id);
    const RECT rect = RectInParent(app.Window().Control(c.id));
    EXPECT_EQ(rect.left, win::Scaled(c.at96.left, dpi) + app.Window().PageIndent())
        << "its row's place, in the middle of the window";
    EXPECT_EQ(rect.top, win::Scaled(c.at96.top, dpi));
    EXPECT_EQ(rect.right - rect.left, win::Scaled(c.at96.right - c.at96.left, dpi));
    if (c.at96.bottom)
      EXPECT_EQ(rect.bottom - rect.top, win::Scaled(c.at96.bottom - c.at96.top, dpi));
  }
  LOGFONTW font{};
  GetObjectW(
      reinterpret_cast<HFONT>(SendMessageW(app.Window().Control(kClickThrough), WM_GETFONT, 0, 0)),
      sizeof(font), &font);
  EXPECT_EQ(font.lfHeight, -MulDiv(8, static_cast<int>(dpi), 72)) << "8 points at this DPI";

  SplashWindow splash;
  RECT bounds{};
  GetWindowRect(splash.Handle(), &bounds);
  EXPECT_EQ(bounds.right - bounds.left, win::Scaled(kSplashWidth, dpi));
  EXPECT_EQ(bounds.bottom - bounds.top, win::Scaled(kSplashHeight, dpi));
}

// Dragged onto a monitor of another DPI, the overlay is drawn for that DPI where the
// system puts it and stays where the user lets go. Wine has one monitor and sends no
// WM_DPICHANGED, so the messages of a real drag across the seam stand in.
TEST_F(DpiTest, OverlayDraggedOntoAMonitorOfAnotherDpiStaysWhereItIsLetGo) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND overlay = app.GetOverlay()->Window().Handle();
  const UINT old_dpi = win::WindowDpi(overlay);
  const UINT new_dpi = old_dpi == 144 ? 96 : 144;
  const int stored_width = app.GetOverlay()->Picture().Width();
  const int new_width = static_cast<int>(std::lround(stored_width * win::ScaleOf(new_dpi)));
  RECT before{};
  GetWindowRect(overlay, &before);

  SendMessageW(overlay, WM_ENTERSIZEMOVE, 0, 0);
  SetWindowPos(overlay, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT suggested{300, 200, 300 + new_width, 200 + (before.bottom - before.top)};
  SendMessageW(overlay, WM_DPICHANGED, MAKEWPARAM(new_dpi, new_dpi),
               reinterpret_cast<LPARAM>(&suggested));
  RECT during{};
  GetWindowRect(overlay, &during);
  EXPECT_EQ(during.left, 300) << "put back at its old place in the middle of the drag";
  EXPECT_EQ(during.top, 200);
  EXPECT_EQ(during.right - during.left, new_width) << "drawn for the new DPI";
  SetWindowPos(overlay, nullptr, 320, 210, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(overlay, WM_EXITSIZEMOVE, 0, 0);

  RECT after{};
  GetWindowRect(overlay, &after);
  EXPECT_EQ(after.left, 320);
  EXPECT_EQ(after.top, 210);
  EXPECT_EQ(after.right - after.left, new_width);
  SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);  // back to the tray, saving
  EXPECT_EQ(Stored(kAlignmentValue), L"user");
  const std::optional<RememberedPlace> place = PlaceFromText(win::ToU16(Stored(kPositionValue)));
  ASSERT_TRUE(place) << Stored(kPositionValue);
  const win::MonitorWorkArea area = win::WorkAreaOfWindow(overlay);
  EXPECT_EQ(place->monitor.device, win::ToU16(area.device));
  const Point corner = PointForPlace(win::RectOf(area.work), *place, after.right - after.left,
                                     after.bottom - after.top);
  EXPECT_EQ(corner.x, 320) << "the place stored is where the user let go";
  EXPECT_EQ(corner.y, 210);
}

// Moved onto a monitor of another DPI, a window lays itself out again at the place the
// system suggests. Wine has one monitor, so the message the system would send stands in.
TEST_F(DpiTest, WindowsLayOutAgainWhenTheirDpiChanges) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuMakeTheme, 0);
  ASSERT_TRUE(app.Maker());
  const struct {
    HWND window;
    HWND control;
    int client_width;  // at 96 DPI, at least
    int control_left;
    bool indented;
  } windows[] = {
      {app.Window().Handle(), app.Window().Control(kAlignBottomRight), kSettingsClientWidth, 182,
       true},
      {app.Maker()->Handle(), app.Maker()->Control(kMakerSave), 460, 295, false},
  };
  for (const UINT dpi : {192u, 120u, 96u}) {
    for (const auto& w : windows) {
      SCOPED_TRACE(testing::Message() << "DPI " << dpi << ", " << WindowText(w.window));
      RECT suggested{100, 80, 700, 600};
      SendMessageW(w.window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
      RECT outer{};
      GetWindowRect(w.window, &outer);
      EXPECT_EQ(outer.left, 100);
      EXPECT_EQ(outer.top, 80);
      RECT client{};
      GetClientRect(w.window, &client);
      EXPECT_GE(client.right, win::Scaled(w.client_width, dpi));
      EXPECT_LE(client.right, win::Scaled(w.client_width + 40, dpi)) << "grown only for its texts";
      const int indent = w.indented ? app.Window().PageIndent() : 0;
      EXPECT_EQ(RectInParent(w.control).left, win::Scaled(w.control_left, dpi) + indent);
      LOGFONTW font{};
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w.control, WM_GETFONT, 0, 0)), sizeof(font),
                 &font);
      EXPECT_EQ(font.lfHeight, -MulDiv(8, static_cast<int>(dpi), 72));
    }
  }
  EXPECT_TRUE(app.Maker()->Preview().HasPicture()) << "the preview drawn again";
}

// Moving a window to the suggested place can land it mostly on a third monitor, and
// the system then sends a second WM_DPICHANGED while the first is handled. Wine sends
// none, so the window's own move sends it here: the window must end laid out for the
// last DPI, not the first.
HWND g_nesting_window = nullptr;
UINT g_nested_dpi = 0;
RECT g_nested_suggestion{};
decltype(&SetWindowPos) g_real_set_window_pos = nullptr;

BOOL WINAPI SetWindowPosLandingOnAnotherDpi(HWND window, HWND after, int x, int y, int cx, int cy,
                                            UINT flags) {
  const BOOL moved = g_real_set_window_pos(window, after, x, y, cx, cy, flags);
  if (window == g_nesting_window && g_nested_dpi != 0) {
    const UINT dpi = std::exchange(g_nested_dpi, 0);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&g_nested_suggestion));
  }
  return moved;
}

TEST_F(DpiTest, NestedDpiChangeLeavesTheWindowLaidOutForTheLast) {
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  SendMessageW(win::Application::Current()->Handle(), WM_COMMAND, kMenuMakeTheme, 0);
  ASSERT_TRUE(app.Maker());
  const struct {
    HWND window;
    HWND control;
    int client_width;  // at 96 DPI
  } windows[] = {
      {app.Window().Handle(), app.Window().Control(kClickThrough), kSettingsClientWidth},
      {app.Maker()->Handle(), app.Maker()->Control(kMakerSave), 460},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(WindowText(w.window));
    test::ImportOverride<decltype(&SetWindowPos)> nest(__imp_SetWindowPos,
                                                       &SetWindowPosLandingOnAnotherDpi);
    g_real_set_window_pos = nest.Real();
    g_nesting_window = w.window;
    g_nested_dpi = 120;
    g_nested_suggestion = {400, 300, 900, 800};
    RECT first{100, 80, 700, 600};
    SendMessageW(w.window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&first));
    g_nesting_window = nullptr;
    ASSERT_EQ(g_nested_dpi, 0u) << "the window was not moved";
    RECT outer{};
    GetWindowRect(w.window, &outer);
    EXPECT_EQ(outer.left, 400) << "at the last suggested place";
    EXPECT_EQ(outer.top, 300);
    RECT client{};
    GetClientRect(w.window, &client);
    EXPECT_GE(client.right, win::Scaled(w.client_width, 120));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w.control, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(8, 120, 72)) << "the controls in the last DPI's font";
  }
}

// Placed onto a monitor of another DPI, each overlay is told so from within its own
// move and grows; the others at its corner must make room for the size it has now,
// not the one it had when the placing began. Wine sends no WM_DPICHANGED, so each
// overlay's first move of a placing sends it here, as the system would.
std::vector<HWND> g_moved_onto_another_dpi;
UINT g_dpi_there = 0;

BOOL WINAPI SetWindowPosOntoAnotherDpi(HWND window, HWND after, int x, int y, int cx, int cy,
                                       UINT flags) {
  const BOOL moved = g_real_set_window_pos(window, after, x, y, cx, cy, flags);
  const auto told =
      std::find(g_moved_onto_another_dpi.begin(), g_moved_onto_another_dpi.end(), window);
  if (!(flags & SWP_NOMOVE) && told != g_moved_onto_another_dpi.end()) {
    g_moved_onto_another_dpi.erase(told);
    RECT suggested{};
    GetWindowRect(window, &suggested);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(g_dpi_there, g_dpi_there),
                 reinterpret_cast<LPARAM>(&suggested));
  }
  return moved;
}

TEST_F(DpiTest, OverlaysAtOneCornerDoNotOverlapWhenPlacingThemChangesTheirDpi) {
  win::RegistryKey second(HKEY_CURRENT_USER);
  ASSERT_TRUE(second.OpenKey(ReminderKeyPath(2), true));
  second.WriteString(kAlignmentValue, L"br");
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  ASSERT_TRUE(app.GetOverlay(0) && app.GetOverlay(1));
  HWND overlays[] = {app.GetOverlay(0)->Window().Handle(), app.GetOverlay(1)->Window().Handle()};
  g_dpi_there = win::WindowDpi(overlays[0]) == 144 ? 96 : 144;
  const long new_height =
      std::lround(app.GetOverlay(0)->Source().Height() * win::ScaleOf(g_dpi_there));
  {
    ImportOverride<decltype(&SetWindowPos)> move(__imp_SetWindowPos, &SetWindowPosOntoAnotherDpi);
    g_real_set_window_pos = move.Real();
    g_moved_onto_another_dpi.assign(std::begin(overlays), std::end(overlays));
    SendMessageW(win::Application::Current()->Handle(), WM_DISPLAYCHANGE, 32,
                 MAKELPARAM(1920, 1080));
    ASSERT_TRUE(g_moved_onto_another_dpi.empty()) << "each overlay was moved";
  }
  PumpMessages(200);
  RECT first{};
  RECT other{};
  GetWindowRect(overlays[0], &first);
  GetWindowRect(overlays[1], &other);
  EXPECT_EQ(first.bottom - first.top, new_height) << "drawn for the DPI there";
  EXPECT_EQ(other.bottom - other.top, new_height);
  RECT overlap{};
  EXPECT_FALSE(IntersectRect(&overlap, &first, &other))
      << first.left << "," << first.top << "," << first.right << "," << first.bottom << " and "
      << other.left << "," << other.top << "," << other.right << "," << other.bottom;
  EXPECT_EQ(first.right, other.right) << "in the same column";
  const RECT work = win::WorkArea();
  EXPECT_EQ(std::max(first.bottom, other.bottom), work.bottom) << "at the corner";
}

// The scaling of the primary monitor changed since sign-in, and the system's DPI is
// still the old one. Wine's two are always equal, so the monitor's is answered here.
decltype(&GetProcAddress) g_real_get_proc_address = nullptr;

HRESULT WINAPI PrimaryMonitorAt168(HMONITOR, int, UINT* dpi_x, UINT* dpi_y) {
  *dpi_x = *dpi_y = 168;
  return S_OK;
}

FARPROC WINAPI ProcAddressWithMonitorDpi(HMODULE module, const char* name) {
  if (reinterpret_cast<std::uintptr_t>(name) > 0xFFFF &&
      std::string_view(name) == "GetDpiForMonitor") {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&PrimaryMonitorAt168));
  }
  return g_real_get_proc_address(module, name);
}

TEST_F(DpiTest, SplashTakesThePrimaryMonitorsDpiNow) {
  ImportOverride<decltype(&GetProcAddress)> monitor_dpi(__imp_GetProcAddress,
                                                        &ProcAddressWithMonitorDpi);
  g_real_get_proc_address = monitor_dpi.Real();
  SplashWindow splash;
  RECT bounds{};
  GetWindowRect(splash.Handle(), &bounds);
  EXPECT_EQ(bounds.right - bounds.left, win::Scaled(kSplashWidth, 168));
  EXPECT_EQ(bounds.bottom - bounds.top, win::Scaled(kSplashHeight, 168));
}

// After a dock, an undock or a change of scaling without signing out, a monitor's DPI
// is no longer the system's, which stays as it was at sign-in. Wine's are always the
// same: the monitor's answer is replaced here, and the overlay's picture must be made
// for it, both when the monitor has it from the start and when the window is made on
// a monitor of another DPI than the one its picture was first made for (no
// WM_DPICHANGED comes then).
UINT g_monitor_dpi = 0;
UINT g_monitor_dpi_once_made = 0;  // from the overlay window's making on
decltype(&CreateWindowExW) g_real_create_window = nullptr;

HRESULT WINAPI MonitorAtItsDpi(HMONITOR, int, UINT* dpi_x, UINT* dpi_y) {
  *dpi_x = *dpi_y = g_monitor_dpi;
  return S_OK;
}

FARPROC WINAPI ProcAddressWithOwnMonitorDpi(HMODULE module, const char* name) {
  if (reinterpret_cast<std::uintptr_t>(name) > 0xFFFF &&
      std::string_view(name) == "GetDpiForMonitor") {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&MonitorAtItsDpi));
  }
  return g_real_get_proc_address(module, name);
}

HWND WINAPI CreateWindowOnAnotherMonitor(DWORD ex_style, LPCWSTR class_name, LPCWSTR caption,
                                         DWORD style, int x, int y, int width, int height,
                                         HWND parent, HMENU menu, HINSTANCE instance,
                                         LPVOID param) {
  if (reinterpret_cast<std::uintptr_t>(class_name) > 0xFFFF &&
      std::wstring_view(class_name) == L"LuvekMark") {
    g_monitor_dpi = g_monitor_dpi_once_made;
  }
  return g_real_create_window(ex_style, class_name, caption, style, x, y, width, height, parent,
                              menu, instance, param);
}

TEST_F(DpiTest, OverlayPictureIsMadeForItsMonitorsDpiNotTheSystems) {
  ASSERT_TRUE(CopyFileW((WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR") + L"\\basn6a08.png").c_str(),
                        (ThemesDir() + L"Plain.lvkt").c_str(), FALSE));
  StoreText(kThemeIdValue, L"Plain");
  const UINT system = win::SystemDpi();
  const UINT monitor = system == 144 ? 96 : 144;
  const struct {
    const char* what;
    UINT before_the_window;
  } cases[] = {{"the monitor's DPI from the start", monitor},
               {"the window made on another monitor", system}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ImportOverride<decltype(&GetProcAddress)> monitor_dpi(__imp_GetProcAddress,
                                                          &ProcAddressWithOwnMonitorDpi);
    g_real_get_proc_address = monitor_dpi.Real();
    ImportOverride<decltype(&CreateWindowExW)> made(__imp_CreateWindowExW,
                                                    &CreateWindowOnAnotherMonitor);
    g_real_create_window = made.Real();
    g_monitor_dpi = c.before_the_window;
    g_monitor_dpi_once_made = monitor;
    LuvekApp app(LuvekApp::StartScreens::kSkipped);
    const long side = std::lround(32 * win::ScaleOf(monitor));
    EXPECT_EQ(app.GetOverlay()->ShownWidth(), side) << "the system is at " << system;
    EXPECT_EQ(app.GetOverlay()->ShownHeight(), side);
    RECT bounds{};
    GetWindowRect(app.GetOverlay()->Window().Handle(), &bounds);
    EXPECT_EQ(bounds.right - bounds.left, side);
    EXPECT_EQ(bounds.bottom - bounds.top, side);
    const RECT work = win::WorkArea();
    EXPECT_EQ(bounds.bottom, work.bottom) << "placed with the size it has";
  }
}

// A check box is as wide as its label and its box at the window's DPI, not at the
// system's: on a monitor of 200 % beside one of 100 % the box is twice as wide.
TEST_F(DpiTest, CheckBoxesMakeRoomForTheirBoxAtTheWindowsDpi) {
  const auto check_width_for_dpi =
      reinterpret_cast<int(WINAPI*)(int, UINT)>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  ASSERT_TRUE(check_width_for_dpi);
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND window = app.Window().Handle();
  RECT suggested{100, 80, 700, 600};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  const int check_boxes[] = {kClickThrough,    kStartWithWindows, kShowSplash,
                             kFadeUnderCursor, kOutOfTheWay,      kHideFromCapture};
  for (const int id : check_boxes) {
    HWND box = app.Window().Control(id);
    SCOPED_TRACE(WindowText(box));
    const std::wstring text = WindowText(box);
    win::WindowDc screen(nullptr);
    HGDIOBJ old =
        SelectObject(screen.Get(), reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(screen.Get(), old);
    EXPECT_GE(RectInParent(box).right - RectInParent(box).left,
              extent.cx + check_width_for_dpi(SM_CXMENUCHECK, 192));
  }
}

// A made theme is drawn again from its recipe at the DPI: what the screen shows is the
// rendering at that scale, pixel for pixel, not the stored picture stretched.
TEST_F(DpiTest, MadeThemeIsDrawnAgainAtTheDpi) {
  ThemeRecipe recipe;
  recipe.text = u"Rest your eyes";
  ASSERT_TRUE(WriteThemeFile(MakeThemeFile(recipe), ThemesDir() + L"Eyes.lvkt", false));
  StoreText(kThemeIdValue, L"Eyes");
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND overlay = app.GetOverlay()->Window().Handle();
  const RenderedTheme expected = RenderRecipe(recipe, win::ScaleOf(win::WindowDpi(overlay)));
  PumpMessages(500);
  RECT bounds{};
  GetWindowRect(overlay, &bounds);
  ASSERT_EQ(bounds.right - bounds.left, expected.width);
  ASSERT_EQ(bounds.bottom - bounds.top, expected.height);
  const std::vector<std::uint8_t> shown =
      CaptureScreen(bounds.left, bounds.top, expected.width, expected.height);
  ASSERT_EQ(shown.size(), expected.bgra.size());
  int wrong = 0;
  for (std::size_t i = 0; i < shown.size(); i += 4) {
    for (int k = 0; k < 3; ++k) {
      wrong += shown[i + k] != PremultiplyChannel(expected.bgra[i + k], expected.bgra[i + 3]);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(DpiTest, OtherThemesAreResampled) {
  ASSERT_TRUE(CopyFileW((WindowsPathFromEnv(L"LUVEK_PNGSUITE_DIR") + L"\\basn6a08.png").c_str(),
                        (ThemesDir() + L"Plain.lvkt").c_str(), FALSE));
  StoreText(kThemeIdValue, L"Plain");
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  HWND overlay = app.GetOverlay()->Window().Handle();
  const double scale = win::ScaleOf(win::WindowDpi(overlay));
  RECT bounds{};
  GetWindowRect(overlay, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, std::lround(32 * scale));
  EXPECT_EQ(bounds.bottom - bounds.top, std::lround(32 * scale));
}

// Windows always has a sans-serif font that GDI+ draws a missing family in (Microsoft
// Sans Serif); Wine here has none of those it looks for. While this lives, GDI+ is given
// DejaVu Sans Mono to stand in, and forgets it afterwards.
class SansSerifStandIn {
 public:
  SansSerifStandIn() : answer_(__imp_GdipGetGenericFontFamilySansSerif, &Monospace) {}
  ~SansSerifStandIn() {
    delete static_cast<Gdiplus::FontFamily*>(
        std::exchange(Gdiplus::_GdipFontFamilyCachedGenericSansSerif, nullptr));
  }

 private:
  static Gdiplus::GpStatus WINGDIPAPI Monospace(Gdiplus::GpFontFamily** family) {
    return Gdiplus::DllExports::GdipCreateFontFamilyFromName(L"DejaVu Sans Mono", nullptr, family);
  }
  ImportOverride<decltype(&Gdiplus::DllExports::GdipGetGenericFontFamilySansSerif)> answer_;
};

// A made theme is drawn again only when this machine draws it as its picture shows it.
// A theme made on another machine names a font not installed here, and one whose recipe
// is not its picture's (another text's recipe put into the file) describes another
// picture: both keep their stored picture, resampled, at every DPI. Their files are
// made here as those would be: a sound theme's picture with the recipe swapped.
TEST_F(DpiTest, MadeThemeThisMachineCannotDrawAsItsPictureIsResampled) {
  if (win::SystemDpi() == win::kBaseDpi) GTEST_SKIP() << "at 96 DPI every theme shows its picture";
  const SansSerifStandIn stand_in;
  ThemeRecipe drawn;
  drawn.text = u"Rest your eyes";
  const std::vector<std::uint8_t> picture = MakeThemeFile(drawn);
  ASSERT_FALSE(picture.empty());
  ThemeRecipe other_font = drawn;
  other_font.font_family = u"Luvek Missing Sans";
  ThemeRecipe other_text = drawn;
  other_text.text = u"Rest your eyes and stretch";
  const struct {
    const char* what;
    ThemeRecipe stored;
  } cases[] = {{"a font not installed here", other_font}, {"another text's recipe", other_text}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring path = ThemesDir() + L"Swapped.lvkt";
    ASSERT_TRUE(WriteThemeFile(WithTextChunk(picture, kRecipeKeyword, SerializeRecipe(c.stored)),
                               path, win::FileExists(path)));
    ASSERT_EQ(ReadThemeRecipe(path), std::optional(c.stored));
    const PngImage stored = LoadPngFromFile(path);
    StoreText(kThemeIdValue, L"Swapped");
    LuvekApp app(LuvekApp::StartScreens::kSkipped);
    ASSERT_EQ(app.CurrentSettings().reminders[0].theme_id, L"Swapped");
    const double scale = win::ScaleOf(win::WindowDpi(app.GetOverlay()->Window().Handle()));
    const PngImage& shown = app.GetOverlay()->Picture();
    EXPECT_EQ(shown.Width(), stored.Width()) << "the stored picture, not a new drawing";
    EXPECT_EQ(shown.Height(), stored.Height());
    EXPECT_EQ(app.GetOverlay()->ShownWidth(), std::lround(stored.Width() * scale));
    EXPECT_EQ(app.GetOverlay()->ShownHeight(), std::lround(stored.Height() * scale));
  }
}

// A drop-down list widened to its entries leaves room for its widest entry, its arrow
// (as wide as one scroll bar at the DPI) and its edges. GetSystemMetrics answers at the
// system's DPI already: scaled by the DPI once more, the arrow's room is half as wide
// again at 144 DPI.
TEST_F(DpiTest, ListWidenedToItsEntriesLeavesRoomForOneArrowAtTheDpi) {
  const auto metric_for_dpi = reinterpret_cast<int(WINAPI*)(int, UINT)>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  ASSERT_TRUE(metric_for_dpi);
  const UINT dpi = win::SystemDpi();
  win::WindowHandle parent(CreateWindowExW(0, L"STATIC", L"lists", WS_POPUP, 0, 0, 600, 200,
                                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(parent.Get());
  HWND list = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0,
                              40, 200, parent.Get(), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(list);
  const win::GdiObject font = win::CreateFormFont(dpi);
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
  const std::wstring widest_entry = L"The system's notification sound";
  for (const wchar_t* entry : {L"Short", widest_entry.c_str(), L"Middling entry"}) {
    win::AddComboItem(list, entry);
  }

  win::WidenToEntries(list, dpi);
  win::WindowDc screen(nullptr);
  win::SelectGuard select(screen.Get(), static_cast<HFONT>(font.Get()));
  SIZE extent{};
  GetTextExtentPoint32W(screen.Get(), widest_entry.c_str(), static_cast<int>(widest_entry.size()),
                        &extent);
  RECT outer{};
  GetWindowRect(list, &outer);
  EXPECT_EQ(outer.right - outer.left,
            extent.cx + metric_for_dpi(SM_CXVSCROLL, dpi) + win::Scaled(12, dpi))
      << "at " << dpi << " DPI, the scroll bar " << metric_for_dpi(SM_CXVSCROLL, dpi) << " wide";
}

}  // namespace
}  // namespace luvek::test

// Draws what Windows shows of three reminders over a desktop picture, for the README.
// Under Wine, with no compositor, a layered window's per-pixel alpha is not blended
// with what lies under it on the screen; so the program is built in this process, as
// the tests build it, and each overlay's own picture is laid over the desktop picture
// at its window's place, with its alpha and opacity, as the desktop compositor does.
// Usage: luvek_desktop_shot DESKTOP.png OUT.png (run in a scratch Wine prefix).
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/luvek_app.h"
#include "settings/settings_store_win.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_installer_win.h"
#include "themes/theme_renderer_win.h"
#include "win/application.h"
#include "win/com.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/png_encoder.h"
#include "win/png_loading.h"

namespace luvek {
namespace {

struct Sample {
  const wchar_t* name;
  std::u16string text;
  std::uint32_t colour;
  Alignment alignment;
  int opacity;
};

const Sample kSamples[] = {
    {L"Stretch", u"Stretch your legs", 0xFFFFFF, Alignment::kBottomRight, 255},
    {L"Water", u"Drink water", 0x7FD4FF, Alignment::kBottomRight, 220},
    {L"Eyes", u"Look away from the screen", 0xFFD27F, Alignment::kCentreRight, 200},
};

// Three reminders with a made text each, stored as the program stores them.
void StoreSamples() {
  win::ForceDirectories(ThemesDir());
  Settings settings;
  settings.show_splash = false;
  settings.reminders.clear();
  int number = 1;
  for (const Sample& sample : kSamples) {
    ThemeRecipe recipe;
    recipe.text = sample.text;
    recipe.text_colour = sample.colour;
    const std::wstring id(sample.text.begin(), sample.text.end());
    if (!WriteThemeFile(MakeThemeFile(recipe), ThemesDir() + id + L".lvkt", true)) {
      throw std::runtime_error("cannot write a theme");
    }
    Reminder reminder;
    reminder.number = number++;
    reminder.name = sample.name;
    reminder.theme_id = id;
    reminder.alignment = sample.alignment;
    reminder.opacity = sample.opacity;
    settings.reminders.push_back(reminder);
  }
  SaveSettings(settings);
}

void Pump(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// `desktop` as blue, green, red, alpha rows; the picture's straight alpha times the
// overlay's opacity says how much of it covers the desktop.
void LayOver(std::vector<std::uint8_t>& desktop, int width, int height, const PngImage& picture,
             RECT at, int opacity) {
  for (int y = 0; y < picture.Height(); ++y) {
    const int row = at.top + y;
    if (row < 0 || row >= height) continue;
    const std::uint8_t* colour = picture.Scanline(y);
    const std::uint8_t* alpha = picture.AlphaScanline(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const int column = at.left + x;
      if (column < 0 || column >= width) continue;
      const int cover = alpha[x] * opacity;  // out of 255 * 255
      std::uint8_t* pixel = &desktop[(static_cast<std::size_t>(row) * width + column) * 4];
      for (int c = 0; c < 3; ++c) {
        pixel[c] = static_cast<std::uint8_t>(
            (colour[3 * x + c] * cover + pixel[c] * (65025 - cover)) / 65025);
      }
    }
  }
}

int Run(const std::wstring& desktop_path, const std::wstring& out_path) {
  StoreSamples();
  const PngImage background = LoadPngFromFile(desktop_path);
  const int width = background.Width();
  const int height = background.Height();
  std::vector<std::uint8_t> shot(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = &shot[(static_cast<std::size_t>(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c) pixel[c] = background.Scanline(y)[3 * x + c];
      pixel[3] = 255;
    }
  }
  LuvekApp app(LuvekApp::StartScreens::kSkipped);
  Pump(1500);  // the fade-in
  for (std::size_t i = 0; i < app.ReminderCount(); ++i) {
    Overlay* overlay = app.GetOverlay(i);
    if (!overlay || !app.OverlayShown(i)) continue;
    RECT bounds{};
    GetWindowRect(overlay->Window().Handle(), &bounds);
    LayOver(shot, width, height, overlay->Picture(), bounds, app.OverlayAlpha(i));
  }
  const std::vector<std::uint8_t> file = win::EncodePng(width, height, shot);
  win::FileHandle out(
      CreateFileW(out_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  if (!out ||
      !WriteFile(out.Get(), file.data(), static_cast<DWORD>(file.size()), &written, nullptr) ||
      written != file.size()) {
    throw std::runtime_error("cannot write the picture");
  }
  return 0;
}

}  // namespace
}  // namespace luvek

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: luvek_desktop_shot DESKTOP.png OUT.png\n", stderr);
    return 2;
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  luvek::win::ComInit com;
  luvek::win::Application application;
  try {
    return luvek::Run(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "luvek_desktop_shot: %s\n", e.what());
    return 1;
  }
}

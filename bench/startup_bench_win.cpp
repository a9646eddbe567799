// What the program's start costs with a saved theme: the time to build everything the
// start builds (settings, windows, tray icon, overlay, theme list), and how often it
// opens the theme's file, starts a picture codec (one per decode) and asks the shell
// for the themes folder. The program is built inside this process, without the splash,
// as the Wine tests build it. Run it in a fresh Wine prefix (scripts/with-wine): it
// stores settings and a made theme.
//   luvek_startup_bench [repetitions, default 20]
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/luvek_app.h"
#include "settings/settings_store_win.h"
#include "support/import_override.h"
#include "support/resource_usage.h"
#include "themes/theme_catalogue_win.h"
#include "themes/theme_installer_win.h"
#include "themes/theme_renderer_win.h"
#include "win/application.h"
#include "win/com.h"
#include "win/registry_key.h"

extern "C" decltype(&CreateFileW) __imp_CreateFileW;
extern "C" decltype(&CoCreateInstance) __imp_CoCreateInstance;
extern "C" decltype(&SHGetFolderPathW) __imp_SHGetFolderPathW;

namespace {

using luvek::test::ImportOverride;

struct Counts {
  int theme_file_opens = 0;
  int codecs = 0;
  int folder_asks = 0;
};
Counts counts;
ImportOverride<decltype(&CreateFileW)>* file_override = nullptr;
ImportOverride<decltype(&CoCreateInstance)>* codec_override = nullptr;
ImportOverride<decltype(&SHGetFolderPathW)>* folder_override = nullptr;

HANDLE WINAPI CountingCreateFile(LPCWSTR path, DWORD access, DWORD share,
                                 LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                 HANDLE model) {
  const std::wstring name = path ? path : L"";
  if (name.size() >= 5 && name.compare(name.size() - 5, 5, L".lvkt") == 0)
    ++counts.theme_file_opens;
  return file_override->Real()(path, access, share, security, disposition, flags, model);
}

HRESULT WINAPI CountingCoCreateInstance(REFCLSID id, LPUNKNOWN outer, DWORD context, REFIID iid,
                                        LPVOID* object) {
  ++counts.codecs;
  return codec_override->Real()(id, outer, context, iid, object);
}

HRESULT WINAPI CountingFolderPath(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path) {
  ++counts.folder_asks;
  return folder_override->Real()(owner, folder, token, flags, path);
}

void StoreTheme(const wchar_t* id) {
  luvek::win::RegistryKey registry(HKEY_CURRENT_USER);
  registry.OpenKey(luvek::kSettingsKey, true);
  registry.WriteString(luvek::kThemeIdValue, id);
  registry.WriteBool(luvek::kShowSplashValue, false);
}

// One start and end of the program; the time of the start alone, in milliseconds.
double TimedStart() {
  const auto start = std::chrono::steady_clock::now();
  auto app = std::make_unique<luvek::LuvekApp>(luvek::LuvekApp::StartScreens::kSkipped);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  app.reset();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  return ms;
}

void Measure(const wchar_t* what, const wchar_t* id, int repetitions) {
  StoreTheme(id);
  TimedStart();  // the first start also loads the system's libraries
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) times.push_back(TimedStart());
  std::sort(times.begin(), times.end());
  counts = {};
  {
    ImportOverride<decltype(&CreateFileW)> files(__imp_CreateFileW, &CountingCreateFile);
    ImportOverride<decltype(&CoCreateInstance)> codecs(__imp_CoCreateInstance,
                                                       &CountingCoCreateInstance);
    ImportOverride<decltype(&SHGetFolderPathW)> folders(__imp_SHGetFolderPathW,
                                                        &CountingFolderPath);
    file_override = &files;
    codec_override = &codecs;
    folder_override = &folders;
    TimedStart();
  }
  std::printf(
      "%-28ls start %7.2f ms (median of %d)  theme file opened %d x, codecs started %d x, "
      "themes folder asked %d x\n",
      what, times[times.size() / 2], repetitions, counts.theme_file_opens, counts.codecs,
      counts.folder_asks);
}

}  // namespace

// Where the private memory of a first start goes, step by step, before any other start
// of this process has warmed a cache.
void PrintMemoryStep(const char* step, std::uint64_t& last) {
  const std::uint64_t now = luvek::test::CurrentResourceUsage().private_kib;
  std::printf("  %-52s %6llu KiB (+%llu)\n", step, static_cast<unsigned long long>(now),
              static_cast<unsigned long long>(now - std::min(now, last)));
  last = now;
}

int wmain(int argc, wchar_t** argv) {
  const int repetitions = argc > 1 ? std::max(1, _wtoi(argv[1])) : 20;
  std::uint64_t memory = 0;
  std::printf("private memory of the first start:\n");
  PrintMemoryStep("the process, before the program", memory);
  luvek::win::ComInit com;
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES |
                                          ICC_UPDOWN_CLASS | ICC_HOTKEY_CLASS};
  InitCommonControlsEx(&controls);
  luvek::win::Application application;
  PrintMemoryStep("COM, the common controls, the hidden window", memory);
  {
    StoreTheme(L"Default");
    luvek::LuvekApp app(luvek::LuvekApp::StartScreens::kSkipped);
    PrintMemoryStep("the start: settings, windows, tray icon, overlay", memory);
    app.Window().BuildPages();
    PrintMemoryStep("the settings window's pages built", memory);
    SendMessageW(application.Handle(), WM_COMMAND, luvek::kMenuAppSettings, 0);
    PrintMemoryStep("the settings window opened", memory);
    SendMessageW(app.Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    PrintMemoryStep("closed to the tray", memory);
    SendMessageW(application.Handle(), WM_COMMAND, luvek::kMenuMakeTheme, 0);
    PrintMemoryStep("the theme maker opened (GDI+ started)", memory);
  }
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  PrintMemoryStep("after the program ended", memory);
  luvek::ThemeRecipe recipe;  // "Drink water", 28 points, outline and shadow
  if (!luvek::CreateThemesFolder() ||
      !luvek::WriteThemeFile(luvek::MakeThemeFile(recipe), luvek::ThemeFilePath(L"Bench"), true)) {
    std::fprintf(stderr, "cannot write the theme\n");
    return 1;
  }
  Measure(L"made theme \"Bench\"", L"Bench", repetitions);
  Measure(L"built-in theme", L"Default", repetitions);
  return 0;
}

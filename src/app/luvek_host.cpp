#include "app/luvek_host.h"

#include "settings/settings_store.h"
#include "themes/theme_folders.h"
#include "win/application.h"
#include "win/error.h"
#include "win/files.h"
#include "win/screen.h"

namespace luvek {
namespace {

const win::WindowClass& HostClass() {
  static const win::WindowClass window_class(L"TLuvekUIHost", &win::Window::Procedure);
  return window_class;
}

}  // namespace

TLuvekUIHost::TLuvekUIHost() {
  try {
    FormCreate();
  } catch (const std::exception& e) {
    // A failed start-up step abandons the rest of it; the program still starts.
    win::ShowErrorBox(win::DescribeException(e));
  }
  win::WindowParams params;
  params.class_name = HostClass().Name();
  params.caption = kHostCaption;
  params.style = WS_POPUP;
  params.ex_style = 0;  // never WS_EX_APPWINDOW: the host must not get a taskbar button
  params.x = left_;
  params.y = 0;
  params.width = kHostWidth;
  params.height = kHostHeight;
  params.owner = win::Application::Current()->Handle();
  CreateHandle(params);
}

void TLuvekUIHost::FormCreate() {
  InitSettings();
  // Ten screen widths to the right lies beyond every monitor of any usual layout.
  left_ = 10 * win::ScreenWidth();
  if (AppSettings.showsplash) {
    SplashForm = std::make_unique<TSplashUI>();
    SplashForm->Show();
  }
  const std::wstring themes = ThemesDir();
  if (!win::DirectoryExists(themes)) win::ForceDirectories(themes);
}

void TLuvekUIHost::ShowAtStart() {
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
}

LRESULT TLuvekUIHost::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) ShowWindow(Handle(), SW_HIDE);
      break;
    case WM_CLOSE:
      win::Application::Current()->Terminate();
      return 0;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace luvek

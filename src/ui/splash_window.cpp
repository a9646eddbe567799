#include "ui/splash_window.h"

#include <utility>

#include "ui/centring.h"
#include "win/application.h"
#include "win/dpi.h"
#include "win/png_loading.h"
#include "win/screen.h"

namespace luvek {
namespace {

constexpr UINT_PTR kHideTimer = 1;

const win::WindowClass& SplashClass() {
  static const win::WindowClass window_class(kSplashClassName, &win::Window::Procedure);
  return window_class;
}

}  // namespace

SplashWindow::SplashWindow(std::function<void()> on_hidden) : on_hidden_(std::move(on_hidden)) {
  win::WindowParams params;
  params.class_name = SplashClass().Name();
  params.caption = kSplashCaption;
  // Borderless, so the window is exactly its client area. No WS_EX_APPWINDOW: owned
  // by the hidden application window, it gets no taskbar button.
  params.style = WS_POPUP;
  params.ex_style = 0;
  // The primary monitor's DPI now: the splash shows in its work area. At 96 DPI the
  // picture shows pixel for pixel; else it is resampled to the window.
  const UINT dpi = win::PrimaryMonitorDpi();
  params.width = win::Scaled(kSplashWidth, dpi);
  params.height = win::Scaled(kSplashHeight, dpi);
  params.owner = win::Application::Current()->Handle();
  CreateHandle(params);

  picture_.Create(
      Handle(), 0, 0, params.width, params.height,
      dpi == win::kBaseDpi ? win::PictureBox::Mode::kNatural : win::PictureBox::Mode::kFitCentred);
  picture_.SetPicture(LoadPngFromResource(GetModuleHandleW(nullptr), L"SPLASH"));

  // The time runs from creation, not from Show: the splash covers the start-up.
  SetTimer(Handle(), kHideTimer, kSplashMilliseconds, nullptr);
}

void SplashWindow::Show() {
  HWND hwnd = Handle();
  SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  CentreInWorkArea(hwnd, win::WorkArea());
  ShowWindow(hwnd, SW_SHOWNORMAL);
}

LRESULT SplashWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      if (wparam == kHideTimer) {
        HideForGood();
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      const UINT dpi = HIWORD(wparam);
      const int width = win::Scaled(kSplashWidth, dpi);
      const int height = win::Scaled(kSplashHeight, dpi);
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      SetWindowPos(picture_.Handle(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
      picture_.SetMode(dpi == win::kBaseDpi ? win::PictureBox::Mode::kNatural
                                            : win::PictureBox::Mode::kFitCentred);
      return 0;
    }
    case WM_CLOSE:
      // Alt+F4 while the splash has the keyboard hides it like the timer would; the
      // window itself lives as long as the object.
      HideForGood();
      return 0;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

// A hidden splash stays hidden, and the timer's later, idle ticks are spared.
void SplashWindow::HideForGood() {
  KillTimer(Handle(), kHideTimer);
  ShowWindow(Handle(), SW_HIDE);
  if (auto on_hidden = std::exchange(on_hidden_, nullptr)) on_hidden();
}

}  // namespace luvek

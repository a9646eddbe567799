#include "overlay/luvek_mark.h"

#include "overlay/placement.h"
#include "overlay/premultiply.h"
#include "win/application.h"
#include "win/screen.h"

namespace luvek {

OverlayWindow* OverlayForm = nullptr;

namespace {

const win::WindowClass& OverlayClass() {
  static const win::WindowClass window_class(L"LuvekMark", &win::Window::Procedure);
  return window_class;
}

// Flags for every re-assertion of the topmost position. SWP_NOACTIVATE keeps the
// overlay from taking the keyboard away from the settings window or the user's
// application each time it is redrawn.
constexpr UINT kRestackFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

}  // namespace

void PngToPremultipliedBitmap(win::DibSection& bitmap, const PngImage& png) {
  bitmap.Reset(png.Width(), png.Height());
  for (int y = 0; y < png.Height(); ++y) {
    PremultiplyRow(png.Scanline(y), png.AlphaScanline(y), bitmap.Row(y),
                   static_cast<std::size_t>(png.Width()));
  }
}

HWND OverlayWindow::Handle() {
  if (!HasHandle()) {
    win::WindowParams params;
    params.class_name = OverlayClass().Name();
    params.caption = kOverlayCaption;
    params.style = WS_POPUP;
    params.ex_style = WS_EX_TOPMOST;
    params.x = left_;
    params.y = top_;
    params.width = width_;
    params.height = height_;
    const auto* app = win::Application::Current();
    params.owner = app ? app->Handle() : nullptr;
    CreateHandle(params);
  }
  return Window::Handle();
}

void OverlayWindow::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (HasHandle()) {
    SetWindowPos(Window::Handle(), nullptr, left, top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void OverlayWindow::Show() {
  HWND hwnd = Handle();
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, kRestackFlags);
}

void OverlayWindow::Close() {
  if (HasHandle()) ShowWindow(Window::Handle(), SW_HIDE);
}

LRESULT OverlayWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_LBUTTONDOWN) {
    // Hand the press to the system's move loop as if the caption were dragged; the
    // window follows the mouse until the button is released.
    ReleaseCapture();
    SendMessageW(Window::Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    return 0;
  }
  if (message == WM_WINDOWPOSCHANGED) {
    // A drag or a layered update moves or sizes the window behind our back; keep
    // the bounds in step so that the next size change keeps the place.
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
    if (!(pos->flags & SWP_NOMOVE)) {
      left_ = pos->x;
      top_ = pos->y;
    }
    if (!(pos->flags & SWP_NOSIZE)) {
      width_ = pos->cx;
      height_ = pos->cy;
    }
  }
  return Window::HandleMessage(message, wparam, lparam);
}

LuvekTextUIClass::LuvekTextUIClass() : form_(std::make_unique<OverlayWindow>()) {
  OverlayForm = form_.get();
}

LuvekTextUIClass::LuvekTextUIClass(const PngImage& image) : LuvekTextUIClass() {
  image_.Assign(image);
}

LuvekTextUIClass::~LuvekTextUIClass() {
  if (OverlayForm == form_.get()) OverlayForm = nullptr;
}

void LuvekTextUIClass::Show(int alpha, bool clickable) {
  form_->SetSize(image_.Width(), image_.Height());
  PositionWindow();
  LuvekLayer(alpha, clickable);
  form_->Show();
  SetWindowPos(form_->Handle(), HWND_TOPMOST, 0, 0, 0, 0, kRestackFlags);
}

void LuvekTextUIClass::LuvekLayer(int alpha, bool clickable) {
  win::DibSection bitmap;
  PngToPremultipliedBitmap(bitmap, image_);

  BLENDFUNCTION blend{};
  blend.BlendOp = AC_SRC_OVER;
  blend.BlendFlags = 0;
  blend.SourceConstantAlpha = static_cast<BYTE>(alpha & 0xFF);
  blend.AlphaFormat = AC_SRC_ALPHA;
  SIZE size{image_.Width(), image_.Height()};
  POINT source{0, 0};

  HWND hwnd = form_->Handle();
  LONG ex_style = GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED;
  ex_style = clickable ? (ex_style | WS_EX_TRANSPARENT) : (ex_style & ~WS_EX_TRANSPARENT);
  // The window must be layered before the update, which acts only on layered windows.
  SetWindowLongW(hwnd, GWL_EXSTYLE, ex_style);
  UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, bitmap.Dc(), &source, 0, &blend, ULW_ALPHA);

  SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, kRestackFlags);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, kRestackFlags);
}

void LuvekTextUIClass::PositionWindow() {
  const Point corner = BottomRightPlacement(win::WorkAreaWidth(), win::WorkAreaHeight(),
                                            form_->Width(), form_->Height());
  form_->SetPosition(corner.x, corner.y);
}

void LuvekTextUIClass::Close() { form_->Close(); }

}  // namespace luvek

#include "overlay/overlay_win.h"

#include <windowsx.h>

#include <cmath>
#include <utility>

#include "image/premultiply.h"
#include "image/scale.h"
#include "overlay/placement.h"
#include "win/application.h"
#include "win/screen.h"
#include "win/z_order.h"

namespace luvek {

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
    styled_click_through_.reset();
    alert_ = std::make_unique<win::AlertElement>(Window::Handle());
    alert_->SetName(spoken_text_);
  }
  return Window::Handle();
}

void OverlayWindow::SetSpokenText(const std::wstring& text) {
  spoken_text_ = text;
  if (alert_) alert_->SetName(text);
}

void OverlayWindow::Announce() {
  if (alert_) alert_->Announce();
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

// Another program's menu, tooltip or flyout open over the place stays above the showing,
// which comes just below it: the popup goes by itself, and the watch brings the overlay
// up once it has.
void OverlayWindow::Show() {
  HWND hwnd = Handle();
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  RECT bounds{};
  GetWindowRect(hwnd, &bounds);
  HWND popup = win::LowestTransientPopupOver(bounds, hwnd);
  SetWindowPos(hwnd, popup ? popup : HWND_TOP, 0, 0, 0, 0, kRestackFlags);
}

void OverlayWindow::BringToFront() {
  if (!HasHandle() || win::CoverOver({Window::Handle()}) == Cover::kTransientPopup) return;
  SetWindowPos(Window::Handle(), HWND_TOPMOST, 0, 0, 0, 0, kRestackFlags);
}

// The style is asked of the system only when it may change, not at every step.
void OverlayWindow::SetClickThrough(bool click_through) {
  HWND hwnd = Handle();
  if (styled_click_through_ == click_through) return;
  LONG ex_style = GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED;
  ex_style = click_through ? (ex_style | WS_EX_TRANSPARENT) : (ex_style & ~WS_EX_TRANSPARENT);
  SetWindowLongW(hwnd, GWL_EXSTYLE, ex_style);
  styled_click_through_ = click_through;
}

void OverlayWindow::Hide() {
  if (HasHandle()) ShowWindow(Window::Handle(), SW_HIDE);
}

LRESULT OverlayWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_GETOBJECT) {
    LRESULT answer = 0;
    if (alert_ && alert_->AnswerGetObject(wparam, lparam, answer)) return answer;
  }
  // Destroyed with its owner, the window goes before this object does; the element goes
  // with it, and a window made again makes its own.
  if (message == WM_DESTROY) alert_.reset();
  if (message == WM_LBUTTONDOWN) {
    // Hand the press to the system's move loop as if the caption were dragged; the
    // window follows the mouse until the button is released.
    ReleaseCapture();
    SendMessageW(Window::Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    return 0;
  }
  if (message == WM_MOUSEACTIVATE && HIWORD(lparam) == WM_RBUTTONDOWN && open_menu_)
    return MA_NOACTIVATE;
  if (message == WM_CONTEXTMENU && open_menu_) {
    // From the keyboard the message has no place: the menu opens at the window's corner.
    const POINT at =
        lparam == -1 ? POINT{left_, top_} : POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    open_menu_(at);
    return 0;
  }
  if (message == WM_ENTERSIZEMOVE) dragging_ = true;
  if (message == WM_EXITSIZEMOVE) {
    dragging_ = false;
    if (moved_) moved_();
  }
  if (message == WM_DPICHANGED) {
    // The size follows the picture, made anew for the new DPI, not the suggestion.
    if (dpi_changed_)
      dpi_changed_(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam), dragging_);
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

Overlay::Overlay() : window_(std::make_unique<OverlayWindow>()) {}

Overlay::Overlay(const PngImage& picture) : Overlay() { source_.Assign(picture); }

void Overlay::SetSource(PngImage picture) {
  source_ = std::move(picture);
  ShowSourceAt(1.0);
}

void Overlay::ShowSourceAt(double scale) {
  scale_ = scale > 0 ? scale : 1.0;
  showing_drawn_ = false;
  drawn_ = PngImage{};
  PictureChanged();
}

void Overlay::ShowDrawn(PngImage picture) {
  drawn_ = std::move(picture);
  showing_drawn_ = true;
  PictureChanged();
}

void Overlay::SetPicture(const PngImage& picture, double scale) {
  source_.Assign(picture);
  ShowSourceAt(scale);
}

// A fresh bitmap at the next Draw; the old one's memory goes now.
void Overlay::PictureChanged() {
  pixels_.Reset(0, 0);
  pixels_current_ = false;
}

Overlay::~Overlay() = default;

void Overlay::Show(int alpha, bool click_through) {
  window_->SetSize(ShownWidth(), ShownHeight());
  MoveToBottomRight();
  Draw(alpha, click_through);
  window_->Show();
  window_->BringToFront();
}

void Overlay::Prepare() {
  if (pixels_current_) return;
  ConvertForScreen();
  pixels_current_ = true;
  ++conversions_;
}

// One layered update per step: the style is written only when click-through changes,
// and the z-order is left alone (a step changes nothing in it; the owner brings the
// window back on top when another window may have covered it).
void Overlay::Draw(int alpha, bool click_through) {
  Prepare();

  BLENDFUNCTION blend{};
  blend.BlendOp = AC_SRC_OVER;
  blend.BlendFlags = 0;
  blend.SourceConstantAlpha = static_cast<BYTE>(alpha & 0xFF);
  blend.AlphaFormat = AC_SRC_ALPHA;
  SIZE size{ShownWidth(), ShownHeight()};
  POINT source{0, 0};

  HWND hwnd = window_->Handle();
  // The window must be layered before the update, which acts only on layered windows.
  window_->SetClickThrough(click_through);
  // The source is handed over every time, not only the new constant alpha: Wine without
  // a compositor changes the screen only then.
  UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, pixels_.Dc(), &source, 0, &blend, ULW_ALPHA);
}

int Overlay::ShownWidth() const {
  if (showing_drawn_ || scale_ == 1.0) return Picture().Width();
  return static_cast<int>(std::lround(source_.Width() * scale_));
}

int Overlay::ShownHeight() const {
  if (showing_drawn_ || scale_ == 1.0) return Picture().Height();
  return static_cast<int>(std::lround(source_.Height() * scale_));
}

// At scale 1 the picture's own pixels; else the premultiplied picture resampled, which
// keeps colour within alpha at every edge.
void Overlay::ConvertForScreen() {
  if (showing_drawn_ || scale_ == 1.0) {
    PngToPremultipliedBitmap(pixels_, Picture());
    return;
  }
  win::DibSection own;
  PngToPremultipliedBitmap(own, source_);
  pixels_.Reset(ShownWidth(), ShownHeight());
  if (own.Width() == 0 || pixels_.Width() == 0) return;
  ScalePremultiplied(own.Row(0), own.Width(), own.Height(),
                     static_cast<std::size_t>(own.Width()) * 4, pixels_.Row(0), pixels_.Width(),
                     pixels_.Height(), static_cast<std::size_t>(pixels_.Width()) * 4);
}

void Overlay::Place(int left, int top) {
  window_->SetBounds(left, top, ShownWidth(), ShownHeight());
}

void Overlay::MoveToBottomRight() {
  const Point corner = BottomRightPlacement(win::WorkAreaWidth(), win::WorkAreaHeight(),
                                            window_->Width(), window_->Height());
  window_->SetPosition(corner.x, corner.y);
}

void Overlay::Hide() { window_->Hide(); }

}  // namespace luvek

#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "image/png_image.h"
#include "win/alert_element.h"
#include "win/dib_section.h"
#include "win/window.h"

namespace luvek {

// Fills `bitmap` with the picture as premultiplied 32-bit pixels: the bitmap takes
// the picture's size, row 0 at the top, blue in byte 0 and alpha in byte 3.
void PngToPremultipliedBitmap(win::DibSection& bitmap, const PngImage& png);

// The overlay's window: borderless, topmost, without a taskbar button (owned by the
// hidden application window). Its window is created on first use of Handle(), at the
// bounds set before.
class OverlayWindow : public win::Window {
 public:
  OverlayWindow() = default;

  // Creates the window when it does not exist yet.
  HWND Handle();

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  void SetSize(int width, int height) { SetBounds(left_, top_, width, height); }
  void SetPosition(int left, int top) { SetBounds(left, top, width_, height_); }

  // Shows the window without taking the keyboard from the user's application.
  void Show();
  // Hides the window; it can be shown again.
  void Hide();
  // Puts the window back at the front of the topmost windows, without activating it.
  void BringToFront();
  // Makes the window layered and click-through or not; the style is written only when
  // that changes.
  void SetClickThrough(bool click_through);
  // Called when the user has dragged the window to a new place and let go.
  void SetMovedHandler(std::function<void()> moved) { moved_ = std::move(moved); }
  // Called when the window has come onto a monitor of another DPI, with that DPI, the
  // place the system suggests for it, and whether the user is dragging it there.
  using DpiChangedHandler = std::function<void(UINT dpi, const RECT& suggested, bool dragging)>;
  void SetDpiChangedHandler(DpiChangedHandler changed) { dpi_changed_ = std::move(changed); }
  // Called on a right click on the window, or Shift+F10 or the menu key while it has the
  // keyboard, with the place for a menu in screen coordinates. A right click leaves the
  // foreground where it is: whatever opens the menu decides about it.
  void SetMenuHandler(std::function<void(POINT at)> open) { open_menu_ = std::move(open); }
  // What screen readers call the window, an alert: the reminder's text.
  void SetSpokenText(const std::wstring& text);
  const std::wstring& SpokenText() const { return spoken_text_; }
  // Asks screen readers to read the text now.
  void Announce();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  std::function<void()> moved_;
  std::function<void(POINT at)> open_menu_;
  std::wstring spoken_text_;
  std::unique_ptr<win::AlertElement> alert_;  // made with the window, gone with it
  DpiChangedHandler dpi_changed_;
  // Between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE: the system's move loop runs.
  bool dragging_ = false;
  std::optional<bool> styled_click_through_;  // as last written; none: not yet layered
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
};

inline constexpr wchar_t kOverlayCaption[] = L"Luvek Mark";

// Keeps the theme picture and draws it into its overlay window with a chosen opacity,
// click-through or draggable with the left mouse button. It shows the picture where
// its owner tells it to; only Show starts from the bottom right of the work area.
class Overlay {
 public:
  Overlay();
  explicit Overlay(const PngImage& picture);
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;
  ~Overlay();

  // The picture on the screen: the source, or one drawn for the monitor's DPI.
  const PngImage& Picture() const { return showing_drawn_ ? drawn_ : source_; }
  // The theme's picture as stored, kept here only.
  const PngImage& Source() const { return source_; }
  // Each new picture reaches the screen with the next Draw. SetSource takes the
  // theme's stored picture, shown as it is until told otherwise; ShowSourceAt shows it
  // resampled by `scale` (the monitor's DPI over 96) when that is not 1; ShowDrawn shows
  // a picture drawn for the monitor instead, keeping the source.
  void SetSource(PngImage picture);
  void ShowSourceAt(double scale);
  void ShowDrawn(PngImage picture);
  // A copy as the source, shown at `scale`.
  void SetPicture(const PngImage& picture, double scale = 1.0);
  // The size the picture takes on the screen.
  int ShownWidth() const;
  int ShownHeight() const;

  // Converts the picture for the screen now, if not yet done, rather than at the next
  // Draw: a picture too large for the system's memory fails here, where its owner can
  // choose a smaller one, and not in every later Draw. Throws win::Error.
  void Prepare();

  // Places the window at the bottom right, draws it and shows it topmost.
  void Show(int alpha, bool click_through);
  // Draws the picture with opacity `alpha` (only its low 8 bits count) and makes the
  // window click-through or draggable, leaving its place in the z-order alone. The
  // picture is converted to premultiplied pixels once and kept: a change of opacity or
  // of click-through only hands the kept pixels over again, in one layered update.
  void Draw(int alpha, bool click_through);
  // Sizes the window to the picture with its top-left corner at (left, top).
  void Place(int left, int top);
  void MoveToBottomRight();
  void Hide();

  OverlayWindow& Window() { return *window_; }
  const OverlayWindow& Window() const { return *window_; }
  // How many times a picture was converted for the screen, for tests and benchmarks.
  std::uint64_t Conversions() const { return conversions_; }

 private:
  void ConvertForScreen();

  void PictureChanged();

  std::unique_ptr<OverlayWindow> window_;
  PngImage source_;
  PngImage drawn_;
  bool showing_drawn_ = false;
  double scale_ = 1.0;  // of the source; a drawn picture is shown as it is
  // The picture as premultiplied pixels, made by the first Draw after a change.
  win::DibSection pixels_;
  bool pixels_current_ = false;
  std::uint64_t conversions_ = 0;
};

}  // namespace luvek

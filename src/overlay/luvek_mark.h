#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "overlay/png_image.h"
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
  void Close();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// The process's one overlay window, owned by the LuvekTextUIClass that made it.
extern OverlayWindow* OverlayForm;

inline constexpr wchar_t kOverlayCaption[] = L"Luvek Mark";

// Keeps the theme picture and draws it into the overlay window with a chosen opacity,
// click-through or draggable with the left mouse button.
class LuvekTextUIClass {
 public:
  LuvekTextUIClass();
  explicit LuvekTextUIClass(const PngImage& image);
  LuvekTextUIClass(const LuvekTextUIClass&) = delete;
  LuvekTextUIClass& operator=(const LuvekTextUIClass&) = delete;
  ~LuvekTextUIClass();

  // The picture itself, so a caller can reload it in place; it reaches the screen
  // with the next LuvekLayer.
  PngImage& Image() { return image_; }
  void SetImage(const PngImage& image) { image_.Assign(image); }

  // Places the window at the bottom right, draws it and shows it topmost.
  void Show(int alpha, bool clickable);
  // Draws the picture with opacity `alpha` (only its low 8 bits count) and makes the
  // window click-through when `clickable` is true; re-asserts the topmost position.
  void LuvekLayer(int alpha, bool clickable);
  void PositionWindow();
  void Close();

 private:
  std::unique_ptr<OverlayWindow> form_;
  PngImage image_;
};

}  // namespace luvek

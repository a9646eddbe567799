#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/png_image.h"
#include "image/scale.h"
#include "win/colour_scheme.h"
#include "win/dib_section.h"
#include "win/window.h"

namespace luvek::win {

// A child control that shows a picture with alpha over the dialog background of its
// colour scheme (COLOR_BTNFACE in the light one), which is what the windows around it
// are filled with.
class PictureBox : public Window {
 public:
  enum class Mode {
    kNatural,     // at its own size from the top-left, cut off by the control's edges
    kFitCentred,  // scaled to fit the control, aspect ratio kept, centred
    // At its own size, centred where it fits (else from the top-left), over a
    // checkerboard that shows which parts are transparent.
    kTrueSizeOnCheckerboard,
  };

  PictureBox() = default;

  // Creates the control as a visible child of `parent`. Throws Error on failure.
  void Create(HWND parent, int x, int y, int width, int height, Mode mode);

  // Copies the picture and redraws.
  void SetPicture(const PngImage& picture);
  // Leaves only the background.
  void Clear();
  // Shows these words, centred, instead of a picture: why there is none. They are the
  // control's window text as well, for screen readers.
  void SetMessage(const std::wstring& message);
  const std::wstring& Message() const { return message_; }
  bool HasPicture() const { return !picture_.Empty(); }
  const PngImage& Picture() const { return picture_; }
  Mode GetMode() const { return mode_; }
  void SetMode(Mode mode) {
    mode_ = mode;
    PictureChanged();
  }

  // The background and the words follow the scheme; in high contrast the checkerboard
  // gives way to the window colour.
  void SetColourScheme(ColourScheme scheme);

  // Where the picture lands in a client area of this size, in client coordinates
  // (before the control's edges cut it off); empty without a picture.
  Rect PictureRect(int client_width, int client_height) const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void PictureChanged();
  void ShowText(const std::wstring& message);
  // The picture as premultiplied pixels at the given size, made on first use after a
  // change of picture or size: paints that follow only blend it.
  DibSection& ScaledPicture(int width, int height);
  void Paint(HDC target);
  void PaintMessage(HDC dc, RECT area) const;

  Mode mode_ = Mode::kNatural;
  SchemeColours colours_;
  PngImage picture_;
  std::wstring message_;
  HFONT font_ = nullptr;  // WM_SETFONT's, owned by the parent
  // The picture premultiplied at its own size, the source of every scaling.
  std::vector<std::uint8_t> premultiplied_;
  DibSection scaled_;
  bool scaled_current_ = false;
  // The composed frame, copied to the screen in one go so that the background never
  // shows on its own between erase and draw.
  DibSection frame_;
};

}  // namespace luvek::win

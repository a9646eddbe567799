#include "win/picture_box.h"

#include <algorithm>

#include "image/premultiply.h"
#include "win/handles.h"

namespace luvek::win {
namespace {

const WindowClass& PictureBoxClass() {
  static const WindowClass window_class(L"LuvekPictureBox", &Window::Procedure);
  return window_class;
}

// BeginPaint/EndPaint as a pair, so a paint that throws still validates the window
// instead of being asked for again and again.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }
  HDC Dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

constexpr int kCheckerSquare = 8;

void PaintCheckerboard(HDC dc, int width, int height) {
  RECT all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const GdiObject grey(CreateSolidBrush(RGB(0xCC, 0xCC, 0xCC)));
  for (int y = 0; y < height; y += kCheckerSquare) {
    for (int x = (y / kCheckerSquare % 2) * kCheckerSquare; x < width; x += 2 * kCheckerSquare) {
      RECT square{x, y, x + kCheckerSquare, y + kCheckerSquare};
      FillRect(dc, &square, static_cast<HBRUSH>(grey.Get()));
    }
  }
}

}  // namespace

void PictureBox::Create(HWND parent, int x, int y, int width, int height, Mode mode) {
  mode_ = mode;
  WindowParams params;
  params.class_name = PictureBoxClass().Name();
  params.style = WS_CHILD | WS_VISIBLE;
  params.x = x;
  params.y = y;
  params.width = width;
  params.height = height;
  params.owner = parent;  // the parent, for a child window
  CreateHandle(params);
}

void PictureBox::SetPicture(const PngImage& picture) {
  ShowText(L"");
  picture_.Assign(picture);
  // A fresh buffer, so that a large picture's memory goes with it.
  premultiplied_ =
      std::vector<std::uint8_t>(static_cast<std::size_t>(picture_.Width()) * picture_.Height() * 4);
  for (int y = 0; y < picture_.Height(); ++y) {
    PremultiplyRow(picture_.Scanline(y), picture_.AlphaScanline(y),
                   premultiplied_.data() + static_cast<std::size_t>(y) * picture_.Width() * 4,
                   static_cast<std::size_t>(picture_.Width()));
  }
  PictureChanged();
}

void PictureBox::Clear() {
  ShowText(L"");
  picture_ = PngImage();
  premultiplied_ = {};
  PictureChanged();
}

void PictureBox::SetColourScheme(ColourScheme scheme) {
  colours_ = SchemeColours(scheme);
  if (HasHandle()) InvalidateRect(Handle(), nullptr, FALSE);
}

void PictureBox::SetMessage(const std::wstring& message) {
  picture_ = PngImage();
  premultiplied_ = {};
  ShowText(message);
  PictureChanged();
}

void PictureBox::ShowText(const std::wstring& message) {
  if (message == message_) return;
  message_ = message;
  if (HasHandle()) SetWindowTextW(Handle(), message_.c_str());
}

void PictureBox::PictureChanged() {
  scaled_current_ = false;
  scaled_.Reset(0, 0);
  if (HasHandle()) InvalidateRect(Handle(), nullptr, FALSE);
}

Rect PictureBox::PictureRect(int client_width, int client_height) const {
  if (picture_.Empty()) return {};
  if (mode_ == Mode::kNatural) return {0, 0, picture_.Width(), picture_.Height()};
  if (mode_ == Mode::kTrueSizeOnCheckerboard) {
    return {std::max(0, (client_width - picture_.Width()) / 2),
            std::max(0, (client_height - picture_.Height()) / 2), picture_.Width(),
            picture_.Height()};
  }
  return FitCentred(client_width, client_height, picture_.Width(), picture_.Height());
}

DibSection& PictureBox::ScaledPicture(int width, int height) {
  if (!scaled_current_ || scaled_.Width() != width || scaled_.Height() != height) {
    scaled_current_ = false;
    scaled_.Reset(width, height);
    // Every row of a 32-bit DIB section is 4 * width bytes, so its rows are contiguous.
    ScalePremultiplied(premultiplied_.data(), picture_.Width(), picture_.Height(),
                       static_cast<std::size_t>(picture_.Width()) * 4, scaled_.Row(0), width,
                       height, static_cast<std::size_t>(width) * 4);
    scaled_current_ = true;
  }
  return scaled_;
}

void PictureBox::Paint(HDC target) {
  RECT client{};
  GetClientRect(Handle(), &client);
  const int width = client.right;
  const int height = client.bottom;
  if (width <= 0 || height <= 0) return;
  if (frame_.Width() != width || frame_.Height() != height) frame_.Reset(width, height);

  if (mode_ == Mode::kTrueSizeOnCheckerboard && colours_.Scheme() == ColourScheme::kHighContrast) {
    FillRect(frame_.Dc(), &client, GetSysColorBrush(COLOR_WINDOW));
  } else if (mode_ == Mode::kTrueSizeOnCheckerboard) {
    PaintCheckerboard(frame_.Dc(), width, height);
  } else {
    FillRect(frame_.Dc(), &client, colours_.FaceBrush());
  }
  if (!message_.empty()) {
    PaintMessage(frame_.Dc(), client);
    BitBlt(target, 0, 0, width, height, frame_.Dc(), 0, 0, SRCCOPY);
    return;
  }
  const Rect where = PictureRect(width, height);
  // Only the part inside the control is blended; in natural mode a larger picture is
  // cut off at the right and bottom.
  const int shown_width = std::min(where.width, width - where.x);
  const int shown_height = std::min(where.height, height - where.y);
  if (shown_width > 0 && shown_height > 0) {
    const DibSection& pixels = ScaledPicture(where.width, where.height);
    BLENDFUNCTION blend{};
    blend.BlendOp = AC_SRC_OVER;
    blend.SourceConstantAlpha = 255;
    blend.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(frame_.Dc(), where.x, where.y, shown_width, shown_height, pixels.Dc(), 0, 0,
               shown_width, shown_height, blend);
  }
  BitBlt(target, 0, 0, width, height, frame_.Dc(), 0, 0, SRCCOPY);
}

// On the dialog's own background rather than the checkerboard, so that the words read
// plainly; wrapped at words and centred both ways, in the parent's font.
void PictureBox::PaintMessage(HDC dc, RECT area) const {
  FillRect(dc, &area, colours_.FaceBrush());
  const int margin = MulDiv(8, GetDeviceCaps(dc, LOGPIXELSX), 96);
  InflateRect(&area, -margin, -margin);
  const HGDIOBJ old_font = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, colours_.Text());
  SetBkMode(dc, TRANSPARENT);
  constexpr UINT kFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
  RECT needed = area;
  DrawTextW(dc, message_.c_str(), static_cast<int>(message_.size()), &needed,
            kFormat | DT_CALCRECT);
  const int height = needed.bottom - needed.top;
  if (height < area.bottom - area.top) area.top += (area.bottom - area.top - height) / 2;
  DrawTextW(dc, message_.c_str(), static_cast<int>(message_.size()), &area, kFormat);
  SelectObject(dc, old_font);
}

LRESULT PictureBox::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam)) InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel; erasing first would only flicker
    case WM_PAINT: {
      PaintScope paint(Handle());
      if (paint.Dc()) Paint(paint.Dc());
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_SIZE:
      // A centred picture moves and changes size with the control.
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace luvek::win

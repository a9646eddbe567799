// The picture control on the test display: where the picture lands and what shows
// around it, read back from the screen.
#include "win/picture_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/premultiply.h"
#include "support/process_helpers.h"
#include "win/handles.h"

namespace luvek {
namespace {

using Mode = win::PictureBox::Mode;

struct Bgr {
  int b, g, r;
  bool operator==(const Bgr&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bgr& c) {
  return out << "(b " << c.b << ", g " << c.g << ", r " << c.r << ")";
}

// The screen's pixels in a rectangle of the screen, row by row.
std::vector<Bgr> ScreenPixels(int left, int top, int width, int height) {
  const std::vector<std::uint8_t> px = test::CaptureScreen(left, top, width, height);
  std::vector<Bgr> pixels;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4)
    pixels.push_back({px[i], px[i + 1], px[i + 2]});
  return pixels;
}

Bgr ButtonFace() {
  const COLORREF c = GetSysColor(COLOR_BTNFACE);
  return {GetBValue(c), GetGValue(c), GetRValue(c)};
}

// One colour and one alpha all over.
PngImage SolidPicture(int width, int height, Bgr colour, int alpha) {
  RawPixels raw;
  raw.layout = PixelLayout::kBgra32;
  raw.width = static_cast<std::uint32_t>(width);
  raw.height = static_cast<std::uint32_t>(height);
  raw.stride = 4 * raw.width;
  for (int i = 0; i < width * height; ++i) {
    raw.bytes.insert(raw.bytes.end(),
                     {static_cast<std::uint8_t>(colour.b), static_cast<std::uint8_t>(colour.g),
                      static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(alpha)});
  }
  return PngImage::FromRaw(raw);
}

// What a blend of `colour` at `alpha` over the background gives.
Bgr Blended(Bgr colour, int alpha, Bgr background) {
  auto channel = [alpha](int c, int under) {
    return PremultiplyChannel(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(alpha)) +
           under * (255 - alpha) / 255;
  };
  return {channel(colour.b, background.b), channel(colour.g, background.g),
          channel(colour.r, background.r)};
}

// A visible topmost window with a picture control filling its client area. It is shown
// without activation: under Wine without a window manager, destroying a window that was
// active waits two seconds for the window manager.
class Stage : public win::Window {
 public:
  static constexpr int kLeft = 200;
  static constexpr int kTop = 150;

  Stage(int width, int height, Mode mode) {
    static const win::WindowClass window_class(L"LuvekPictureStage", &win::Window::Procedure);
    win::WindowParams params;
    params.class_name = window_class.Name();
    params.style = WS_POPUP;
    params.ex_style = WS_EX_TOPMOST;
    params.x = kLeft;
    params.y = kTop;
    params.width = width;
    params.height = height;
    CreateHandle(params);
    box.Create(Handle(), 0, 0, width, height, mode);
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  }

  win::PictureBox box;
};

// Compares the whole control with the picture's colour inside `drawn` and the
// background outside it; channels may differ by `tolerance`. Empty when all match.
std::string CheckScreen(HWND box, const Rect& drawn, Bgr inside, int tolerance) {
  test::PumpMessages(150);
  RECT rect{};
  GetWindowRect(box, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const std::vector<Bgr> shown = ScreenPixels(rect.left, rect.top, width, height);
  if (shown.empty()) return "cannot read the screen";
  const Bgr background = ButtonFace();
  int wrong = 0;
  std::string report;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool in =
          x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y && y < drawn.y + drawn.height;
      const Bgr expected = in ? inside : background;
      const Bgr got = shown[static_cast<std::size_t>(y) * width + x];
      if (std::abs(got.b - expected.b) > tolerance || std::abs(got.g - expected.g) > tolerance ||
          std::abs(got.r - expected.r) > tolerance) {
        if (++wrong <= 5) {
          report += "at " + std::to_string(x) + "," + std::to_string(y) + " shown (" +
                    std::to_string(got.b) + "," + std::to_string(got.g) + "," +
                    std::to_string(got.r) + ") expected (" + std::to_string(expected.b) + "," +
                    std::to_string(expected.g) + "," + std::to_string(expected.r) + ")\n";
        }
      }
    }
  }
  if (wrong) report += std::to_string(wrong) + " pixels wrong";
  return report;
}

constexpr Bgr kInk = {60, 30, 200};  // a colour no background uses

TEST(PictureBoxTest, DrawsThePictureWhereTheModeSaysOverTheBackground) {
  struct Case {
    const char* what;
    Mode mode;
    int picture_width, picture_height, alpha;
    Rect drawn;
  };
  const Case cases[] = {
      {"square, reduced to the height", Mode::kFitCentred, 150, 150, 255, {32, 0, 121, 121}},
      {"2:1 reduced to the full width", Mode::kFitCentred, 200, 100, 255, {0, 14, 186, 93}},
      {"small picture enlarged", Mode::kFitCentred, 40, 30, 255, {12, 0, 161, 121}},
      {"translucent picture blended", Mode::kFitCentred, 150, 150, 128, {32, 0, 121, 121}},
      {"transparent picture leaves the background", Mode::kFitCentred, 150, 150, 0, {}},
      {"empty picture leaves the background", Mode::kFitCentred, 0, 0, 255, {}},
      {"natural size from the top-left", Mode::kNatural, 40, 30, 255, {0, 0, 40, 30}},
      {"natural size cut off at the edges", Mode::kNatural, 300, 150, 255, {0, 0, 186, 121}},
  };
  for (const Case& c : cases) {
    Stage stage(186, 121, c.mode);
    if (c.picture_width > 0)
      stage.box.SetPicture(SolidPicture(c.picture_width, c.picture_height, kInk, c.alpha));
    EXPECT_EQ(stage.box.HasPicture(), c.picture_width > 0) << c.what;
    EXPECT_EQ(stage.box.Picture().Width(), c.picture_width) << c.what;
    const Bgr inside = Blended(kInk, c.alpha, ButtonFace());
    // AlphaBlend's own rounding may differ from ours by one where the picture is translucent.
    const int tolerance = c.alpha == 255 ? 0 : 1;
    EXPECT_EQ(CheckScreen(stage.box.Handle(), c.drawn, inside, tolerance), "") << c.what;
  }
}

// The scaled picture is kept between paints; a new size or picture must replace it. The
// size steps need a larger scaled picture than the one before, which a stale one cannot
// fill, and the last picture differs from the one before only in colour.
TEST(PictureBoxTest, FollowsChangesOfSizeAndPicture) {
  Stage stage(93, 186, Mode::kFitCentred);
  stage.box.SetPicture(SolidPicture(150, 150, kInk, 255));
  EXPECT_EQ(CheckScreen(stage.box.Handle(), {0, 46, 93, 93}, kInk, 0), "") << "narrow box";

  for (HWND window : {stage.Handle(), stage.box.Handle()}) {
    SetWindowPos(window, nullptr, 0, 0, 186, 121, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  EXPECT_EQ(CheckScreen(stage.box.Handle(), {32, 0, 121, 121}, kInk, 0), "") << "wider box";

  stage.box.SetPicture(SolidPicture(200, 100, kInk, 255));
  EXPECT_EQ(CheckScreen(stage.box.Handle(), {0, 14, 186, 93}, kInk, 0), "") << "wider picture";

  constexpr Bgr kOtherInk = {200, 120, 0};
  stage.box.SetPicture(SolidPicture(200, 100, kOtherInk, 255));
  EXPECT_EQ(CheckScreen(stage.box.Handle(), {0, 14, 186, 93}, kOtherInk, 0), "") << "new colour";

  stage.box.Clear();
  EXPECT_FALSE(stage.box.HasPicture());
  EXPECT_EQ(CheckScreen(stage.box.Handle(), {}, kInk, 0), "") << "cleared";
}

// Words in place of a picture: on the plain background rather than the checkerboard,
// centred, and the control's text; a picture afterwards takes their place again.
TEST(PictureBoxTest, MessageTakesThePicturesPlace) {
  Stage stage(186, 121, Mode::kTrueSizeOnCheckerboard);
  stage.box.SetPicture(SolidPicture(40, 30, kInk, 255));
  stage.box.SetMessage(L"The text cannot be drawn");
  EXPECT_FALSE(stage.box.HasPicture());
  EXPECT_EQ(test::WindowText(stage.box.Handle()), L"The text cannot be drawn");
  test::PumpMessages(150);
  RECT rect{};
  GetWindowRect(stage.box.Handle(), &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const std::vector<Bgr> shown = ScreenPixels(rect.left, rect.top, width, height);
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(width) * height);
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Bgr pixel = shown[static_cast<std::size_t>(y) * width + x];
      ASSERT_NE(pixel, kInk) << "no picture left at " << x << "," << y;
      if (pixel == ButtonFace()) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "the words were drawn";
  EXPECT_NEAR((left + right) / 2.0, width / 2.0, 4) << "centred across";
  EXPECT_NEAR((top + bottom) / 2.0, height / 2.0, 4) << "and down";
  EXPECT_LT(bottom - top, height / 2) << "the background all round, no checkerboard";

  stage.box.SetPicture(SolidPicture(40, 30, kInk, 255));
  EXPECT_TRUE(stage.box.Message().empty());
  EXPECT_EQ(test::WindowText(stage.box.Handle()), L"");
}

}  // namespace
}  // namespace luvek

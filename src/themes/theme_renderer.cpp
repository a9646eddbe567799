/*
 * Turns a text recipe into a picture, a PNG theme file or nothing, and reads recipes back from
 * such files. RenderRecipe sets the sizes, builds one path of all lines at four times the final
 * size, and works out the canvas from the path's bounds. It then draws fill and outline as
 * separate coverage masks, reduces them, derives the shadow from both, and composes and trims the
 * layers. MakeThemeFile renders at scale 1.0 and stores the recipe beside the pixels, which is
 * what ReadThemeRecipe looks for. GDI+ has to be started before any of its objects is made, so the
 * functions that use it directly begin with win::EnsureGdiplus.
 */
#include "themes/theme_renderer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "image/blur.h"
#include "image/layers.h"
#include "image/png_check.h"
#include "image/png_text_chunk.h"
#include "win/error.h"
#include "win/files.h"
#include "win/gdiplus.h"
#include "win/png_encoder.h"
#include "win/text.h"

namespace luvek {
namespace {

using Gdiplus::Color;

// How strong the shadow is at full coverage, out of 255.
constexpr int kShadowStrength = 140;
// Room for anti-aliasing beyond the outline's mathematical edge.
constexpr int kEdgePixels = 2;

// GDI+ reports failure by return value and does not throw, so a status left unchecked would let
// drawing go on with missing parts. A failed AddString with status 3 gives "The text cannot be
// drawn: outlines (GDI+ status 3)".
void CheckStatus(Gdiplus::Status status, const wchar_t* what) {
  if (status != Gdiplus::Ok) {
    throw win::Error(std::wstring(L"The text cannot be drawn: ") + what + L" (GDI+ status " +
                     std::to_wstring(static_cast<int>(status)) + L")");
  }
}

// Sizes in pixels at the rendering's scale.
struct Metrics {
  float em = 0;             // the font's em square
  float outline = 0;        // how far the outline reaches beyond the glyphs
  int shadow_offset = 0;    // down and to the right
  int shadow_radius = 0;    // of each of the blur's three box passes
};

// Points become pixels at 96 DPI, then the scale is applied: 28 points at scale 1.0 give an em of
// 37.33, a shadow offset of 2 (2.07 rounded) and a radius of 2 (1.56 rounded). At 6 points the em
// is 8 and both would round to 0, hence the minimum of 1. Without a shadow both stay 0, so they
// add no room to the canvas.
Metrics MetricsFor(const ThemeRecipe& recipe, double scale) {
  Metrics m;
  m.em = static_cast<float>(recipe.size_points * 96.0 / 72.0 * scale);
  m.outline = static_cast<float>(recipe.outline_width * scale);
  if (recipe.shadow) {
    m.shadow_offset = std::max(1, static_cast<int>(std::lround(m.em / 18)));
    m.shadow_radius = std::max(1, static_cast<int>(std::lround(m.em / 24)));
  }
  return m;
}

// How far a line moves right within the widest line, as a share of the difference.
float AlignmentShare(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::kLeft: return 0.0f;
    case TextAlignment::kRight: return 1.0f;
    case TextAlignment::kCentre: break;
  }
  return 0.5f;
}

// Starts with one empty line, so the result is never empty. Blank lines are kept: "a\n\nb" gives
// "a", "" and "b". Units are copied one by one, which leaves surrogate pairs intact where wchar_t
// has 16 bits.
std::vector<std::wstring> Lines(const std::u16string& text) {
  std::vector<std::wstring> lines(1);
  for (char16_t unit : text) {
    if (unit == u'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(static_cast<wchar_t>(unit));
    }
  }
  return lines;
}

// The text as outlines, line under line, each aligned within the widest. Lines are
// laid out here rather than left to GDI+, which not every system breaks at newlines.
void BuildPath(const ThemeRecipe& recipe, float em, Gdiplus::GraphicsPath& path) {
  Gdiplus::FontFamily family(win::ToWide(recipe.font_family).c_str());
  const Gdiplus::FontFamily* chosen = &family;
  // The generic family is shared and belongs to GDI+, so it must not be deleted here.
  if (family.GetLastStatus() != Gdiplus::Ok) chosen = Gdiplus::FontFamily::GenericSansSerif();
  INT style = Gdiplus::FontStyleRegular;
  if (recipe.bold) style |= Gdiplus::FontStyleBold;
  if (recipe.italic) style |= Gdiplus::FontStyleItalic;
  // Line spacing and em height are both in the font's design units, so their ratio turns the em
  // into pixels. With an em of 149.33, a spacing of 2400 and an em height of 2048, lines are 175
  // pixels apart. The minimum of 1 prevents a division by zero.
  const float line_height = em * static_cast<float>(chosen->GetLineSpacing(style)) /
                            static_cast<float>(std::max<UINT16>(1, chosen->GetEmHeight(style)));
  Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());

  // GraphicsPath can be neither copied nor moved, so the vector holds it by pointer.
  struct Line {
    std::unique_ptr<Gdiplus::GraphicsPath> path;
    Gdiplus::RectF bounds;
  };
  std::vector<Line> lines;
  float widest = 0;
  float y = 0;
  for (const std::wstring& text : Lines(recipe.text)) {
    Line line{std::make_unique<Gdiplus::GraphicsPath>(), {}};
    if (!text.empty()) {
      CheckStatus(line.path->AddString(text.c_str(), static_cast<INT>(text.size()), chosen, style,
                                       em, Gdiplus::PointF(0, y), &format),
                  L"outlines");
    }
    // Spaces alone add no points. Such a line does not count towards the widest, yet it is still
    // stored and still moves y down, so blank lines keep their height.
    if (line.path->GetPointCount() > 0) {
      line.path->GetBounds(&line.bounds);
      widest = std::max(widest, line.bounds.Width);
    }
    lines.push_back(std::move(line));
    y += line_height;
  }
  // Alignment needs a second pass because the widest line is known only after every line has been
  // measured.
  const float share = AlignmentShare(recipe.alignment);
  for (Line& line : lines) {
    if (line.path->GetPointCount() == 0) continue;
    Gdiplus::Matrix move;
    move.Translate(-line.bounds.X + share * (widest - line.bounds.Width), 0);
    line.path->Transform(&move);
    CheckStatus(path.AddPath(line.path.get(), FALSE), L"outlines");
  }
}

// Each layer is drawn this many times larger without smoothing, then reduced: the
// edges come out anti-aliased the same way on every system (GDI+'s own smoothing is
// missing from some of them).
constexpr int kSupersampling = 4;

// What one drawing call covers, at the supersampled size, as one byte a pixel.
template <typename Draw>
std::vector<std::uint8_t> Coverage(int width, int height, float dx, float dy, Draw draw) {
  // A new bitmap is fully transparent, so alpha is nonzero only where the opaque brush or pen has
  // painted. Without smoothing it is 0 or 255; the grey steps come later, from ReduceCoverage.
  Gdiplus::Bitmap mask(width, height, PixelFormat32bppARGB);
  CheckStatus(mask.GetLastStatus(), L"picture");
  {
    // The inner scope ends the Graphics before LockBits, so drawing is finished when the pixels
    // are read.
    Gdiplus::Graphics graphics(&mask);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    graphics.TranslateTransform(dx, dy);
    CheckStatus(draw(graphics), L"outlines");
  }
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data{};
  CheckStatus(mask.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data),
              L"pixels");
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride;
    // Pixels lie in memory as blue, green, red, alpha, so byte 3 is the alpha. Rows are found
    // through Stride, as it need not equal width * 4.
    for (int x = 0; x < width; ++x) coverage[static_cast<std::size_t>(y) * width + x] = row[x * 4 + 3];
  }
  mask.UnlockBits(&data);
  return coverage;
}

// The shadow's coverage: the text's, moved down and right and softened.
std::vector<std::uint8_t> ShadowCoverage(const std::vector<std::uint8_t>& fill,
                                         const std::vector<std::uint8_t>& outline, int width,
                                         int height, int offset, int radius) {
  std::vector<std::uint8_t> shadow(fill.size());
  // Starting at the offset keeps the source position from going negative; the strip above and to
  // the left stays 0 until the blur. Both inputs must have the same size, which is why
  // RenderRecipe passes a zeroed outline even when none is drawn.
  for (int y = offset; y < height; ++y) {
    for (int x = offset; x < width; ++x) {
      const std::size_t from = static_cast<std::size_t>(y - offset) * width + (x - offset);
      shadow[static_cast<std::size_t>(y) * width + x] = std::max(fill[from], outline[from]);
    }
  }
  BlurAlpha(shadow, width, height, radius);
  return shadow;
}

// GDI+ bounds a stroked path loosely; the picture keeps only what is drawn, with one
// clear pixel all round.
RenderedTheme Trimmed(const RenderedTheme& full) {
  // The limits start inside out, so the first visible pixel sets all four; right still at -1
  // afterwards means that nothing is visible.
  int left = full.width, top = full.height, right = -1, bottom = -1;
  for (int y = 0; y < full.height; ++y) {
    for (int x = 0; x < full.width; ++x) {
      if (full.bgra[(static_cast<std::size_t>(y) * full.width + x) * 4 + 3] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  // The clear pixel is added only where the full picture has room for it. Ink in columns 10 to 12
  // gives columns 9 to 13, a width of 5.
  left = std::max(0, left - 1);
  top = std::max(0, top - 1);
  right = std::min(full.width - 1, right + 1);
  bottom = std::min(full.height - 1, bottom + 1);
  RenderedTheme trimmed;
  trimmed.width = right - left + 1;
  trimmed.height = bottom - top + 1;
  trimmed.bgra.resize(static_cast<std::size_t>(trimmed.width) * trimmed.height * 4);
  for (int y = 0; y < trimmed.height; ++y) {
    const auto from = full.bgra.begin() + ((static_cast<std::ptrdiff_t>(top + y) * full.width + left) * 4);
    std::copy(from, from + trimmed.width * 4,
              trimmed.bgra.begin() + static_cast<std::ptrdiff_t>(y) * trimmed.width * 4);
  }
  return trimmed;
}

}  // namespace

RenderedTheme RenderRecipe(const ThemeRecipe& recipe, double scale) {
  win::EnsureGdiplus();
  const Metrics m = MetricsFor(recipe, scale);
  const int ss = kSupersampling;
  Gdiplus::GraphicsPath path;
  BuildPath(recipe, m.em * ss, path);
  // The pen is centred on the outline, so twice the reach outside the glyphs.
  Gdiplus::Pen pen(Color(255, 0, 0, 0), 2 * m.outline * ss);
  pen.SetLineJoin(Gdiplus::LineJoinRound);
  // GDI+ draws a pen of width 0 as a thin line, not as nothing, so a recipe without an outline
  // must skip the pen both here and when drawing.
  const bool outlined = m.outline > 0;

  Gdiplus::RectF bounds;
  CheckStatus(path.GetBounds(&bounds, nullptr, outlined ? &pen : nullptr), L"bounds");
  if (bounds.Width <= 0 || bounds.Height <= 0 || path.GetPointCount() == 0) return {};
  // The blur's three passes spread coverage by up to three radii.
  const int spread = 3 * m.shadow_radius;
  // Bounds are at the supersampled size. Floor and ceil round outwards, so no partly covered pixel
  // is cut off: an X of -5 is -1.25 pixels and becomes -2. Only right and bottom get the shadow's
  // offset, because the shadow moves that way.
  const int left = static_cast<int>(std::floor(bounds.X / ss)) - kEdgePixels - spread;
  const int top = static_cast<int>(std::floor(bounds.Y / ss)) - kEdgePixels - spread;
  const int right = static_cast<int>(std::ceil(bounds.GetRight() / ss)) + kEdgePixels + spread + m.shadow_offset;
  const int bottom = static_cast<int>(std::ceil(bounds.GetBottom() / ss)) + kEdgePixels + spread + m.shadow_offset;
  RenderedTheme result;
  result.width = right - left;
  result.height = bottom - top;
  // Checked before anything of the picture's size is allocated: a mask has 16 times the picture's
  // pixels at 4 bytes each, so 1000 x 500 already takes 32 MB. The unsigned cast also turns a
  // negative size into a huge one, which is refused.
  if (static_cast<std::uint32_t>(result.width) > kMaxPictureSide ||
      static_cast<std::uint32_t>(result.height) > kMaxPictureSide) {
    throw win::Error(L"The text is too large to be drawn as a theme");
  }

  const int big_width = result.width * ss;
  const int big_height = result.height * ss;
  // A whole multiple of ss, so each 4 x 4 block of the mask matches exactly one final pixel, for
  // fill and outline alike. A left of -10 gives a dx of 40.
  const auto dx = static_cast<float>(-left * ss);
  const auto dy = static_cast<float>(-top * ss);
  Gdiplus::SolidBrush black(Color(255, 0, 0, 0));
  const std::vector<std::uint8_t> fill = ReduceCoverage(
      Coverage(big_width, big_height, dx, dy, [&](Gdiplus::Graphics& g) { return g.FillPath(&black, &path); }),
      big_width, big_height, ss);
  std::vector<std::uint8_t> outline(fill.size());
  if (outlined) {
    outline = ReduceCoverage(
        Coverage(big_width, big_height, dx, dy, [&](Gdiplus::Graphics& g) { return g.DrawPath(&pen, &path); }),
        big_width, big_height, ss);
  }
  std::vector<std::uint8_t> shadow(fill.size());
  if (recipe.shadow) {
    shadow = ShadowCoverage(fill, outline, result.width, result.height, m.shadow_offset, m.shadow_radius);
  }
  // Order matters: the pen also paints inwards over the glyphs, and the fill, coming last, covers
  // that half again. The layers only point to the coverage vectors, which must outlive the call to
  // ComposeLayers.
  const ColourLayer layers[] = {
      {0x000000, kShadowStrength, &shadow},
      {recipe.outline_colour, 255, &outline},
      {recipe.text_colour, 255, &fill},
  };
  result.bgra = ComposeLayers(result.width, result.height, layers);
  return Trimmed(result);
}

PngImage ToPngImage(const RenderedTheme& rendered) {
  RawPixels raw;
  raw.layout = PixelLayout::kBgra32;
  raw.width = static_cast<std::uint32_t>(rendered.width);
  raw.height = static_cast<std::uint32_t>(rendered.height);
  // Rows follow each other without padding, as Trimmed writes them.
  raw.stride = static_cast<std::size_t>(rendered.width) * 4;
  raw.bytes = rendered.bgra;
  return PngImage::FromRaw(raw);
}

std::vector<std::uint8_t> MakeThemeFile(const ThemeRecipe& recipe) {
  const RenderedTheme rendered = RenderRecipe(recipe, 1.0);
  if (rendered.Empty()) return {};
  const std::vector<std::uint8_t> png = win::EncodePng(rendered.width, rendered.height, rendered.bgra);
  std::vector<std::uint8_t> file = WithTextChunk(png, kRecipeKeyword, SerializeRecipe(recipe));
  // An empty result already tells the caller that the text draws nothing, so a failure to store
  // the recipe has to be thrown instead.
  if (file.empty()) throw win::Error(L"The theme's recipe cannot be stored in its picture");
  return file;
}

// A file that cannot be read, has no recipe chunk or holds a recipe that does not parse gives the
// same empty answer, so callers cannot tell these cases apart.
std::optional<ThemeRecipe> ReadThemeRecipe(const std::wstring& path) {
  try {
    const std::vector<std::uint8_t> bytes = win::ReadWholeFile(path, 64u << 20);
    const std::optional<std::string> text = FindTextChunk(bytes, kRecipeKeyword);
    if (!text) return std::nullopt;
    return ParseRecipe(*text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::vector<std::wstring> InstalledFontFamilies() {
  win::EnsureGdiplus();
  Gdiplus::InstalledFontCollection fonts;
  const INT count = fonts.GetFamilyCount();
  std::vector<Gdiplus::FontFamily> families(static_cast<std::size_t>(std::max(count, 0)));
  INT found = 0;
  if (count > 0) fonts.GetFamilies(count, families.data(), &found);
  std::vector<std::wstring> names;
  // Only the first `found` entries were filled in, which may be fewer than count. Families whose
  // name cannot be read or is empty are left out.
  for (INT i = 0; i < found; ++i) {
    wchar_t name[LF_FACESIZE] = {};
    if (families[static_cast<std::size_t>(i)].GetFamilyName(name) == Gdiplus::Ok && name[0]) {
      names.emplace_back(name);
    }
  }
  // std::unique removes only neighbouring duplicates, so the sort must come first. It compares
  // character codes, which puts "Zeta" before "arial".
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace luvek

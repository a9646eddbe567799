#include "themes/theme_renderer_win.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "image/blur.h"
#include "image/layers.h"
#include "image/png_check.h"
#include "image/png_text_chunk.h"
#include "themes/supersampling.h"
#include "win/error.h"
#include "win/files.h"
#include "win/gdiplus.h"
#include "win/png_encoder.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

using Gdiplus::Color;

// How strong the shadow is at full coverage, out of 255.
constexpr int kShadowStrength = 140;
// Room for anti-aliasing beyond the outline's mathematical edge.
constexpr int kEdgePixels = 2;

void CheckStatus(Gdiplus::Status status, const wchar_t* what) {
  if (status != Gdiplus::Ok) {
    throw win::Error(
        win::Text(IDS_TEXT_CANNOT_BE_DRAWN, {what, std::to_wstring(static_cast<int>(status))}));
  }
}

// Sizes in pixels at the rendering's scale.
struct Metrics {
  float em = 0;           // the font's em square
  float outline = 0;      // how far the outline reaches beyond the glyphs
  int shadow_offset = 0;  // down and to the right
  int shadow_radius = 0;  // of each of the blur's three box passes
};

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
    case TextAlignment::kLeft:
      return 0.0f;
    case TextAlignment::kRight:
      return 1.0f;
    case TextAlignment::kCentre:
      break;
  }
  return 0.5f;
}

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

INT StyleOf(bool bold, bool italic) {
  return (bold ? Gdiplus::FontStyleBold : 0) | (italic ? Gdiplus::FontStyleItalic : 0);
}

std::wstring StyleName(INT style) {
  switch (style) {
    case Gdiplus::FontStyleBold:
      return win::Text(IDS_STYLE_BOLD);
    case Gdiplus::FontStyleItalic:
      return win::Text(IDS_STYLE_ITALIC);
    case Gdiplus::FontStyleBoldItalic:
      return win::Text(IDS_STYLE_BOLD_ITALIC);
  }
  return win::Text(IDS_STYLE_REGULAR);
}

// The recipe's font: its family when installed here, else the system's sans-serif.
class Typeface {
 public:
  explicit Typeface(const ThemeRecipe& recipe)
      : name_(win::ToWide(recipe.font_family)),
        family_(name_.c_str()),
        installed_(family_.GetLastStatus() == Gdiplus::Ok),
        style_(StyleOf(recipe.bold, recipe.italic)) {}

  // Throws RecipeProblem when the family is missing and so is the stand-in (a system
  // with no font that GDI+ takes for sans-serif).
  const Gdiplus::FontFamily& Family() const {
    if (installed_) return family_;
    const Gdiplus::FontFamily* stand_in = Gdiplus::FontFamily::GenericSansSerif();
    if (!stand_in) {
      throw RecipeProblem(win::Text(IDS_FONT_NOT_INSTALLED, {name_}));
    }
    return *stand_in;
  }
  bool Installed() const { return installed_; }
  INT Style() const { return style_; }
  bool HasStyle() const { return Family().IsStyleAvailable(style_); }

  // Says which style is missing and which the family has. GDI+ cannot draw a style that
  // it cannot make from the family's faces (regular text from a family of only bold
  // faces, say): Windows refuses the outlines, others draw another face instead.
  std::wstring MissingStyleText() const {
    wchar_t name[LF_FACESIZE] = {};
    Family().GetFamilyName(name);
    std::wstring styles;
    for (const INT style : {Gdiplus::FontStyleRegular, Gdiplus::FontStyleBold,
                            Gdiplus::FontStyleItalic, Gdiplus::FontStyleBoldItalic}) {
      if (!Family().IsStyleAvailable(style)) continue;
      styles += (styles.empty() ? L"" : L", ") + StyleName(style);
    }
    if (styles.empty()) return win::Text(IDS_FONT_LACKS_STYLE, {name, StyleName(style_)});
    return win::Text(IDS_FONT_LACKS_STYLE_HAS, {name, StyleName(style_), styles});
  }

 private:
  std::wstring name_;
  Gdiplus::FontFamily family_;
  bool installed_;
  INT style_;
};

// The text as outlines, line under line, each aligned within the widest. Lines are
// laid out here rather than left to GDI+, which not every system breaks at newlines.
void BuildPath(const ThemeRecipe& recipe, const Typeface& face, float em,
               Gdiplus::GraphicsPath& path) {
  const Gdiplus::FontFamily* chosen = &face.Family();
  const INT style = face.Style();
  const float line_height = em * static_cast<float>(chosen->GetLineSpacing(style)) /
                            static_cast<float>(std::max<UINT16>(1, chosen->GetEmHeight(style)));
  Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());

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
    if (line.path->GetPointCount() > 0) {
      line.path->GetBounds(&line.bounds);
      widest = std::max(widest, line.bounds.Width);
    }
    lines.push_back(std::move(line));
    y += line_height;
  }
  const float share = AlignmentShare(recipe.alignment);
  for (Line& line : lines) {
    if (line.path->GetPointCount() == 0) continue;
    Gdiplus::Matrix move;
    move.Translate(-line.bounds.X + share * (widest - line.bounds.Width), 0);
    line.path->Transform(&move);
    CheckStatus(path.AddPath(line.path.get(), FALSE), L"outlines");
  }
}

// What one drawing call covers, at the supersampled size, as one byte a pixel.
template <typename Draw>
std::vector<std::uint8_t> Coverage(int width, int height, float dx, float dy, Draw draw) {
  Gdiplus::Bitmap mask(width, height, PixelFormat32bppARGB);
  CheckStatus(mask.GetLastStatus(), L"picture");
  {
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
    const auto* row =
        static_cast<const std::uint8_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride;
    for (int x = 0; x < width; ++x)
      coverage[static_cast<std::size_t>(y) * width + x] = row[x * 4 + 3];
  }
  mask.UnlockBits(&data);
  return coverage;
}

// The shadow's coverage: the text's, moved down and right and softened.
std::vector<std::uint8_t> ShadowCoverage(const std::vector<std::uint8_t>& fill,
                                         const std::vector<std::uint8_t>& outline, int width,
                                         int height, int offset, int radius) {
  std::vector<std::uint8_t> shadow(fill.size());
  for (int y = offset; y < height; ++y) {
    for (int x = offset; x < width; ++x) {
      const std::size_t from = static_cast<std::size_t>(y - offset) * width + (x - offset);
      shadow[static_cast<std::size_t>(y) * width + x] = std::max(fill[from], outline[from]);
    }
  }
  BlurAlpha(shadow, width, height, radius);
  return shadow;
}

// Where a recipe's picture lies at a scale, known from its outlines alone: all that is
// decided before anything of the picture's size is allocated.
struct TextLayout {
  Metrics metrics;
  // The outlines, kMaxSupersampling times the size of the scale.
  std::unique_ptr<Gdiplus::GraphicsPath> path = std::make_unique<Gdiplus::GraphicsPath>();
  // The pixels that fill and outline touch at the scale: [left, right) x [top, bottom).
  int ink_left = 0;
  int ink_top = 0;
  int ink_right = 0;
  int ink_bottom = 0;

  bool Empty() const { return ink_right <= ink_left || ink_bottom <= ink_top; }
};

TextLayout LayOut(const ThemeRecipe& recipe, const Typeface& face, double scale) {
  TextLayout layout;
  layout.metrics = MetricsFor(recipe, scale);
  const float ss = kMaxSupersampling;
  BuildPath(recipe, face, layout.metrics.em * ss, *layout.path);
  if (layout.path->GetPointCount() == 0) return layout;
  Gdiplus::RectF fill;
  CheckStatus(layout.path->GetBounds(&fill), L"bounds");
  // A round-joined pen reaches exactly half its width beyond the outlines. GDI+'s own
  // bounds of a stroked path allow for mitred corners, nine pen widths too wide.
  const float reach = layout.metrics.outline;
  layout.ink_left = static_cast<int>(std::floor(fill.X / ss - reach));
  layout.ink_top = static_cast<int>(std::floor(fill.Y / ss - reach));
  layout.ink_right = static_cast<int>(std::ceil(fill.GetRight() / ss + reach));
  layout.ink_bottom = static_cast<int>(std::ceil(fill.GetBottom() / ss + reach));
  return layout;
}

// The picture before it is trimmed: the ink with room for anti-aliasing and the shadow,
// whose blur spreads coverage by up to three radii.
struct Canvas {
  int left, top, width, height;
};

Canvas CanvasOf(const TextLayout& layout) {
  const Metrics& m = layout.metrics;
  const int spread = 3 * m.shadow_radius;
  const int left = layout.ink_left - kEdgePixels - spread;
  const int top = layout.ink_top - kEdgePixels - spread;
  const int right = layout.ink_right + kEdgePixels + spread + m.shadow_offset;
  const int bottom = layout.ink_bottom + kEdgePixels + spread + m.shadow_offset;
  return {left, top, right - left, bottom - top};
}

// How far a stored picture's size may lie outside the sizes its recipe foretells: the
// outlines' bounds place each edge of the ink within a pixel, so two pixels a side.
constexpr int kSizeTolerance = 2;

// The sizes the trimmed picture can have: at least the ink with its clear pixel all
// round; a soft shadow adds up to its offset and its blur's reach beyond the ink, less
// where the ink at the text's edges is faint.
struct SizeRange {
  int min_width, max_width, min_height, max_height;
  bool Holds(int width, int height) const {
    return width >= min_width - kSizeTolerance && width <= max_width + kSizeTolerance &&
           height >= min_height - kSizeTolerance && height <= max_height + kSizeTolerance;
  }
};

SizeRange TrimmedSizes(const TextLayout& layout) {
  const Metrics& m = layout.metrics;
  const int reach = BlurReach(m.shadow_radius);
  // Down and right the shadow reaches past the ink by its offset and reach, up and left
  // by what of its reach the offset leaves.
  const int shadow = m.shadow_offset + reach + std::max(0, reach - m.shadow_offset);
  const int width = layout.ink_right - layout.ink_left + 2;
  const int height = layout.ink_bottom - layout.ink_top + 2;
  return {width, width + shadow, height, height + shadow};
}

std::wstring TooLargeText(int width, int height) {
  const std::wstring side = std::to_wstring(kMaxPictureSide);
  return win::Text(IDS_THEME_TOO_LARGE,
                   {std::to_wstring(width), std::to_wstring(height), side,
                    side + L" x " + std::to_wstring(kMaxPicturePixels / kMaxPictureSide)});
}

// The picture keeps only what is drawn, with one clear pixel all round.
RenderedTheme Trimmed(const RenderedTheme& full) {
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
  left = std::max(0, left - 1);
  top = std::max(0, top - 1);
  right = std::min(full.width - 1, right + 1);
  bottom = std::min(full.height - 1, bottom + 1);
  RenderedTheme trimmed;
  trimmed.width = right - left + 1;
  trimmed.height = bottom - top + 1;
  trimmed.bgra.resize(static_cast<std::size_t>(trimmed.width) * trimmed.height * 4);
  for (int y = 0; y < trimmed.height; ++y) {
    const auto from =
        full.bgra.begin() + ((static_cast<std::ptrdiff_t>(top + y) * full.width + left) * 4);
    std::copy(from, from + trimmed.width * 4,
              trimmed.bgra.begin() + static_cast<std::ptrdiff_t>(y) * trimmed.width * 4);
  }
  return trimmed;
}

}  // namespace

RenderedTheme RenderRecipe(const ThemeRecipe& recipe, double scale) {
  win::EnsureGdiplus();
  const Typeface face(recipe);
  if (!face.HasStyle()) throw RecipeProblem(face.MissingStyleText());
  TextLayout layout = LayOut(recipe, face, scale);
  if (layout.Empty()) return {};
  const Metrics& m = layout.metrics;
  const Canvas canvas = CanvasOf(layout);
  if (!IsAllowedPictureSize(static_cast<std::uint64_t>(canvas.width),
                            static_cast<std::uint64_t>(canvas.height))) {
    throw RecipeProblem(TooLargeText(canvas.width, canvas.height));
  }
  const int ss = SupersamplingFor(canvas.width, canvas.height);
  if (ss != kMaxSupersampling) {
    const float shrink_by = static_cast<float>(ss) / kMaxSupersampling;
    Gdiplus::Matrix shrink;
    shrink.Scale(shrink_by, shrink_by);
    CheckStatus(layout.path->Transform(&shrink), L"outlines");
  }
  // The pen is centred on the outline, so twice the reach outside the glyphs.
  Gdiplus::Pen pen(Color(255, 0, 0, 0), 2 * m.outline * ss);
  pen.SetLineJoin(Gdiplus::LineJoinRound);
  const Gdiplus::GraphicsPath& path = *layout.path;

  RenderedTheme result;
  result.width = canvas.width;
  result.height = canvas.height;
  const int big_width = result.width * ss;
  const int big_height = result.height * ss;
  const auto dx = static_cast<float>(-canvas.left * ss);
  const auto dy = static_cast<float>(-canvas.top * ss);
  Gdiplus::SolidBrush black(Color(255, 0, 0, 0));
  const std::vector<std::uint8_t> fill =
      ReduceCoverage(Coverage(big_width, big_height, dx, dy,
                              [&](Gdiplus::Graphics& g) { return g.FillPath(&black, &path); }),
                     big_width, big_height, ss);
  std::vector<std::uint8_t> outline(fill.size());
  if (m.outline > 0) {
    outline =
        ReduceCoverage(Coverage(big_width, big_height, dx, dy,
                                [&](Gdiplus::Graphics& g) { return g.DrawPath(&pen, &path); }),
                       big_width, big_height, ss);
  }
  std::vector<std::uint8_t> shadow(fill.size());
  if (recipe.shadow) {
    shadow = ShadowCoverage(fill, outline, result.width, result.height, m.shadow_offset,
                            m.shadow_radius);
  }
  const ColourLayer layers[] = {
      {0x000000, kShadowStrength, &shadow},
      {recipe.outline_colour, 255, &outline},
      {recipe.text_colour, 255, &fill},
  };
  result.bgra = ComposeLayers(result.width, result.height, layers);
  return Trimmed(result);
}

bool CanDrawAgain(const ThemeRecipe& recipe, int stored_width, int stored_height) {
  try {
    win::EnsureGdiplus();
    const Typeface face(recipe);
    if (!face.Installed() || !face.HasStyle()) return false;
    const TextLayout layout = LayOut(recipe, face, 1.0);
    return !layout.Empty() && TrimmedSizes(layout).Holds(stored_width, stored_height);
  } catch (const std::exception&) {
    return false;
  }
}

PngImage ToPngImage(const RenderedTheme& rendered) {
  RawPixels raw;
  raw.layout = PixelLayout::kBgra32;
  raw.width = static_cast<std::uint32_t>(rendered.width);
  raw.height = static_cast<std::uint32_t>(rendered.height);
  raw.stride = static_cast<std::size_t>(rendered.width) * 4;
  raw.bytes = rendered.bgra;
  return PngImage::FromRaw(raw);
}

std::vector<std::uint8_t> MakeThemeFile(const ThemeRecipe& recipe) {
  const RenderedTheme rendered = RenderRecipe(recipe, 1.0);
  if (rendered.Empty()) return {};
  const std::vector<std::uint8_t> png =
      win::EncodePng(rendered.width, rendered.height, rendered.bgra);
  std::vector<std::uint8_t> file = WithTextChunk(png, kRecipeKeyword, SerializeRecipe(recipe));
  if (file.empty()) throw win::Error(win::Text(IDS_RECIPE_CANNOT_BE_STORED));
  return file;
}

std::optional<ThemeRecipe> ReadThemeRecipe(const std::wstring& path) {
  try {
    return RecipeInThemeFile(win::ReadWholeFile(path, 64u << 20));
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
  for (INT i = 0; i < found; ++i) {
    wchar_t name[LF_FACESIZE] = {};
    if (families[static_cast<std::size_t>(i)].GetFamilyName(name) == Gdiplus::Ok && name[0]) {
      names.emplace_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace luvek

#include "themes/theme_renderer_win.h"

#include <dwrite_2.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "image/blur.h"
#include "image/layers.h"
#include "image/outline_fill.h"
#include "image/png_check.h"
#include "image/png_text_chunk.h"
#include "themes/direct_write_win.h"
#include "themes/glyph_runs_win.h"
#include "themes/supersampling.h"
#include "themes/text_direction.h"
#include "win/com.h"
#include "win/error.h"
#include "win/files.h"
#include "win/png_encoder.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

// How strong the shadow is at full coverage, out of 255.
constexpr int kShadowStrength = 140;
// Room for anti-aliasing beyond the outline's mathematical edge.
constexpr int kEdgePixels = 2;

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

// The families that stand in for one not installed here, the first installed.
constexpr const wchar_t* kStandIns[] = {L"Segoe UI", L"Tahoma", L"Arial", L"DejaVu Sans",
                                        L"Liberation Sans"};

bool IsInstalled(IDWriteFontCollection& fonts, const std::wstring& family) {
  UINT32 index = 0;
  BOOL exists = FALSE;
  return SUCCEEDED(fonts.FindFamilyName(family.c_str(), &index, &exists)) && exists;
}

// The recipe's family when installed here, else a stand-in; throws RecipeProblem when
// there is none of either.
std::wstring FamilyToUse(const ThemeRecipe& recipe) {
  const std::wstring family = win::ToWide(recipe.font_family);
  const win::ComPtr<IDWriteFontCollection> fonts = SystemFonts();
  if (IsInstalled(*fonts.Get(), family)) return family;
  for (const wchar_t* stand_in : kStandIns) {
    if (IsInstalled(*fonts.Get(), stand_in)) return stand_in;
  }
  throw RecipeProblem(win::Text(IDS_FONT_NOT_INSTALLED, {family}));
}

// The recipe says left or right as seen; DirectWrite's leading edge is the right one
// in a text that reads right to left.
DWRITE_TEXT_ALIGNMENT AlignmentOf(TextAlignment alignment, bool right_to_left) {
  switch (alignment) {
    case TextAlignment::kLeft:
      return right_to_left ? DWRITE_TEXT_ALIGNMENT_TRAILING : DWRITE_TEXT_ALIGNMENT_LEADING;
    case TextAlignment::kRight:
      return right_to_left ? DWRITE_TEXT_ALIGNMENT_LEADING : DWRITE_TEXT_ALIGNMENT_TRAILING;
    case TextAlignment::kCentre:
      break;
  }
  return DWRITE_TEXT_ALIGNMENT_CENTER;
}

IDWriteFontFallback* Fallback() {
  static const win::ComPtr<IDWriteFontFallback> fallback =
      WriteFactory2() ? EmojiFirstFallback(*WriteFactory2()) : win::ComPtr<IDWriteFontFallback>();
  return fallback.Get();
}

// The text shaped and placed by DirectWrite, line under line (a newline breaks the
// line, nothing else does), each aligned within the widest; a text whose first letter
// reads right to left reads so throughout. `em` is in pixels.
win::ComPtr<IDWriteTextLayout> ShapedText(const ThemeRecipe& recipe, const std::wstring& family,
                                          float em) {
  win::ComPtr<IDWriteTextFormat> format;
  CheckDrawing(WriteFactory().CreateTextFormat(
                   family.c_str(), nullptr,
                   recipe.bold ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL,
                   recipe.italic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL,
                   DWRITE_FONT_STRETCH_NORMAL, em, UserLocale().c_str(), format.Put()),
               L"text format");
  const bool right_to_left = StartsRightToLeft(recipe.text);
  format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
  format->SetReadingDirection(right_to_left ? DWRITE_READING_DIRECTION_RIGHT_TO_LEFT
                                            : DWRITE_READING_DIRECTION_LEFT_TO_RIGHT);
  const std::wstring text = win::ToWide(recipe.text);
  win::ComPtr<IDWriteTextLayout> layout;
  CheckDrawing(WriteFactory().CreateTextLayout(text.c_str(), static_cast<UINT32>(text.size()),
                                               format.Get(), 1e7f, 1e7f, layout.Put()),
               L"layout");
  win::ComPtr<IDWriteTextLayout2> newer;
  if (Fallback() && SUCCEEDED(layout->QueryInterface(__uuidof(IDWriteTextLayout2),
                                                     reinterpret_cast<void**>(newer.Put())))) {
    newer->SetFontFallback(Fallback());
  }
  DWRITE_TEXT_METRICS measured{};
  CheckDrawing(layout->GetMetrics(&measured), L"layout");
  layout->SetMaxWidth(std::max(1.0f, measured.widthIncludingTrailingWhitespace));
  layout->SetTextAlignment(AlignmentOf(recipe.alignment, right_to_left));
  return layout;
}

// Where a recipe's picture lies at a scale, known from its outlines alone: all that is
// decided before anything of the picture's size is allocated.
struct TextLayout {
  Metrics metrics;
  std::vector<GlyphRun> runs;
  // The pixels that fill and outline touch at the scale: [left, right) x [top, bottom).
  int ink_left = 0;
  int ink_top = 0;
  int ink_right = 0;
  int ink_bottom = 0;

  bool Empty() const { return ink_right <= ink_left || ink_bottom <= ink_top; }
};

std::vector<const GlyphRun*> AllRuns(const std::vector<GlyphRun>& runs) {
  std::vector<const GlyphRun*> all;
  for (const GlyphRun& run : runs) all.push_back(&run);
  return all;
}

TextLayout LayOut(const ThemeRecipe& recipe, const std::wstring& family, double scale) {
  TextLayout layout;
  layout.metrics = MetricsFor(recipe, scale);
  layout.runs = GlyphRunsOf(*ShapedText(recipe, family, layout.metrics.em).Get());
  if (layout.runs.empty()) return layout;
  const OutlineBounds fill = BoundsOf(OutlinesOf(AllRuns(layout.runs), 1));
  // Spaces alone have no outline.
  if (fill.Empty()) return layout;
  // A round-joined pen reaches exactly half its width beyond the outlines.
  const float reach = layout.metrics.outline;
  layout.ink_left = static_cast<int>(std::floor(fill.left - reach));
  layout.ink_top = static_cast<int>(std::floor(fill.top - reach));
  layout.ink_right = static_cast<int>(std::ceil(fill.right + reach));
  layout.ink_bottom = static_cast<int>(std::ceil(fill.bottom + reach));
  return layout;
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

// Where the picture's outlines lie at the supersampled size: scaled, and moved so that
// the canvas starts at the origin.
struct Placement {
  int ss;
  float dx, dy;
  int width, height;  // supersampled
};

// The runs in colours of their own, in drawing order, those of one colour in a row
// together: each is one more layer over the text.
std::vector<std::vector<const GlyphRun*>> ColourGroups(const std::vector<GlyphRun>& runs) {
  std::vector<std::vector<const GlyphRun*>> groups;
  for (const GlyphRun& run : runs) {
    if (!run.colour) continue;
    const GlyphRun* last = groups.empty() ? nullptr : groups.back().back();
    if (!last || last->colour != run.colour || last->opacity != run.opacity) groups.emplace_back();
    groups.back().push_back(&run);
  }
  return groups;
}

// What the runs cover at the supersampled size.
std::vector<std::uint8_t> BigFill(const Placement& p, const std::vector<const GlyphRun*>& runs) {
  return FillOutlines(OutlinesOf(runs, static_cast<float>(p.ss), p.dx, p.dy), p.width, p.height);
}

std::vector<std::uint8_t> FillCoverage(const Placement& p,
                                       const std::vector<const GlyphRun*>& runs) {
  return ReduceCoverage(BigFill(p, runs), p.width, p.height, p.ss);
}

}  // namespace

RenderedTheme RenderRecipe(const ThemeRecipe& recipe, double scale) {
  const TextLayout layout = LayOut(recipe, FamilyToUse(recipe), scale);
  if (layout.Empty()) return {};
  const Metrics& m = layout.metrics;
  const Canvas canvas = CanvasOf(layout);
  if (!IsAllowedPictureSize(static_cast<std::uint64_t>(canvas.width),
                            static_cast<std::uint64_t>(canvas.height))) {
    throw RecipeProblem(TooLargeText(canvas.width, canvas.height));
  }
  const int ss = SupersamplingFor(canvas.width, canvas.height);
  const Placement placement{ss, static_cast<float>(-canvas.left * ss),
                            static_cast<float>(-canvas.top * ss), canvas.width * ss,
                            canvas.height * ss};
  const std::vector<const GlyphRun*> all = AllRuns(layout.runs);
  std::vector<const GlyphRun*> plain;
  for (const GlyphRun* run : all) {
    if (!run->colour) plain.push_back(run);
  }
  const auto groups = ColourGroups(layout.runs);
  // Without colour glyphs the text's own glyphs are all there is: one mask serves fill,
  // outline and shadow.
  const Outlines big_outlines = OutlinesOf(all, static_cast<float>(ss), placement.dx, placement.dy);
  const std::vector<std::uint8_t> big_all =
      FillOutlines(big_outlines, placement.width, placement.height);
  const std::vector<std::uint8_t> fill =
      groups.empty() ? ReduceCoverage(big_all, placement.width, placement.height, ss)
                     : FillCoverage(placement, plain);
  std::vector<std::uint8_t> outline(fill.size());
  if (m.outline > 0) {
    // What a round-joined pen of twice the outline's width draws along the outlines,
    // with the glyphs: the glyphs grown by the width.
    std::vector<std::uint8_t> pen =
        StrokeOutlines(big_outlines, placement.width, placement.height, m.outline * ss);
    for (std::size_t i = 0; i < pen.size(); ++i) pen[i] = std::max(pen[i], big_all[i]);
    outline = ReduceCoverage(pen, placement.width, placement.height, ss);
  }
  std::vector<std::uint8_t> shadow(fill.size());
  if (recipe.shadow) {
    // Colour glyphs cast their shadow too.
    const std::vector<std::uint8_t> body =
        groups.empty() ? fill : ReduceCoverage(big_all, placement.width, placement.height, ss);
    shadow = ShadowCoverage(body, outline, canvas.width, canvas.height, m.shadow_offset,
                            m.shadow_radius);
  }
  const ColourLayer layers[] = {
      {0x000000, kShadowStrength, &shadow},
      {recipe.outline_colour, 255, &outline},
      {recipe.text_colour, 255, &fill},
  };
  RenderedTheme result;
  result.width = canvas.width;
  result.height = canvas.height;
  result.bgra = ComposeLayers(result.width, result.height, layers);
  for (const auto& group : groups) {
    const std::vector<std::uint8_t> coverage = FillCoverage(placement, group);
    LayOver(result.bgra, result.width, result.height,
            {*group.front()->colour, group.front()->opacity, &coverage});
  }
  return Trimmed(result);
}

bool CanDrawAgain(const ThemeRecipe& recipe, int stored_width, int stored_height) {
  try {
    const std::wstring family = win::ToWide(recipe.font_family);
    if (!IsInstalled(*SystemFonts().Get(), family)) return false;
    const TextLayout layout = LayOut(recipe, family, 1.0);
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
  const win::ComPtr<IDWriteFontCollection> fonts = SystemFonts(true);
  std::vector<std::wstring> names;
  for (UINT32 i = 0, count = fonts->GetFontFamilyCount(); i < count; ++i) {
    win::ComPtr<IDWriteFontFamily> family;
    if (FAILED(fonts->GetFontFamily(i, family.Put()))) continue;
    std::wstring name = FamilyName(*family.Get());
    // A recipe keeps a family's name of up to 31 units: a longer one could be chosen
    // but not kept.
    ThemeRecipe fits;
    fits.font_family = win::ToU16(name);
    if (!name.empty() && IsValidRecipe(fits)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace luvek

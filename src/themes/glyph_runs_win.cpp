#include "themes/glyph_runs_win.h"

#include <dwrite_2.h>

#include <algorithm>
#include <cmath>

#include "themes/direct_write_win.h"

namespace luvek {
namespace {

GlyphRun CopyOf(const DWRITE_GLYPH_RUN& run, float x, float y) {
  GlyphRun copy;
  run.fontFace->AddRef();
  *copy.face.Put() = run.fontFace;
  copy.em_size = run.fontEmSize;
  copy.glyphs.assign(run.glyphIndices, run.glyphIndices + run.glyphCount);
  if (run.glyphAdvances)
    copy.advances.assign(run.glyphAdvances, run.glyphAdvances + run.glyphCount);
  if (run.glyphOffsets) copy.offsets.assign(run.glyphOffsets, run.glyphOffsets + run.glyphCount);
  copy.sideways = run.isSideways != FALSE;
  copy.right_to_left = (run.bidiLevel & 1) != 0;
  copy.x = x;
  copy.y = y;
  return copy;
}

std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

bool IsColourFont(IDWriteFontFace& face) {
  win::ComPtr<IDWriteFontFace2> newer;
  return SUCCEEDED(face.QueryInterface(__uuidof(IDWriteFontFace2),
                                       reinterpret_cast<void**>(newer.Put()))) &&
         newer->IsColorFont();
}

// Keeps what the layout draws; draws nothing itself.
class RunCollector final : public win::ComObject<RunCollector, IDWriteTextRenderer> {
 public:
  explicit RunCollector(std::vector<GlyphRun>& runs) : runs_(runs) {}

  static bool Answers(REFIID iid) {
    return iid == __uuidof(IUnknown) || iid == __uuidof(IDWritePixelSnapping) ||
           iid == __uuidof(IDWriteTextRenderer);
  }

  // Outlines are kept at their exact places, for any scale they are drawn at later.
  HRESULT STDMETHODCALLTYPE IsPixelSnappingDisabled(void*, BOOL* disabled) override {
    *disabled = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCurrentTransform(void*, DWRITE_MATRIX* transform) override {
    *transform = {1, 0, 0, 1, 0, 0};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPixelsPerDip(void*, FLOAT* pixels) override {
    *pixels = 1;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE DrawGlyphRun(void*, FLOAT x, FLOAT y, DWRITE_MEASURING_MODE mode,
                                         const DWRITE_GLYPH_RUN* run,
                                         const DWRITE_GLYPH_RUN_DESCRIPTION* description,
                                         IUnknown*) override {
    if (!run || run->glyphCount == 0) return S_OK;
    if (!AddColourLayers(x, y, mode, *run, description)) runs_.push_back(CopyOf(*run, x, y));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DrawUnderline(void*, FLOAT, FLOAT, const DWRITE_UNDERLINE*,
                                          IUnknown*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DrawStrikethrough(void*, FLOAT, FLOAT, const DWRITE_STRIKETHROUGH*,
                                              IUnknown*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DrawInlineObject(void*, FLOAT, FLOAT, IDWriteInlineObject*, BOOL, BOOL,
                                             IUnknown*) override {
    return S_OK;
  }

 private:
  friend class win::ComObject<RunCollector, IDWriteTextRenderer>;
  ~RunCollector() = default;

  // False when the run has no colour glyphs (or the system cannot tell).
  bool AddColourLayers(float x, float y, DWRITE_MEASURING_MODE mode, const DWRITE_GLYPH_RUN& run,
                       const DWRITE_GLYPH_RUN_DESCRIPTION* description) {
    IDWriteFactory2* factory = WriteFactory2();
    if (!factory || !IsColourFont(*run.fontFace)) return false;
    win::ComPtr<IDWriteColorGlyphRunEnumerator> layers;
    if (FAILED(factory->TranslateColorGlyphRun(x, y, &run, description, mode, nullptr, 0,
                                               layers.Put()))) {
      return false;
    }
    BOOL more = FALSE;
    while (SUCCEEDED(layers->MoveNext(&more)) && more) {
      const DWRITE_COLOR_GLYPH_RUN* layer = nullptr;
      if (FAILED(layers->GetCurrentRun(&layer)) || !layer) break;
      if (layer->glyphRun.glyphCount == 0) continue;
      GlyphRun copy = CopyOf(layer->glyphRun, layer->baselineOriginX, layer->baselineOriginY);
      // The layer that has no colour of its own takes the text's.
      if (layer->paletteIndex != 0xFFFF) {
        const DWRITE_COLOR_F& c = layer->runColor;
        copy.colour =
            static_cast<std::uint32_t>(Channel(c.r)) << 16 | Channel(c.g) << 8 | Channel(c.b);
        copy.opacity = Channel(c.a);
      }
      runs_.push_back(std::move(copy));
    }
    return true;
  }

  std::vector<GlyphRun>& runs_;
};

// Keeps the outlines it is given as figures of straight edges, each point scaled and
// moved.
class FigureSink final : public win::ComObject<FigureSink, ID2D1SimplifiedGeometrySink> {
 public:
  FigureSink(Outlines& outlines, float scale, float dx, float dy)
      : outlines_(outlines), scale_(scale), dx_(dx), dy_(dy) {}

  static bool Answers(REFIID iid) {
    return iid == __uuidof(IUnknown) || iid == __uuidof(ID2D1SimplifiedGeometrySink);
  }

  // Where the next run's origin lies, before scaling.
  void Move(float x, float y) {
    run_x_ = x;
    run_y_ = y;
  }

  void STDMETHODCALLTYPE SetFillMode(D2D1_FILL_MODE) override {}
  void STDMETHODCALLTYPE SetSegmentFlags(D2D1_PATH_SEGMENT) override {}
  void STDMETHODCALLTYPE BeginFigure(D2D1_POINT_2F start, D2D1_FIGURE_BEGIN) override {
    outlines_.emplace_back();
    Add(Placed(start));
  }
  void STDMETHODCALLTYPE AddLines(const D2D1_POINT_2F* points, UINT count) override {
    for (UINT i = 0; i < count; ++i) Add(Placed(points[i]));
  }
  void STDMETHODCALLTYPE AddBeziers(const D2D1_BEZIER_SEGMENT* beziers, UINT count) override {
    for (UINT i = 0; i < count; ++i) {
      if (outlines_.empty() || outlines_.back().empty()) continue;
      AddCurve(outlines_.back().back(), Placed(beziers[i].point1), Placed(beziers[i].point2),
               Placed(beziers[i].point3));
    }
  }
  void STDMETHODCALLTYPE EndFigure(D2D1_FIGURE_END) override {}
  HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

 private:
  friend class win::ComObject<FigureSink, ID2D1SimplifiedGeometrySink>;
  ~FigureSink() = default;

  OutlinePoint Placed(D2D1_POINT_2F p) const {
    return {(p.x + run_x_) * scale_ + dx_, (p.y + run_y_) * scale_ + dy_};
  }
  void Add(OutlinePoint p) {
    if (outlines_.empty()) outlines_.emplace_back();
    outlines_.back().push_back(p);
  }

  // A cubic curve as enough straight pieces to stay within a tenth of a pixel of it.
  void AddCurve(OutlinePoint p0, OutlinePoint p1, OutlinePoint p2, OutlinePoint p3) {
    const float bend = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    const int pieces =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(bend * 0.75f / 0.1f))), 1, 100);
    for (int i = 1; i <= pieces; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(pieces);
      const float u = 1 - t;
      const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      Add({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
  }

  Outlines& outlines_;
  float scale_, dx_, dy_;
  float run_x_ = 0, run_y_ = 0;
};

}  // namespace

std::vector<GlyphRun> GlyphRunsOf(IDWriteTextLayout& layout) {
  std::vector<GlyphRun> runs;
  win::ComPtr<IDWriteTextRenderer> collector;
  *collector.Put() = new RunCollector(runs);
  CheckDrawing(layout.Draw(nullptr, collector.Get(), 0, 0), L"glyphs");
  return runs;
}

Outlines OutlinesOf(const std::vector<const GlyphRun*>& runs, float scale, float dx, float dy) {
  Outlines outlines;
  win::ComPtr<FigureSink> sink;
  *sink.Put() = new FigureSink(outlines, scale, dx, dy);
  for (const GlyphRun* run : runs) {
    sink->Move(run->x, run->y);
    CheckDrawing(
        run->face->GetGlyphRunOutline(run->em_size, run->glyphs.data(),
                                      run->advances.empty() ? nullptr : run->advances.data(),
                                      run->offsets.empty() ? nullptr : run->offsets.data(),
                                      static_cast<UINT32>(run->glyphs.size()), run->sideways,
                                      run->right_to_left, sink.Get()),
        L"outlines");
  }
  return outlines;
}

}  // namespace luvek

#pragma once

#include <d2d1.h>
#include <dwrite.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "image/outline_fill.h"
#include "win/com.h"

namespace luvek {

// One run of glyphs that a text layout drew, kept beyond the drawing call: one font,
// size and direction, placed at its baseline's origin.
struct GlyphRun {
  win::ComPtr<IDWriteFontFace> face;
  float em_size = 0;
  std::vector<UINT16> glyphs;
  std::vector<float> advances;
  std::vector<DWRITE_GLYPH_OFFSET> offsets;
  bool sideways = false;
  bool right_to_left = false;
  float x = 0;
  float y = 0;
  // A layer of a colour glyph: its colour (0xRRGGBB) and opacity out of 255. None for
  // glyphs in the text's own colour.
  std::optional<std::uint32_t> colour;
  std::uint8_t opacity = 255;
};

// The glyph runs of a laid-out text, in drawing order; a colour glyph (an emoji of a
// colour font) comes as its layers, bottom first, where the system can tell them.
std::vector<GlyphRun> GlyphRunsOf(IDWriteTextLayout& layout);

// The runs' outlines, their curves flattened to within a tenth of a pixel, each point
// multiplied by `scale` and then moved by (dx, dy). Filled by the non-zero rule.
Outlines OutlinesOf(const std::vector<const GlyphRun*>& runs, float scale, float dx = 0,
                    float dy = 0);

}  // namespace luvek

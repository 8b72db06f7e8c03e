#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "libvint/display/rect_f.h"

namespace libvint {

class CFontFace;
class CTextMetricsCache;

// Where and how a text is laid out: the box (0 or less leaves that side
// unbounded), the alignment flags of TndParseTextAlign, wrapping and the
// indicator for text that does not fit.
struct STextLayoutRequest {
  int32_t width = 0;
  int32_t height = 0;
  int32_t align = 0;
  bool wordWrap = false;
  bool showNotFitIndicator = false;
};

// One laid-out character: its rectangle relative to the box (zero height
// when it has no pixels), its pen position on the baseline, its FreeType
// glyph, its colour (0 the default, n the n-th colour of the field) and the
// UTF-16 units it takes in the text (2 beyond U+FFFF).
struct SLaidOutGlyph {
  char32_t code = 0;
  int32_t units = 1;
  uint32_t glyphIndex = 0;
  float penX = 0.0f;
  float baseline = 0.0f;
  SRectF rect;
  int32_t colorIndex = 0;
  int32_t line = 0;
};

// What a layout gives: the glyphs in text order, the rectangle of the
// laid-out lines (all edges equal when there is no text), the line count
// and height, and whether the text was cut to fit.
struct STextLayoutResult {
  std::vector<SLaidOutGlyph> glyphs;
  SRectF bounds;
  int32_t lineCount = 0;
  int32_t lineHeight = 0;
  bool notFit = false;
};

// Lays UTF-8 text out with a FreeType face at a pixel size: the text ends
// at its first NUL and reads as TndUtf8ToWide reads it (each ill-formed
// part one U+FFFD), so characters count as the wide text's do; colour codes
// "{c1}".."{cN}" and "{d}" are taken out of the text, lines break at line
// feeds and, when wrapping, at spaces (or inside a word that is wider than
// the box); each line is aligned left, centred, right or justified.
//   STextLayoutResult result;
//   CTextLayout::Layout(*face, 16, "Hello", request, result);
class CTextLayout {
 public:
  // False for empty text, a zero size or a face that cannot take the size.
  // With `metrics`, character metrics come from it and new ones go into it.
  static bool Layout(const CFontFace& face, uint16_t pixelSize, const TTndString<char>& text,
                     const STextLayoutRequest& request, STextLayoutResult& result,
                     CTextMetricsCache* metrics = nullptr);
};

}  // namespace libvint

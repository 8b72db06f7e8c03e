#include "libvint/display/text_layout.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <string_view>

#include "libvint/display/display_helpers.h"
#include "libvint/display/text_metrics_cache.h"
#include "libvint/media/font_face.h"
#include "platform/text.h"

namespace libvint {

namespace {

constexpr char32_t kEllipsis = 0x2026;
// More digits than this are no colour code, so the index cannot overflow.
constexpr size_t kMaxColorDigits = 4;

struct SChar {
  char32_t code = 0;
  int32_t colorIndex = 0;
  int32_t units = 1;
};

// A character with its glyph's metrics, as the cache keeps them.
struct SItem : CTextMetricsCache::SMetrics {
  SChar ch;
};

struct SLine {
  std::vector<SItem> items;
  bool endsParagraph = false;
};

// Length of the colour code at `pos` with its colour in `color`; 0 when none starts there.
size_t ColorCodeAt(const TTndString<char>& text, size_t pos, int32_t& color) {
  if (text.compare(pos, 3, "{d}") == 0) {
    color = 0;
    return 3;
  }
  if (text.compare(pos, 2, "{c") != 0) return 0;
  size_t end = pos + 2;
  int32_t value = 0;
  while (end < text.size() && end - pos - 2 < kMaxColorDigits && text[end] >= '0' && text[end] <= '9') {
    value = value * 10 + (text[end] - '0');
    ++end;
  }
  if (end == pos + 2 || end >= text.size() || text[end] != '}' || value == 0) return 0;
  color = value;
  return end + 1 - pos;
}

// The code points of a run of UTF-8 without colour codes, each with the
// UTF-16 units it takes; the platform's decoder replaces ill-formed parts
// exactly as the wide text does.
void DecodeRun(std::string_view run, int32_t color, std::vector<SChar>& chars) {
  const std::u16string units = platform::text::FromUtf8(run);
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    // The decoder only makes whole surrogate pairs.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
      const char32_t code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      chars.push_back({code, color, 2});
      ++i;
      continue;
    }
    chars.push_back({unit, color, 1});
  }
}

std::vector<SChar> DecodeText(const TTndString<char>& text) {
  std::vector<SChar> chars;
  const std::string_view whole(text.c_str());
  int32_t color = 0;
  size_t runStart = 0;
  size_t pos = whole.find('{');
  while (pos != std::string_view::npos) {
    int32_t next = color;
    const size_t codeLength = ColorCodeAt(text, pos, next);
    if (codeLength == 0) {
      pos = whole.find('{', pos + 1);
      continue;
    }
    DecodeRun(whole.substr(runStart, pos - runStart), color, chars);
    color = next;
    runStart = pos + codeLength;
    pos = whole.find('{', runStart);
  }
  DecodeRun(whole.substr(runStart), color, chars);
  return chars;
}

float FromFixed(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

SItem LoadItem(FT_Face face, SChar ch, CTextMetricsCache* cache) {
  SItem item;
  item.ch = ch;
  const CTextMetricsCache::SMetrics* known = cache ? cache->Find(ch.code) : nullptr;
  if (known) {
    static_cast<CTextMetricsCache::SMetrics&>(item) = *known;
    return item;
  }
  item.glyphIndex = FT_Get_Char_Index(face, ch.code);
  if (FT_Load_Glyph(face, item.glyphIndex, FT_LOAD_DEFAULT) == 0) {
    const FT_Glyph_Metrics& metrics = face->glyph->metrics;
    item.advance = FromFixed(face->glyph->advance.x);
    item.bearingX = FromFixed(metrics.horiBearingX);
    item.bearingY = FromFixed(metrics.horiBearingY);
    item.width = FromFixed(metrics.width);
    item.height = FromFixed(metrics.height);
  }
  if (cache) cache->Store(ch.code, item);
  return item;
}

// Lays the glyphs of one face out; the caller holds the face's lock.
class CLayouter {
 public:
  CLayouter(FT_Face face, bool kerning, const STextLayoutRequest& request, CTextMetricsCache* metrics)
      : m_face(face), m_kerning(kerning), m_request(request), m_metrics(metrics) {}

  float Kern(const SItem* previous, const SItem& item) const {
    if (!m_kerning || previous == nullptr) return 0.0f;
    FT_Vector delta{};
    if (FT_Get_Kerning(m_face, previous->glyphIndex, item.glyphIndex, FT_KERNING_DEFAULT, &delta) != 0) return 0.0f;
    return FromFixed(delta.x);
  }

  float Width(const std::vector<SItem>& items) const {
    float width = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
      width += Kern(i > 0 ? &items[i - 1] : nullptr, items[i]) + items[i].advance;
    }
    return width;
  }

  std::vector<SLine> BreakLines(const std::vector<SChar>& chars) const {
    std::vector<SLine> lines;
    SLine line;
    float pen = 0.0f;
    const bool wrap = m_request.wordWrap && m_request.width > 0;
    const float maxWidth = static_cast<float>(m_request.width);
    for (const SChar& ch : chars) {
      if (ch.code == '\n') {
        line.endsParagraph = true;
        lines.push_back(std::move(line));
        line = SLine{};
        pen = 0.0f;
        continue;
      }
      const SItem item = LoadItem(m_face, ch, m_metrics);
      float advance = Kern(line.items.empty() ? nullptr : &line.items.back(), item) + item.advance;
      if (wrap && !line.items.empty() && pen + advance > maxWidth) {
        if (ch.code == ' ') {
          lines.push_back(std::move(line));
          line = SLine{};
          pen = 0.0f;
          continue;
        }
        SLine rest = SplitAtLastSpace(line);
        lines.push_back(std::move(line));
        line = std::move(rest);
        pen = Width(line.items);
        if (!line.items.empty() && pen + advance > maxWidth) {
          lines.push_back(std::move(line));
          line = SLine{};
          pen = 0.0f;
        }
        advance = Kern(line.items.empty() ? nullptr : &line.items.back(), item) + item.advance;
      }
      line.items.push_back(item);
      pen += advance;
    }
    line.endsParagraph = true;
    lines.push_back(std::move(line));
    return lines;
  }

  // Cuts the lines to the box and ends the last kept one with the indicator.
  bool FitLines(std::vector<SLine>& lines, int32_t lineHeight) const {
    const bool tooTall = m_request.height > 0 && static_cast<int64_t>(lines.size()) * lineHeight > m_request.height;
    bool tooWide = false;
    if (m_request.width > 0) {
      for (const SLine& line : lines) tooWide = tooWide || Width(line.items) > static_cast<float>(m_request.width);
    }
    if (!m_request.showNotFitIndicator) return tooTall || tooWide;
    if (tooTall) {
      const size_t keep = std::max<size_t>(1, static_cast<size_t>(m_request.height / lineHeight));
      lines.resize(std::min(keep, lines.size()));
      AddIndicator(lines.back());
    }
    if (m_request.width > 0) {
      for (SLine& line : lines) {
        if (Width(line.items) > static_cast<float>(m_request.width)) AddIndicator(line);
      }
    }
    return tooTall || tooWide;
  }

 private:
  // Moves what follows the line's last space into a new line and drops that space.
  static SLine SplitAtLastSpace(SLine& line) {
    SLine rest;
    for (size_t i = line.items.size(); i > 0; --i) {
      if (line.items[i - 1].ch.code != ' ') continue;
      rest.items.assign(line.items.begin() + static_cast<std::ptrdiff_t>(i), line.items.end());
      line.items.resize(i - 1);
      return rest;
    }
    return rest;
  }

  void AddIndicator(SLine& line) const {
    const int32_t color = line.items.empty() ? 0 : line.items.back().ch.colorIndex;
    const SItem indicator = LoadItem(m_face, {kEllipsis, color}, m_metrics);
    const float maxWidth = m_request.width > 0 ? static_cast<float>(m_request.width) : 0.0f;
    while (!line.items.empty() && maxWidth > 0.0f && Width(line.items) + indicator.advance > maxWidth) {
      line.items.pop_back();
    }
    line.items.push_back(indicator);
    line.endsParagraph = true;
  }

  FT_Face m_face;
  bool m_kerning;
  const STextLayoutRequest& m_request;
  CTextMetricsCache* m_metrics;
};

float AlignOffset(int32_t align, float box, float content) {
  if ((align & kTextAlignRight) != 0) return box - content;
  if ((align & kTextAlignHCenter) != 0) return (box - content) / 2.0f;
  return 0.0f;
}

float VerticalOffset(int32_t align, int32_t boxHeight, float content) {
  if (boxHeight <= 0) return 0.0f;
  if ((align & kTextAlignBottom) != 0) return static_cast<float>(boxHeight) - content;
  if ((align & kTextAlignVCenter) != 0) return (static_cast<float>(boxHeight) - content) / 2.0f;
  return 0.0f;
}

void PlaceGlyph(const SItem& item, float x, float baseline, int32_t line, STextLayoutResult& result) {
  SLaidOutGlyph glyph;
  glyph.code = item.ch.code;
  glyph.units = item.ch.units;
  glyph.glyphIndex = item.glyphIndex;
  glyph.penX = x;
  glyph.baseline = baseline;
  glyph.colorIndex = item.ch.colorIndex;
  glyph.line = line;
  if (item.width <= 0.0f || item.height <= 0.0f) {
    glyph.rect = {x, baseline, x + item.advance, baseline};
  } else {
    glyph.rect = {x + item.bearingX, baseline - item.bearingY, x + item.bearingX + item.width,
                  baseline - item.bearingY + item.height};
  }
  result.glyphs.push_back(glyph);
}

}  // namespace

bool CTextLayout::Layout(const CFontFace& face, uint16_t pixelSize, const TTndString<char>& text,
                         const STextLayoutRequest& request, STextLayoutResult& result, CTextMetricsCache* metrics) {
  result = STextLayoutResult{};
  const std::vector<SChar> chars = DecodeText(text);
  if (chars.empty() || pixelSize == 0) return false;

  std::lock_guard<std::mutex> lock(face.GetMutex());
  FT_Face ftFace = face.GetFace();
  if (FT_Set_Pixel_Sizes(ftFace, 0, pixelSize) != 0) return false;
  const int32_t lineHeight = static_cast<int32_t>(std::ceil(FromFixed(ftFace->size->metrics.height)));
  const float ascender = FromFixed(ftFace->size->metrics.ascender);
  if (lineHeight <= 0) return false;

  if (metrics) metrics->Use(&face, pixelSize);
  CLayouter layouter(ftFace, face.HasKerning(), request, metrics);
  std::vector<SLine> lines = layouter.BreakLines(chars);
  result.notFit = layouter.FitLines(lines, lineHeight);

  std::vector<float> widths;
  float widest = 0.0f;
  for (const SLine& line : lines) {
    widths.push_back(layouter.Width(line.items));
    widest = std::max(widest, widths.back());
  }
  const float boxWidth = request.width > 0 ? static_cast<float>(request.width) : widest;
  const float top =
      VerticalOffset(request.align, request.height, static_cast<float>(lines.size()) * static_cast<float>(lineHeight));
  float left = boxWidth;
  float right = 0.0f;
  for (size_t l = 0; l < lines.size(); ++l) {
    const SLine& line = lines[l];
    const auto spaces =
        std::count_if(line.items.begin(), line.items.end(), [](const SItem& i) { return i.ch.code == ' '; });
    const bool justify =
        (request.align & kTextAlignHJustify) != 0 && !line.endsParagraph && spaces > 0 && boxWidth > widths[l];
    const float gap = justify ? (boxWidth - widths[l]) / static_cast<float>(spaces) : 0.0f;
    const float lineWidth = justify ? boxWidth : widths[l];
    float x = justify ? 0.0f : AlignOffset(request.align, boxWidth, widths[l]);
    left = std::min(left, x);
    right = std::max(right, x + lineWidth);
    const float baseline = top + static_cast<float>(l) * static_cast<float>(lineHeight) + ascender;
    for (size_t i = 0; i < line.items.size(); ++i) {
      x += layouter.Kern(i > 0 ? &line.items[i - 1] : nullptr, line.items[i]);
      PlaceGlyph(line.items[i], x, baseline, static_cast<int32_t>(l), result);
      x += line.items[i].advance + (line.items[i].ch.code == ' ' ? gap : 0.0f);
    }
  }
  result.lineCount = static_cast<int32_t>(lines.size());
  result.lineHeight = lineHeight;
  result.bounds = {std::min(left, right), top, right,
                   top + static_cast<float>(lines.size()) * static_cast<float>(lineHeight)};
  return true;
}

}  // namespace libvint

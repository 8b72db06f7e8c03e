#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/numeric_cast.h"
#include "libvint/core/ievent.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/layout_base.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/edit_box_stub.h"
#include "libvint/widgets/iscroll_bar.h"
#include "platform/clock.h"

namespace libvint {

namespace {

constexpr uint32_t kAlignLeft = 0x2;
constexpr uint32_t kAlignTop = 0x4;
constexpr uint32_t kAlignHCenter = 0x8;
constexpr uint32_t kAlignRight = 0x10;
constexpr uint32_t kAlignBottom = 0x20;
constexpr uint32_t kAlignVCenter = 0x40;
constexpr int64_t kTicksPerMs = 10'000;
constexpr int64_t kBlinkPeriodMs = 700;
constexpr int64_t kBlinkOnMs = 350;

int32_t Half(int32_t value) { return value >> 1; }

// Where a press inside a box of that width turns into the index after it.
int32_t AfterThreshold(int32_t width) { return TndClampToInteger<int32_t>(0.7 * static_cast<double>(width)); }

// The measured size under a measure spec: EXACTLY its size, AT_MOST the
// minimum or, past the limit, the limit marked too small, UNSPECIFIED the
// minimum.
int32_t MeasuredSize(int32_t spec, int32_t minimum) {
  const int32_t size = MeasureSpec::GetSize(spec);
  switch (MeasureSpec::GetMode(spec)) {
    case MeasureSpec::EXACTLY:
      return size;
    case MeasureSpec::AT_MOST:
      return size < minimum ? size | MEASURED_STATE_TOO_SMALL : minimum;
    default:
      return minimum;
  }
}

int32_t AtMost(int32_t size) { return MeasureSpec::MakeMeasureSpec(size, MeasureSpec::AT_MOST); }
int32_t Exactly(int32_t size) { return MeasureSpec::MakeMeasureSpec(size, MeasureSpec::EXACTLY); }
constexpr int32_t kUnspecified = MeasureSpec::UNSPECIFIED;

// An index between the two halves of a surrogate pair moves past the pair.
int32_t PastSplitPair(const TTndString<wchar_t>& text, int32_t index) {
  if (index <= 0 || static_cast<size_t>(index) >= text.size()) return index;
  const auto before = static_cast<uint32_t>(text[static_cast<size_t>(index) - 1]);
  const auto at = static_cast<uint32_t>(text[static_cast<size_t>(index)]);
  const bool split = (before & 0xFC00u) == 0xD800u && (at & 0xFC00u) == 0xDC00u;
  return split ? index + 1 : index;
}

}  // namespace

void CEditBoxStub::RebuildCharBoxes() {
  if (!m_text.empty() && m_textFieldInterface) {
    const int32_t lineHeight = m_textFieldInterface->GetLineHeight();
    if (lineHeight > 0) m_lineHeight = lineHeight;
    m_lineCount = m_textFieldInterface->GetLineCount();
  } else if (m_text.empty()) {
    m_lineCount = 0;
  }
  const std::vector<SRect> glyphs = m_textField ? m_textField->GetGlyphRects() : std::vector<SRect>();
  m_charBoxes.resize(m_text.size());
  if (!IsMultiLineBox()) {
    m_charBoxes.resize(glyphs.size());
    for (size_t index = 0; index < glyphs.size(); ++index) {
      m_charBoxes[index] = {glyphs[index].left, glyphs[index].top, glyphs[index].right, glyphs[index].bottom};
    }
  } else if (glyphs.empty()) {
    if (m_multiline) {
      for (size_t index = 0; index < m_charBoxes.size(); ++index) {
        const int32_t top = static_cast<int32_t>(index) * m_lineHeight;
        m_charBoxes[index] = {0, top, 0, top + m_lineHeight - 1};
      }
      m_lineCount = TextLength() + 1;
    } else {
      m_charBoxes.clear();
    }
  } else {
    BuildMultiLineBoxes(glyphs);
  }
  m_caretLine = GetLineOfChar(-1);
}

void CEditBoxStub::BuildMultiLineBoxes(const std::vector<SRect>& glyphs) {
  size_t glyph = 0;
  int32_t x = 0;
  int32_t line = 0;
  const size_t length = m_text.size();
  for (size_t index = 0; index < length; ++index) {
    const int32_t top = line * m_lineHeight;
    const int32_t bottom = top + m_lineHeight - 1;
    const wchar_t unit = m_text[index];
    if (unit == L'\n') {
      m_charBoxes[index] = {x, top, x, bottom};
      x = 0;
      ++line;
    } else if (unit == L' ' && glyph < glyphs.size() && glyphs[glyph].top >= (line + 1) * m_lineHeight) {
      // The field wrapped the line at this run of spaces and drew none of them.
      m_charBoxes[index] = {x, top, x + m_spaceWidth, bottom};
      while (index + 1 < length && m_text[index + 1] == L' ') {
        const int32_t left = m_charBoxes[index].left + m_spaceWidth + 1;
        m_charBoxes[++index] = {left, top, left + m_spaceWidth, bottom};
      }
      x = 0;
      ++line;
    } else if (glyph < glyphs.size()) {
      const SRect& rect = glyphs[glyph++];
      m_charBoxes[index] = {rect.left, rect.top, rect.right, rect.bottom};
      x = rect.right;
    }
  }
}

int32_t CEditBoxStub::GetLineOfChar(int32_t index) {
  if (m_charBoxes.empty()) return 0;
  if (index < 0) index = m_caretIndex;
  if (!IsMultiLineBox()) return 0;
  if (index >= BoxCount()) return std::max(m_lineCount - 1, 0);
  const CharBox& box = m_charBoxes[static_cast<size_t>(index)];
  const int32_t y = box.top == box.bottom ? box.top - 1 : box.top;
  for (int32_t line = 0; line < m_lineCount; ++line) {
    if (line * m_lineHeight <= y && y < (line + 1) * m_lineHeight) return line;
  }
  return 0;
}

bool CEditBoxStub::IsTopInLine(const CharBox& box, int32_t line) const {
  return line * m_lineHeight <= box.top && box.top < (line + 1) * m_lineHeight;
}

int32_t CEditBoxStub::GetFirstCharOfLine(int32_t line) {
  for (int32_t index = 0; index < BoxCount(); ++index) {
    if (IsTopInLine(m_charBoxes[static_cast<size_t>(index)], line)) return index;
  }
  return 0;
}

int32_t CEditBoxStub::GetLastCharOfLine(int32_t line) {
  for (int32_t index = BoxCount() - 1; index >= 0; --index) {
    if (!IsTopInLine(m_charBoxes[static_cast<size_t>(index)], line)) continue;
    return index == BoxCount() - 1 ? index + 1 : index;
  }
  return 0;
}

int32_t CEditBoxStub::GetLineAtY(int32_t y) {
  if (m_lineCount <= 0 || m_lineHeight <= 0) return 0;
  if (static_cast<int64_t>(y) < static_cast<int64_t>(m_lineCount) * m_lineHeight) return y / m_lineHeight;
  return m_lineCount - 1;
}

const CEditBoxStub::CharBox& CEditBoxStub::BoxOrLast(int32_t index) const {
  return index >= 0 && index < BoxCount() ? m_charBoxes[static_cast<size_t>(index)] : m_charBoxes.back();
}

int32_t CEditBoxStub::CharIndexAt(int32_t x, int32_t y) {
  if (m_charBoxes.empty()) return TextLength();
  const int32_t dx = x - (m_textField ? m_textField->GetX() : 0);
  // Lines are found in the field's space, wherever the alignment, the
  // padding and the scroll put the field.
  const int32_t dy = y - (m_textField ? m_textField->GetY() : -m_scrollY);
  const int32_t index = IsMultiLineBox() ? CharIndexAtMultiLine(dx, dy) : CharIndexAtSingleLine(dx);
  return PastSplitPair(m_text, index);
}

int32_t CEditBoxStub::CharIndexAtSingleLine(int32_t dx) const {
  if (dx >= m_charBoxes.back().right) return TextLength();
  if (m_charBoxes.front().left > dx) return 0;
  for (int32_t index = 0; index < BoxCount(); ++index) {
    const CharBox& box = m_charBoxes[static_cast<size_t>(index)];
    if (box.left <= dx && dx <= box.right) {
      return dx >= box.left + AfterThreshold(box.right - box.left) ? index + 1 : index;
    }
  }
  return TextLength();
}

int32_t CEditBoxStub::CharIndexAtMultiLine(int32_t dx, int32_t dy) {
  const int32_t target = GetLineAtY(dy);
  const int32_t count = std::min(BoxCount(), TextLength());
  int32_t line = 0;
  int32_t last = -1;
  for (int32_t index = 0; index < count && line <= target; ++index) {
    const CharBox& box = m_charBoxes[static_cast<size_t>(index)];
    const wchar_t unit = m_text[static_cast<size_t>(index)];
    const bool endsLine = unit == L'\n' || (unit == L' ' && box.top != box.bottom);
    if (line < target) {
      if (endsLine) ++line;
      continue;
    }
    last = index;
    if (endsLine) ++line;
    if (dx < box.left) return index;
    if (dx <= box.right) return dx > box.left + AfterThreshold(box.right - box.left) ? index + 1 : index;
  }
  if (last < 0) return TextLength();
  if (m_text[static_cast<size_t>(last)] == L'\n') return last;
  if (last == TextLength() - 1) return last + 1;
  return last;
}

void CEditBoxStub::SetCaret(int32_t index) {
  m_caretIndex = std::max(index, 0);
  m_caretLine = GetLineOfChar(-1);
}

void CEditBoxStub::RestartCaretBlink() { m_caretBlinkStart = platform::clock::MonotonicNs() / 100; }

bool CEditBoxStub::IsCaretBlinkOn() const {
  const int64_t elapsedMs = (platform::clock::MonotonicNs() / 100 - m_caretBlinkStart) / kTicksPerMs;
  const int64_t phase = ((elapsedMs % kBlinkPeriodMs) + kBlinkPeriodMs) % kBlinkPeriodMs;
  return phase < kBlinkOnMs;
}

int32_t CEditBoxStub::CaretHeight() const {
  const double line = m_lineHeight != 0
                          ? static_cast<double>(m_lineHeight)
                          : 0.25 * 3.0 * static_cast<double>(GetHeight() - GetPaddingTop() - GetPaddingBottom());
  return TndClampToInteger<int32_t>(line * static_cast<double>(m_cursorHeightRelative));
}

void CEditBoxStub::UpdateCaret() {
  if (!m_caret) return;
  m_caret->SetHeight(CaretHeight());
  m_caret->SetY(CaretY());
  m_caret->SetX(CaretX());
}

int32_t CEditBoxStub::CaretY() {
  const int32_t fieldY = m_textField ? m_textField->GetY() : 0;
  const int32_t fieldHeight = m_textField ? m_textField->GetHeight() : 0;
  const SRect text = m_textFieldInterface ? m_textFieldInterface->GetTextBounds() : SRect{};
  const int32_t halfLine = Half(m_lineHeight);
  if (IsMultiLineBox()) return m_lineHeight * m_caretLine + halfLine + GetPaddingTop() + fieldY;
  if (text.right > text.left && text.bottom > text.top) return GetPaddingTop() - halfLine + text.bottom + fieldY;
  if (m_autoScroll) {
    if (m_align & kAlignTop) return halfLine;
    if (m_align & kAlignBottom) return GetHeight() - GetPaddingBottom() - halfLine;
    return Half(GetHeight()) + GetPaddingTop();
  }
  if (m_align & kAlignTop) return GetPaddingTop() + halfLine + fieldY;
  if (m_align & kAlignBottom) return GetPaddingBottom() - halfLine + fieldHeight + fieldY;
  return GetPaddingTop() + Half(fieldHeight) + fieldY;
}

int32_t CEditBoxStub::CaretX() const {
  const int32_t fieldX = m_textField ? m_textField->GetX() : 0;
  if (m_caretIndex < BoxCount()) return m_charBoxes[static_cast<size_t>(m_caretIndex)].left + GetPaddingLeft() + fieldX;
  if (!m_charBoxes.empty()) {
    if (!m_text.empty() && m_text.back() == L'\n') return GetPaddingLeft() + fieldX;
    return m_charBoxes.back().right + GetPaddingLeft() + fieldX;
  }
  const int32_t caretWidth = m_caret ? m_caret->GetWidth() : 0;
  if (m_align & kAlignLeft) return GetPaddingLeft();
  if (m_align & kAlignRight) return GetWidth() - caretWidth;
  return Half(GetWidth()) - Half(caretWidth);
}

void CEditBoxStub::SetSelection(int32_t start, int32_t end, bool force) {
  if (!force && start == m_selectionStart && end == m_selectionEnd) return;
  m_selectionStart = start;
  m_selectionEnd = end;
  if (m_selectionHighlight && !m_charBoxes.empty()) LayOutHighlight(std::min(start, end), std::max(start, end));
  if (m_selectionHighlight) m_selectionHighlight->SetVisible(start != end);
  Invalidate(true);
}

int32_t CEditBoxStub::LineRight(int32_t line) { return BoxOrLast(GetLastCharOfLine(line)).right; }

void CEditBoxStub::LayOutHighlight(int32_t low, int32_t high) {
  const int32_t boxes = BoxCount();
  if (low < 0 || low >= boxes || high < 0 || high > boxes) return;
  const int32_t lowX = m_charBoxes[static_cast<size_t>(low)].left;
  const int32_t highX = high == boxes ? m_charBoxes.back().right : m_charBoxes[static_cast<size_t>(high)].left;
  const int32_t firstLine = GetLineOfChar(low);
  const int32_t further = GetLineOfChar(high) - firstLine;
  CQuad& highlight = *m_selectionHighlight;
  while (further > 0 && highlight.GetNumChildren() < further) {
    std::shared_ptr<CQuad> quad = CQuad::Create();
    if (!quad) break;
    quad->SetColor(m_selectionColor);
    highlight.AddChild(quad);
  }
  // Offsets from the text field's origin, as the character boxes are.
  m_selectionX = lowX;
  m_selectionY = firstLine * m_lineHeight;
  highlight.SetPosition(m_selectionX, m_selectionY);
  highlight.SetSize(further > 0 ? LineRight(firstLine) - lowX : highX - lowX, m_lineHeight);
  for (int32_t k = 1; k <= highlight.GetNumChildren(); ++k) {
    CDisplayObject& child = *highlight.GetChildObjectAt(k - 1);
    if (k > further) {
      child.SetAlpha(0.0f);
      continue;
    }
    const int32_t line = firstLine + k;
    const int32_t left = m_charBoxes[static_cast<size_t>(GetFirstCharOfLine(line))].left;
    child.SetPosition(left - m_selectionX, line * m_lineHeight - m_selectionY);
    child.SetSize(k == further ? highX - left : LineRight(line) - left, m_lineHeight);
    child.SetVisible(true);
    child.SetAlpha(1.0f);
  }
}

void CEditBoxStub::ScrollToCaret() {
  if (!m_editMode || !m_autoScroll || m_charBoxes.empty()) {
    m_scrollX = 0;
    m_scrollY = 0;
  } else {
    const CharBox& lineLast = BoxOrLast(GetLastCharOfLine(m_caretLine));
    const CharBox& caretBox = BoxOrLast(m_caretIndex);
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    if (lineLast.right < width) {
      m_scrollX = 0;
    } else if (const int32_t beyond = caretBox.right - m_scrollX - width; beyond > 0) {
      m_scrollX += beyond + 1;
    } else if (caretBox.left < m_scrollX) {
      m_scrollX = caretBox.left;
    }
    m_scrollX = std::max(m_scrollX, 0);
    if (IsMultiLineBox() && m_lineHeight > 0 && static_cast<int64_t>(m_lineHeight) * m_lineCount > height) {
      const int32_t bottomAligned = (m_caretLine + 1) * m_lineHeight + height % m_lineHeight - height;
      if (bottomAligned > m_scrollY) {
        m_scrollY = bottomAligned;
      } else if (caretBox.top < m_scrollY) {
        m_scrollY = m_caretLine * m_lineHeight;
      }
      m_scrollY = std::max(m_scrollY, 0);
    } else {
      m_scrollY = 0;
    }
  }
  PositionTextField();
  UpdateScrollBar();
}

void CEditBoxStub::PositionTextField() {
  if (!m_textField) return;
  const int32_t fieldWidth = m_textField->GetWidth();
  const int32_t fieldHeight = m_textField->GetHeight();
  int32_t x = -m_scrollX;
  if (m_align & kAlignHCenter) {
    x = Half(GetWidth()) - Half(fieldWidth) - Half(m_scrollX);
  } else if (m_align & kAlignRight) {
    x = GetWidth() - fieldWidth;
  }
  int32_t y = -m_scrollY;
  if (m_align & kAlignVCenter) {
    y = Half(GetHeight()) - Half(fieldHeight) - Half(m_scrollY);
  } else if (m_align & kAlignBottom) {
    y = GetHeight() - fieldHeight;
  }
  m_textField->SetPosition(x + GetPaddingLeft(), y + GetPaddingTop());
}

void CEditBoxStub::UpdateScrollBar() {
  if (!m_scrollBar) return;
  const int32_t linesThatFit = m_lineHeight >= 1 ? GetHeight() / m_lineHeight : 0;
  const bool show = GetNumChildren() > 0 && m_lineHeight >= 1 && m_lineCount > linesThatFit;
  auto* bar = show ? static_cast<IScrollBar*>(m_scrollBar->QueryKind(kQueryKindScrollBar)) : nullptr;
  if (bar) {
    bar->SetMax(m_lineCount * 100);
    bar->SetPage(linesThatFit * 100);
    const int32_t fieldHeight = m_textField ? m_textField->GetHeight() : 0;
    bar->SetPosition(m_scrollY == fieldHeight - GetHeight() ? bar->GetMax() : m_scrollY / m_lineHeight * 100);
  }
  m_scrollBar->SetVisible(show);
}

void CEditBoxStub::OnScrollBarPosChanged(IEvent* event) {
  if (!event || !event->GetData()) return;
  const int32_t position = *static_cast<const int32_t*>(event->GetData());
  CTreeLock lock(*this);
  const int32_t fieldHeight = m_textField ? m_textField->GetHeight() : 0;
  const int32_t range = fieldHeight - GetHeight();
  m_scrollY =
      range > 0
          ? static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(position / 100) * m_lineHeight, 0, range))
          : 0;
  PositionTextField();
  UpdateCaret();
}

void CEditBoxStub::AdvanceTime(int64_t /*elapsedMs*/) {
  const int32_t type = m_pendingScrollBarMove.GetType();
  if ((type != CTndVariant::TYPE_VECTOR && type != CTndVariant::TYPE_MAP) || m_pendingScrollBarMove.Count() == 0) {
    return;
  }
  const CTndVariant move = m_pendingScrollBarMove;
  m_pendingScrollBarMove.Clear();
  if (m_scrollBar) m_scrollBar->OnTouchMove(move);
}

void CEditBoxStub::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  const int32_t minWidth = std::max(GetPaddingLeft() + GetPaddingRight(), GetMinWidth());
  const int32_t minHeight = std::max(GetPaddingTop() + GetPaddingBottom(), GetMinHeight());
  SetMeasuredDimension(MeasuredSize(widthSpec, minWidth), MeasuredSize(heightSpec, minHeight));
  const int32_t width = GetMeasuredWidth();
  const int32_t height = GetMeasuredHeight();
  if (m_promptField && m_promptField->IsVisible()) {
    const CLayoutParams& params = *m_promptField->GetLayoutParams();
    const SSize viewport = GetViewportSize();
    m_promptField->Measure(CLayoutBase::GetChildMeasureSpec(Exactly(width), GetPaddingLeft() + GetPaddingRight(),
                                                            params.m_layoutWidth, params.m_widthFraction, viewport),
                           CLayoutBase::GetChildMeasureSpec(Exactly(height), GetPaddingTop() + GetPaddingBottom(),
                                                            params.m_layoutHeight, params.m_heightFraction, viewport));
  }
  if (m_textField && m_textField->IsVisible()) {
    if (m_editMode && m_editModeDynamicResize) {
      m_textField->Measure(AtMost(1024), kUnspecified);
    } else if (m_showTextNotFitIndicator && !m_editMode) {
      m_textField->Measure(AtMost(width), AtMost(height));
    } else if (m_wordWrap) {
      m_textField->Measure(AtMost(width), kUnspecified);
    } else if (m_multiline) {
      m_textField->Measure(kUnspecified, kUnspecified);
    } else {
      m_textField->Measure(kUnspecified, AtMost(height));
    }
  }
  if (m_scrollBar) m_scrollBar->Measure(AtMost(width), AtMost(height));
}

void CEditBoxStub::OnLayout(bool /*changed*/, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int32_t originX = 0;
  int32_t originY = 0;
  const SRect& activeArea = GetActiveArea();
  if (GetTexture() && activeArea.right > activeArea.left && activeArea.bottom > activeArea.top) {
    originX = activeArea.left;
    originY = activeArea.top;
  }
  const int32_t innerWidth = right - left - GetPaddingLeft() - GetPaddingRight();
  const int32_t innerHeight = bottom - top - GetPaddingTop() - GetPaddingBottom();
  if (m_scrollBar) CLayoutBase::LayoutChildByGravity(*m_scrollBar, 0, 0, innerWidth, innerHeight, false);
  if (m_textField) {
    const int32_t measuredWidth = m_textField->GetMeasuredWidth();
    if (m_editMode && m_editModeDynamicResize && measuredWidth > innerWidth) {
      SetSize(measuredWidth, innerHeight);
      SetX(innerWidth - measuredWidth);
    }
    m_textField->SetSize(measuredWidth, m_textField->GetMeasuredHeight());
    if (m_wordWrap) MeasureSpaceWidth();
    RebuildCharBoxes();
    ScrollToCaret();
  }
  if (m_promptField) {
    m_promptField->SetPosition(originX + GetPaddingLeft(), originY + GetPaddingTop());
    m_promptField->SetSize(innerWidth, innerHeight);
  }
  SetSelection(m_selectionStart, m_selectionEnd, true);
  if (m_editMode) UpdateCaret();
}

void CEditBoxStub::MeasureSpaceWidth() {
  if (!m_textFieldInterface) return;
  STextMeasureRequest request;
  request.width = GetWidth();
  request.height = GetHeight();
  if (m_textFieldInterface->MeasureText(" ", request)) m_spaceWidth = request.bounds.right - request.bounds.left;
}

void CEditBoxStub::GetBounds(const IDisplayObject* targetSpace, SRect& bounds) const {
  CImage::GetBounds(targetSpace, bounds);
  if (!m_scrollBar || !m_scrollBar->IsVisible() || !m_scrollBar->IsTouchable()) return;
  SRect bar;
  m_scrollBar->GetBounds(this, bar);
  bounds.right = std::max(bounds.right, bounds.left + bar.right);
  bounds.bottom = std::max(bounds.bottom, bounds.top + bar.bottom);
}

void CEditBoxStub::SetStage(CStage* stage) {
  CImage::SetStage(stage);
  if (!stage) return;
  for (CDisplayObject* part : {static_cast<CDisplayObject*>(m_selectionHighlight.get()),
                               static_cast<CDisplayObject*>(m_textField.get()), m_scrollBar.get()}) {
    if (!part) continue;
    part->SetParent(this);
    part->SetStage(stage);
  }
  if (std::shared_ptr<CDisplayObject> self = weak_from_this().lock()) stage->AddTimerObject(self);
}

void CEditBoxStub::Render(CRenderSupport* renderSupport, float parentAlpha) {
  CImage::Render(renderSupport, parentAlpha);
  if (m_scrollBar) RenderChild(m_scrollBar.get(), renderSupport, parentAlpha * GetAlpha());
}

void CEditBoxStub::RenderAfterChildren(CRenderSupport* renderSupport, float parentAlpha) {
  if (m_textField) {
    if (m_selectionHighlight && m_selectionHighlight->IsVisible()) {
      m_selectionHighlight->SetPosition(m_textField->GetX() + m_selectionX, m_textField->GetY() + m_selectionY);
      RenderChild(m_selectionHighlight.get(), renderSupport, parentAlpha);
    }
    RenderChild(m_textField.get(), renderSupport, parentAlpha);
  }
  if (m_editMode && m_caret && IsCaretBlinkOn()) RenderChild(m_caret.get(), renderSupport, parentAlpha);
}

}  // namespace libvint

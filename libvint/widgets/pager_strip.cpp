#include "libvint/widgets/pager_strip.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "foundation/numeric_cast.h"
#include "libvint/core/app.h"
#include "libvint/core/boss.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/widget_input.h"

namespace libvint {
namespace {

constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorHand = 3;

// The leading number of a text, read in the "C" locale as atof reads it.
double LeadingNumber(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\n\r\f\v");
  if (start == std::string::npos) return 0.0;
  if (text[start] == '+') ++start;
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(text.data() + start, text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0.0;
}

bool Holds(const CDisplayObject& view, int32_t x, int32_t y) {
  return view.GetX() <= x && x <= view.GetRight() && view.GetY() <= y && y <= view.GetBottom();
}

}  // namespace

std::shared_ptr<CPagerStrip> CPagerStrip::Create() { return TndCreate<CPagerStrip>(); }

std::shared_ptr<CDisplayObject> CPagerStrip::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CPagerStrip>(&record);
}

CPagerStrip::SDimension CPagerStrip::ParseDimension(const CTndVariant& value) {
  SDimension dimension;
  if (value.GetType() != CTndVariant::TYPE_STRING) {
    dimension.pixels = value.ToInt32();
    return dimension;
  }
  const std::string& text = value.GetStringRef();
  if (text == "match_parent" || text == "wrap_content") return dimension;
  const struct {
    const char* mark;
    int32_t unit;
  } units[] = {{"%", kUnitPercent}, {"vw", kUnitViewportWidth}, {"vh", kUnitViewportHeight}};
  for (const auto& unit : units) {
    if (text.find(unit.mark) == std::string::npos) continue;
    dimension.unit = unit.unit;
    dimension.fraction = static_cast<float>(std::max(LeadingNumber(text), -100.0) / 100.0);
    return dimension;
  }
  dimension.pixels = TndParseDimension(value.GetStringRef());
  return dimension;
}

CPagerStrip::CPagerStrip() {
  m_orientation = kHorizontal;
  SetCursor(0);
}

void CPagerStrip::LoadDefinition(const CTndVariant& record) {
  m_blockLayoutRequests = true;
  CListView::LoadDefinition(record);
  m_blockLayoutRequests = true;
  CTndVariant* value = nullptr;
  if (record.TryGet("workAreaAlignment", &value)) {
    m_alignment = kAlignLeft;
    if (value->GetType() == CTndVariant::TYPE_STRING && value->GetStringRef() == "right") m_alignment = kAlignRight;
    if (value->GetType() == CTndVariant::TYPE_STRING && value->GetStringRef() == "center") m_alignment = kAlignCenter;
  }
  if (record.TryGet("workAreaOffsetLeft", &value)) m_leftOffset = ParseDimension(*value);
  if (record.TryGet("workAreaOffsetRight", &value)) m_rightOffset = ParseDimension(*value);
  if (record.TryGet("minItemsOffset", &value)) m_itemGap = ParseDimension(*value);
  if (record.TryGet("maxItemsOffset", &value)) m_packingGap = ParseDimension(*value);
  CDisplayObjectsCreator* creator = CBoss::GetInstance()->GetDisplayObjectsCreator();
  const auto loadNav = [&](const char* key, std::shared_ptr<CDisplayObject>& target, int32_t clear, int32_t set) {
    if (!creator || !record.TryGet(key, &value) || value->GetType() != CTndVariant::TYPE_MAP || value->Count() == 0) {
      return;
    }
    target = creator->CreateFromDefinition(*value);
    if (!target) return;
    int32_t& gravity = target->GetLayoutParams()->m_gravity;
    if (m_orientation == kHorizontal) gravity = (gravity & ~clear) | set;
    target->SetParent(this);
  };
  loadNav("overScrollHeaderNavObj", m_headerNav, 0x04, 0x03);
  loadNav("overScrollFooterNavObj", m_footerNav, 0x02, 0x05);
  m_blockLayoutRequests = false;
}

void CPagerStrip::ResolveViewportDimensions() {
  if (!GetStage()) return;
  const SSize viewport = GetViewportSize();
  for (SDimension* dimension : {&m_leftOffset, &m_rightOffset, &m_itemGap, &m_packingGap}) {
    if (dimension->unit == kUnitViewportWidth) {
      dimension->pixels = TndClampToInteger<int32_t>(static_cast<float>(viewport.width) * dimension->fraction);
    } else if (dimension->unit == kUnitViewportHeight) {
      dimension->pixels = TndClampToInteger<int32_t>(static_cast<float>(viewport.height) * dimension->fraction);
    }
  }
}

void CPagerStrip::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  ResolveViewportDimensions();
  CListView::OnMeasure(widthSpec, heightSpec);
  const int32_t width = MeasureSpec::MakeMeasureSpec(GetMeasuredWidth(), MeasureSpec::AT_MOST);
  const int32_t height = MeasureSpec::MakeMeasureSpec(GetMeasuredHeight(), MeasureSpec::AT_MOST);
  for (CDisplayObject* nav : {m_headerNav.get(), m_footerNav.get()}) {
    if (nav) MeasureChildWithMargins(*nav, width, 0, height, 0);
  }
}

void CPagerStrip::OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CListView::OnLayout(changed, left, top, right, bottom);
  m_inLayout = true;
  for (CDisplayObject* nav : {m_headerNav.get(), m_footerNav.get()}) {
    if (nav) LayoutChildByGravity(*nav, 0, 0, right - left, bottom - top, false);
  }
  m_inLayout = false;
}

void CPagerStrip::SetStage(CStage* stage) {
  CListView::SetStage(stage);
  if (!GetStage()) return;
  for (CDisplayObject* nav : {m_headerNav.get(), m_footerNav.get()}) {
    if (!nav) continue;
    nav->SetParent(this);
    nav->SetStage(stage);
  }
}

void CPagerStrip::Render(CRenderSupport* renderSupport, float parentAlpha) {
  CListView::Render(renderSupport, parentAlpha);
  const float alpha = parentAlpha * GetAlpha();
  for (CDisplayObject* nav : {m_headerNav.get(), m_footerNav.get()}) {
    if (nav && nav->IsVisible() && nav->IsRenderable()) nav->Render(renderSupport, alpha);
  }
}

int32_t CPagerStrip::EdgeMargin() const { return m_platformId == 1 ? 0 : m_itemGap.pixels / 2; }
int32_t CPagerStrip::LeftOrHalfGap() const {
  return m_leftOffset.pixels > 0 ? m_leftOffset.pixels : m_itemGap.pixels / 2;
}
int32_t CPagerStrip::RightOrHalfGap() const {
  return m_rightOffset.pixels > 0 ? m_rightOffset.pixels : m_itemGap.pixels / 2;
}
int32_t CPagerStrip::LeftOrEdge() const { return m_leftOffset.pixels > 0 ? m_leftOffset.pixels : EdgeMargin(); }
int32_t CPagerStrip::RightOrEdge() const { return m_rightOffset.pixels > 0 ? m_rightOffset.pixels : EdgeMargin(); }
int32_t CPagerStrip::HitWidening() const { return m_platformId == 1 ? 0 : m_itemGap.pixels / 2; }

void CPagerStrip::LayoutItemsHorizontal() {
  if (m_blockLayoutRequests) return;
  if (!m_dataProvider) {
    ClearItems();
    Invalidate(true);
    return;
  }
  ResolveViewportDimensions();
  CListView::LayoutItemsHorizontal();
  if (m_itemCount == 0) return;
  m_blockLayoutRequests = true;
  RedistributeFittingItems();
  UpdateNavObjects();
  m_blockLayoutRequests = false;
  Invalidate(true);
}

void CPagerStrip::RedistributeFittingItems() {
  const int32_t count = GetNumChildren();
  const int32_t width = GetWidth();
  // Only when every item is shown: a row cut short by the work area is not
  // spread as if it were complete.
  if (count == 0 || m_firstPosition != 0 || count < m_itemCount ||
      LastChild()->GetRight() >= width - m_rightOffset.pixels) {
    return;
  }
  int64_t sum = 0;
  for (int32_t index = 0; index < count - 1; ++index) sum += ChildAt(index)->GetWidth();
  const int64_t lastWidth = LastChild()->GetWidth();
  const int64_t spread =
      count >= 2 ? (width - m_leftOffset.pixels - m_rightOffset.pixels - lastWidth - sum) / (count - 1) : 0;
  const int64_t packGap = m_packingGap.pixels < m_itemGap.pixels ? 0 : m_packingGap.pixels;
  int64_t x = LeftOrEdge();
  int64_t gap = spread;
  if ((packGap > 0 && spread > packGap) || count == 1) {
    const int64_t packed = sum + lastWidth + (count - 1) * packGap;
    if (m_alignment == kAlignRight) {
      x = width - packed - RightOrEdge();
    } else if (m_alignment == kAlignCenter) {
      x = ((width - RightOrEdge() - LeftOrEdge()) >> 1) - (packed >> 1);
    }
    gap = packGap;
  }
  for (int32_t index = 0; index < count; ++index) {
    CDisplayObject* child = ChildAt(index);
    child->SetX(static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)));
    x += gap + child->GetWidth();
  }
}

std::shared_ptr<CDisplayObject> CPagerStrip::FillForwardHorizontal(int32_t position, int32_t left) {
  std::shared_ptr<CDisplayObject> selectedView;
  const int32_t gap = m_itemGap.pixels;
  int32_t start = (position == 0 && m_leftOffset.pixels != 0 && m_specificLeft == 0) ? m_leftOffset.pixels : left + gap;
  while (start < GetWidth() && position < m_itemCount) {
    std::shared_ptr<CDisplayObject> view = AddItemView(position, start, true, position == m_selectedPosition);
    if (!view) break;
    if (position == m_selectedPosition) selectedView = view;
    start = view->GetRight() + gap + m_dividerWidth;
    ++position;
  }
  return selectedView;
}

std::shared_ptr<CDisplayObject> CPagerStrip::FillBackwardHorizontal(int32_t position, int32_t right) {
  std::shared_ptr<CDisplayObject> selectedView;
  const int32_t gap = m_itemGap.pixels;
  right -= gap;
  while (right > 0 && position >= 0) {
    std::shared_ptr<CDisplayObject> view = AddItemView(position, right, false, position == m_selectedPosition);
    if (!view) break;
    if (position == m_selectedPosition) selectedView = view;
    right = view->GetX() - m_dividerWidth - gap;
    --position;
  }
  m_firstPosition = position + 1;
  return selectedView;
}

void CPagerStrip::AdjustAnchoredItemHorizontal(CDisplayObject& view) {
  if (view.GetX() < LeftOrHalfGap()) view.SetX(LeftOrHalfGap());
  const int32_t limit = GetWidth() - RightOrHalfGap();
  if (view.GetRight() > limit) view.SetX(limit - view.GetWidth());
}

void CPagerStrip::RemoveLeadingGapHorizontal() {
  CDisplayObject* first = FirstChild();
  if (m_firstPosition != 0 || !first) return;
  if (first->GetX() > m_leftOffset.pixels) OffsetChildrenX(m_leftOffset.pixels - first->GetX());
}

void CPagerStrip::CloseEndGapHorizontal(int32_t childCount) {
  if (childCount <= 0 || GetNumChildren() == 0 || m_firstPosition + childCount != m_itemCount) return;
  const int32_t gap = GetWidth() - RightOrHalfGap() - LastChild()->GetRight();
  if (gap <= 0 || m_firstPosition <= 0) return;
  OffsetChildrenX(gap);
  FillBackwardHorizontal(m_firstPosition - 1, FirstChild()->GetX() - m_dividerWidth);
  RemoveLeadingGapHorizontal();
}

void CPagerStrip::AddItemBeforeHorizontal(CDisplayObject& child, int32_t position) {
  AddScrollItem(position - 1, child.GetX() - m_itemGap.pixels - m_dividerWidth, false);
}

void CPagerStrip::AddItemAfterHorizontal(CDisplayObject& child, int32_t position) {
  AddScrollItem(position + 1, child.GetRight() + m_itemGap.pixels + m_dividerWidth, true);
}

void CPagerStrip::ScrollItemsBy(int32_t distance, bool snap, bool updateScrollBar) {
  CTreeLock lock(*this);
  if (GetNumChildren() == 0) return;
  const int32_t width = GetWidth();
  const bool showsLast = m_firstPosition + GetNumChildren() >= m_itemCount;
  if (distance > 0 && m_firstPosition == 0 && FirstChild()->GetX() >= LeftOrEdge()) return;
  if (distance < 0 && showsLast && LastChild()->GetRight() <= width - RightOrEdge()) return;
  m_blockLayoutRequests = true;
  OffsetChildrenX(distance);
  if (distance < 0) {
    while (LastChild()->GetRight() < width && m_firstPosition + GetNumChildren() < m_itemCount) {
      const int32_t before = GetNumChildren();
      AddItemAfterHorizontal(*LastChild(), m_firstPosition + GetNumChildren() - 1);
      if (GetNumChildren() == before) break;
    }
    const bool reachesLast = m_firstPosition + GetNumChildren() >= m_itemCount;
    const int32_t limit = width - (reachesLast ? RightOrHalfGap() : 0);
    const CDisplayObject* last = LastChild();
    if (last->GetRight() < limit || (snap && last->GetRight() > limit && last->GetX() < limit)) {
      OffsetChildrenX(limit - last->GetRight());
    }
    while (GetNumChildren() > 1 && FirstChild()->GetRight() < 0) {
      ScrapChildAt(0, m_firstPosition);
      ++m_firstPosition;
    }
  } else {
    while (FirstChild()->GetX() > 0 && m_firstPosition > 0) {
      const int32_t before = GetNumChildren();
      AddItemBeforeHorizontal(*FirstChild(), m_firstPosition);
      if (GetNumChildren() == before) break;
      --m_firstPosition;
    }
    const int32_t limit = m_firstPosition == 0 ? LeftOrHalfGap() : 0;
    const CDisplayObject* first = FirstChild();
    if (first->GetX() > limit || (snap && first->GetX() < limit && first->GetRight() > limit)) {
      OffsetChildrenX(limit - first->GetX());
    }
    while (GetNumChildren() > 1 && LastChild()->GetX() > width) {
      const int32_t index = GetNumChildren() - 1;
      ScrapChildAt(index, m_firstPosition + index);
    }
  }
  if (updateScrollBar) UpdateScrollBar(false);
  UpdateNavObjects();
  m_blockLayoutRequests = false;
}

void CPagerStrip::UpdateNavObjects() {
  const int32_t children = GetNumChildren();
  if (m_headerNav) {
    m_headerNav->SetVisible(m_itemCount > 0 &&
                            (m_firstPosition > 0 || (children > 0 && FirstChild()->GetX() < GetPaddingLeft())));
  }
  if (m_footerNav) {
    const bool lastShownWhole =
        children > 0 && m_firstPosition + children >= m_itemCount && LastChild()->GetRight() <= GetWidth();
    m_footerNav->SetVisible(m_itemCount > 0 && !lastShownWhole);
  }
}

bool CPagerStrip::CanScrollHorizontallyBy(int32_t dx) const {
  if ((dx > -4 && dx < 4) || m_itemCount <= 0) return false;
  const int32_t children = GetNumChildren();
  if (dx <= 0) {
    if (m_itemCount < children + m_firstPosition) return false;
    if (m_firstPosition + children < m_itemCount) return true;
    return children > 0 && LastChild()->GetRight() > GetWidth();
  }
  if (m_firstPosition > 0) return true;
  return children > 0 && FirstChild()->GetX() < 0;
}

int32_t CPagerStrip::ItemPositionAtPoint(int32_t x, int32_t y) const {
  const int32_t widening = HitWidening();
  for (int32_t index = GetNumChildren() - 1; index >= 0; --index) {
    const CDisplayObject* child = ChildAt(index);
    if (!child->IsVisible()) continue;
    SRect bounds;
    child->GetBounds(nullptr, bounds);
    if (bounds.left - widening <= x && x <= bounds.right + widening && bounds.top <= y && y <= bounds.bottom) {
      return m_firstPosition + index;
    }
  }
  return kNoPosition;
}

bool CPagerStrip::HitsNavObject(const CDisplayObject* nav, int32_t x, int32_t y, bool mustBeShown) const {
  if (!nav) return false;
  if (mustBeShown && (!nav->IsVisible() || !nav->IsEnabled())) return false;
  return Holds(*nav, x, y);
}

bool CPagerStrip::OnTouchBegin(const CTndVariant& record) {
  CTreeLock lock(*this);
  if (!IsEnabled() || !IsTouchable() || !IsVisible()) return CListView::OnTouchBegin(record);
  SRect own;
  GetBounds(nullptr, own);
  const int32_t x = TndRecordInt(record, "xstage") - own.left;
  const int32_t y = TndRecordInt(record, "ystage") - own.top;
  if (HitsNavObject(m_headerNav.get(), x, y, true) && GetNumChildren() > 0) {
    m_headerNavPressed = true;
    m_layoutMode = kLayoutRestoreAnchor;
    m_specificLeft = GetWidth() - m_rightOffset.pixels - FirstChild()->GetWidth();
    m_syncPosition = m_firstPosition;
  } else if (HitsNavObject(m_footerNav.get(), x, y, true) && GetNumChildren() > 0) {
    m_footerNavPressed = true;
    m_layoutMode = kLayoutRestoreAnchor;
    m_specificLeft = m_leftOffset.pixels;
    m_syncPosition = m_firstPosition + GetNumChildren() - 1;
  } else {
    return CListView::OnTouchBegin(record);
  }
  LayoutItemsHorizontal();
  m_syncPosition = -1;
  return true;
}

bool CPagerStrip::OnTouchEnd(const CTndVariant& record) {
  CTreeLock lock(*this);
  if (m_headerNavPressed) {
    m_headerNavPressed = false;
    return true;
  }
  if (m_footerNavPressed) {
    m_footerNavPressed = false;
    return true;
  }
  return CListView::OnTouchEnd(record);
}

bool CPagerStrip::OnTouchMove(const CTndVariant& record) {
  CTreeLock lock(*this);
  if (!IsEnabled() || !IsTouchable() || !IsVisible() || m_headerNavPressed || m_footerNavPressed ||
      m_touchMode != kTouchIdle) {
    return CListView::OnTouchMove(record);
  }
  SRect own;
  GetBounds(nullptr, own);
  const int32_t x = TndRecordInt(record, "xstage") - own.left;
  const int32_t y = TndRecordInt(record, "ystage") - own.top;
  bool overItem = HitsNavObject(m_headerNav.get(), x, y, false) || HitsNavObject(m_footerNav.get(), x, y, false);
  const int32_t widening = HitWidening();
  for (int32_t index = 0; index < GetNumChildren() && !overItem; ++index) {
    const CDisplayObject* child = ChildAt(index);
    overItem = child->GetX() - widening <= x && x <= child->GetRight() + widening && child->GetY() <= y &&
               y <= child->GetBottom();
  }
  if (m_application) m_application->SetCursor(overItem ? kCursorHand : kCursorArrow);
  return true;
}

}  // namespace libvint

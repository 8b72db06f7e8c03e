#include <algorithm>
#include <cstdlib>

#include "foundation/numeric_cast.h"
#include "libvint/widgets/ilist_data_provider.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_fling_runner.h"
#include "libvint/widgets/widget_input.h"

namespace libvint {
namespace {

constexpr int32_t kNoCoordinate = static_cast<int32_t>(0x80000000u);
constexpr uint32_t kMessageDoubleClick = 515;
constexpr uint32_t kMessageMouseWheel = 522;
constexpr float kMaxVelocity = 8000.0f;

constexpr int32_t kKeyPageUp = 0x21;
constexpr int32_t kKeyPageDown = 0x22;
constexpr int32_t kKeyEnd = 0x23;
constexpr int32_t kKeyHome = 0x24;
constexpr int32_t kKeyLeft = 0x25;
constexpr int32_t kKeyUp = 0x26;
constexpr int32_t kKeyRight = 0x27;
constexpr int32_t kKeyDown = 0x28;

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN + 1, INT32_MAX));
}

}  // namespace

void CListView::SetPressed(int32_t position, bool pressed) {
  const int32_t index = position - m_firstPosition;
  if (position >= 0 && index >= 0 && index < GetNumChildren()) ChildAt(index)->SetActivated(pressed);
  SetActivated(pressed);
}

bool CListView::OnTouchBegin(const CTndVariant& record) {
  if (!IsEnabled() || !IsTouchable() || !IsVisible()) return CLayoutBase::OnTouchBegin(record);
  Lock();
  if (IsFocusable()) SetFocused(true);
  const int32_t x = TndRecordInt(record, "xstage");
  const int32_t y = TndRecordInt(record, "ystage");
  if (m_scrollBar && m_scrollBar->IsVisible() && m_scrollBar->IsEnabled()) {
    SRect own;
    GetBounds(nullptr, own);
    const int32_t localX = x - own.left;
    const int32_t localY = y - own.top;
    if (localX >= m_scrollBar->GetX() && localX <= m_scrollBar->GetRight() && localY >= m_scrollBar->GetY() &&
        localY <= m_scrollBar->GetBottom()) {
      m_touchOnScrollBar = true;
      if (m_flingRunner) m_flingRunner->StopFling();
      std::shared_ptr<CDisplayObject> bar = m_scrollBar;
      Unlock();
      return bar->OnTouchBegin(record);
    }
  }
  if (m_touchMode == kTouchOverFling) {
    if (m_flingRunner) m_flingRunner->StopFling();
    m_touchMode = kTouchOverDrag;
    m_motionX = x;
    m_motionY = y;
  } else {
    int32_t position = ItemPositionAtPoint(x, y);
    if (!m_dataChanged && m_touchMode == kTouchFlinging) {
      m_touchMode = kTouchDragging;
      m_motionCorrection = 0;
      position = ItemPositionAtAxis(m_orientation == kVertical ? y : x);
      if (m_flingRunner) m_flingRunner->ArmFlywheel();
    } else if (!m_dataChanged && position >= 0) {
      m_touchMode = kTouchDown;
    }
    m_motionX = x;
    m_motionY = y;
    m_motionPosition = position;
    m_lastX = kNoCoordinate;
    m_lastY = kNoCoordinate;
  }
  if (m_touchMode == kTouchDown && m_platformId == 1) {
    m_touchMode = kTouchTapping;
    const int32_t index = m_motionPosition - m_firstPosition;
    if (m_motionPosition >= 0 && index >= 0 && index < GetNumChildren()) {
      if (m_dataChanged) {
        m_touchMode = kTouchAbandoned;
      } else {
        SetPressed(m_motionPosition, true);
      }
    }
  }
  if (m_flingRunner) {
    m_velocityTracker.Clear();
    m_velocityTracker.AddMovement(x, y);
  }
  UpdateScrollBar(true);
  Unlock();
  return CLayoutBase::OnTouchBegin(record);
}

bool CListView::OnTouchMove(const CTndVariant& record) {
  if (!IsEnabled() || !IsTouchable() || !IsVisible()) return CLayoutBase::OnTouchMove(record);
  CTreeLock lock(*this);
  if (m_touchOnScrollBar) {
    if (m_scrollBar && m_scrollBar->IsVisible() && m_scrollBar->IsEnabled()) {
      m_pendingScrollBarMoves.clear();
      m_pendingScrollBarMoves.push_back(record);
      Invalidate(true);
      return true;
    }
    m_touchOnScrollBar = false;
  }
  if (m_touchMode == kTouchIdle) return CLayoutBase::OnTouchMove(record);
  const int32_t x = TndRecordInt(record, "xstage");
  const int32_t y = TndRecordInt(record, "ystage");
  SRect own;
  GetBounds(nullptr, own);
  if (m_dataChanged) RunItemLayoutByOrientation();
  if (m_flingRunner) m_velocityTracker.AddMovement(x, y);
  const bool vertical = m_orientation == kVertical;
  if (m_touchMode == kTouchDown || m_touchMode == kTouchTapping || m_touchMode == kTouchAbandoned) {
    const bool dragging = vertical ? BeginDragIfPastSlopVertical(x, y) : BeginDragIfPastSlopHorizontal(x, y);
    if (dragging) return true;
    if (!HitsWithSlop(x - own.left, y - own.top, GetTouchSlop())) {
      SetPressed(m_motionPosition, false);
      m_touchMode = kTouchAbandoned;
    }
  } else if (m_touchMode == kTouchDragging || m_touchMode == kTouchOverDrag) {
    if (vertical) {
      DragScrollVertical(x, y);
    } else {
      DragScrollHorizontal(x, y);
    }
  }
  if (m_touchMode != kTouchIdle) UpdateScrollBar(true);
  return CLayoutBase::OnTouchMove(record);
}

bool CListView::BeginDragIfPastSlopVertical(int32_t x, int32_t y) { return BeginDragIfPastSlop(true, x, y); }

bool CListView::BeginDragIfPastSlopHorizontal(int32_t x, int32_t y) { return BeginDragIfPastSlop(false, x, y); }

bool CListView::BeginDragIfPastSlop(bool vertical, int32_t x, int32_t y) {
  const int32_t travel = vertical ? y - m_motionY : x - m_motionX;
  if (std::abs(travel) <= GetTouchSlop()) return false;
  m_touchMode = kTouchDragging;
  m_motionCorrection = travel > 0 ? GetTouchSlop() : -GetTouchSlop();
  SetPressed(m_motionPosition, false);
  SetScrollState(1);
  if (vertical) {
    DragScrollVertical(x, y);
  } else {
    DragScrollHorizontal(x, y);
  }
  return true;
}

void CListView::DragScrollVertical(int32_t /*x*/, int32_t y) {
  const int32_t step = y - m_motionY - (m_lastY == kNoCoordinate ? m_motionCorrection : 0);
  if (m_touchMode != kTouchDragging || y == m_lastY) return;
  const int32_t distance = m_lastY == kNoCoordinate ? step : y - m_lastY;
  m_motionY = y;
  m_lastY = y;
  ScrollItemsBy(distance, false, true);
}

void CListView::DragScrollHorizontal(int32_t x, int32_t /*y*/) {
  const int32_t step = x - m_motionX - (m_lastX == kNoCoordinate ? m_motionCorrection : 0);
  if (m_touchMode != kTouchDragging || x == m_lastX) return;
  const int32_t distance = m_lastX == kNoCoordinate ? step : x - m_lastX;
  const int32_t index = m_motionPosition >= 0 ? m_motionPosition - m_firstPosition : GetNumChildren() / 2;
  if (index >= 0 && index < GetNumChildren()) m_motionX = x;
  m_lastX = x;
  ScrollItemsBy(distance, false, true);
}

bool CListView::OnTouchEnd(const CTndVariant& record) {
  Lock();
  const int32_t x = TndRecordInt(record, "xstage");
  const int32_t y = TndRecordInt(record, "ystage");
  if (m_touchOnScrollBar) {
    m_touchOnScrollBar = false;
    if (m_scrollBar && m_scrollBar->IsVisible() && m_scrollBar->IsEnabled()) {
      std::shared_ptr<CDisplayObject> bar = m_scrollBar;
      Unlock();
      return bar->OnTouchEnd(record);
    }
  }
  const bool vertical = m_orientation == kVertical;
  if (m_touchMode == kTouchDown || m_touchMode == kTouchTapping || m_touchMode == kTouchAbandoned) {
    const int32_t index = m_motionPosition - m_firstPosition;
    if (m_motionPosition >= 0 && index >= 0 && index < GetNumChildren()) {
      std::shared_ptr<CDisplayObject> child = ChildAt(index)->shared_from_this();
      if (m_touchMode != kTouchDown) child->SetActivated(false);
      SRect own;
      GetBounds(nullptr, own);
      const bool inside = vertical ? (own.left < x && x < own.right) : (own.top < y && y < own.bottom);
      if (inside) {
        m_resurrectPosition = m_motionPosition;
        if (m_touchMode != kTouchAbandoned) {
          m_layoutMode = kLayoutAtOffset;
          if (vertical) {
            m_specificTop = child->GetY();
          } else {
            m_specificLeft = child->GetX();
          }
          if (!m_dataChanged && m_dataProvider && m_dataProvider->IsEnabled(m_motionPosition)) {
            m_touchMode = kTouchIdle;
            if (GetSelectedPosition() != m_motionPosition) {
              SetSelectedPosition(m_motionPosition);
              SetNextSelectedPosition(m_motionPosition);
              RunItemLayoutByOrientation();
            }
            CTndVariant click;
            click.SetKey("x", x);
            click.SetKey("y", y);
            RaiseSelectedItemClicked(click);
          }
        }
      }
    }
    m_touchMode = kTouchIdle;
  } else if (m_touchMode == kTouchDragging) {
    ReleaseDrag();
    if (m_dataChanged) RequestLayout();
  } else if (m_touchMode == kTouchOverDrag && m_flingRunner) {
    m_velocityTracker.ComputeCurrentVelocity(kMaxVelocity);
    SetScrollState(2);
    const int32_t velocity =
        TndClampToInteger<int32_t>(vertical ? m_velocityTracker.GetYVelocity() : m_velocityTracker.GetXVelocity());
    if (std::abs(velocity) < 51) {
      m_flingRunner->SpringBackAfterOverDrag();
    } else {
      m_flingRunner->StartOverFling(velocity);
    }
  }
  UpdateScrollBar(true);
  SetActivated(false);
  if (m_flingRunner) m_velocityTracker.Clear();
  Invalidate(true);
  Unlock();
  return CLayoutBase::OnTouchEnd(record);
}

bool CListView::OnTouchCancel(const CTndVariant& record) {
  {
    CTreeLock lock(*this);
    if (m_touchMode == kTouchOverDrag) {
      if (m_flingRunner) m_flingRunner->SpringBackAfterOverDrag();
    } else if (m_touchMode != kTouchOverFling) {
      m_touchMode = kTouchIdle;
      SetPressed(m_motionPosition, false);
      UpdateScrollBar(true);
      if (m_flingRunner) m_velocityTracker.Clear();
      SetScrollState(0);
      if (m_dataChanged) RequestLayout();
    }
    Invalidate(true);
  }
  return CLayoutBase::OnTouchCancel(record);
}

bool CListView::OnMouseEnter(const CTndVariant& record) {
  if (m_touchMode == kTouchDown || m_touchMode == kTouchTapping) return OnTouchMove(record);
  m_touchMode = kTouchIdle;
  SetActivated(false);
  UpdateScrollBar(true);
  Invalidate(true);
  return CLayoutBase::OnMouseEnter(record);
}

bool CListView::OnMouseLeave(const CTndVariant& record) {
  if (m_flingRunner) {
    m_velocityTracker.Clear();
    m_flingRunner->StopFling();
  }
  SetScrollState(0);
  if (m_dataChanged) RequestLayout();
  return CLayoutBase::OnMouseLeave(record);
}

bool CListView::OnDoubleClick(const CTndVariant& record) {
  if (m_flingRunner) m_velocityTracker.Clear();
  HideTooltip();
  if (!IsVisible() || !IsTouchable() || !IsEnabled()) return false;
  PostMessage(kMessageDoubleClick, record);
  return true;
}

bool CListView::OnMouseWheel(const CTndVariant& record) {
  if (m_orientation == kHorizontal) {
    PostMessage(kMessageMouseWheel, record);
    HideTooltip();
    return true;
  }
  CTndVariant* value = nullptr;
  const int32_t delta = record.TryGet("delta", &value) && value->IsNumber() ? value->ToInt32() : 0;
  CDisplayObject* first = FirstChild();
  if (!first) return true;
  ScrollItemsBy(ClampToInt32(static_cast<int64_t>(delta) * (first->GetHeight() + m_dividerHeight)), true, true);
  return true;
}

bool CListView::OnKeyDown(const CTndVariant& record) {
  if (m_itemCount <= 0) return false;
  if (TndRecordBool(record, "shift") || TndRecordBool(record, "ctrl")) return true;
  const int32_t key = TndRecordInt(record, "key");
  const bool vertical = m_orientation == kVertical;
  if ((vertical && (key == kKeyLeft || key == kKeyRight)) || (!vertical && (key == kKeyUp || key == kKeyDown))) {
    return true;
  }
  CTreeLock lock(*this);
  const int32_t children = GetNumChildren();
  CDisplayObject* first = FirstChild();
  switch (key) {
    case kKeyPageUp:
      if (children > 0) ShowPositionAtTop(std::max(m_firstPosition - children - 2, 0), 0);
      break;
    case kKeyPageDown:
      if (children > 0) ShowPositionAtTop(m_firstPosition + children - 2, 0);
      break;
    case kKeyEnd:
      SetSelection(m_itemCount - 1);
      UpdateScrollBar(false);
      break;
    case kKeyHome:
      SetSelection(0);
      UpdateScrollBar(false);
      break;
    case kKeyLeft:
      if (first) ScrollItemsBy(first->GetWidth() + m_dividerWidth, true, true);
      break;
    case kKeyUp:
      if (first) ScrollItemsBy(first->GetHeight() + m_dividerHeight, true, true);
      break;
    case kKeyRight:
      if (first) ScrollItemsBy(-(first->GetWidth() + m_dividerWidth), true, true);
      break;
    case kKeyDown:
      if (first) ScrollItemsBy(-(first->GetHeight() + m_dividerHeight), true, true);
      break;
    default:
      break;
  }
  return true;
}

int32_t CListView::ItemPositionAtPoint(int32_t x, int32_t y) const {
  for (int32_t index = GetNumChildren() - 1; index >= 0; --index) {
    const CDisplayObject* child = ChildAt(index);
    if (!child->IsVisible()) continue;
    SRect bounds;
    child->GetBounds(nullptr, bounds);
    if (bounds.left <= x && x <= bounds.right && bounds.top <= y && y <= bounds.bottom) {
      return m_firstPosition + index;
    }
  }
  return kNoPosition;
}

int32_t CListView::ItemPositionAtAxis(int32_t coordinate) const {
  const bool vertical = m_orientation == kVertical;
  for (int32_t index = 0; index < GetNumChildren(); ++index) {
    const CDisplayObject* child = ChildAt(index);
    if ((vertical ? child->GetBottom() : child->GetRight()) >= coordinate) return m_firstPosition + index;
  }
  return kNoPosition;
}

bool CListView::HitsWithSlop(int32_t x, int32_t y, int32_t slop) const {
  return -slop <= x && x < GetWidth() + slop && -slop <= y && y < GetHeight() + slop;
}

void CListView::ReleaseDrag() {
  CDisplayObject* first = FirstChild();
  CDisplayObject* last = LastChild();
  if (!first) {
    m_touchMode = kTouchIdle;
    SetScrollState(0);
    return;
  }
  const bool vertical = m_orientation == kVertical;
  const int32_t firstEdge = vertical ? first->GetY() : first->GetX();
  const int32_t lastEdge = vertical ? last->GetBottom() : last->GetRight();
  const int32_t length = vertical ? GetHeight() : GetWidth();
  const int32_t children = GetNumChildren();
  if (m_firstPosition == 0 && firstEdge >= 0 && children < m_itemCount && lastEdge <= 0) {
    m_touchMode = kTouchIdle;
    SetScrollState(0);
    return;
  }
  m_velocityTracker.ComputeCurrentVelocity(kMaxVelocity);
  // Both orientations fling with the velocity along the list's axis.
  const int32_t velocity =
      TndClampToInteger<int32_t>(vertical ? m_velocityTracker.GetYVelocity() : m_velocityTracker.GetXVelocity());
  const bool atStartEdge = m_firstPosition == 0 && firstEdge == -m_edgeOverscrollDistance;
  const bool atEndEdge = m_firstPosition + children >= m_itemCount && lastEdge == length + m_edgeOverscrollDistance;
  if (std::abs(velocity) <= 50 || atStartEdge || atEndEdge || !m_flingRunner) {
    if (m_flingRunner) m_flingRunner->StopFling();
    m_touchMode = kTouchIdle;
    SetScrollState(0);
    return;
  }
  SetScrollState(2);
  m_flingRunner->Start(-velocity);
}

bool CListView::ScrollItemsByClamped(int32_t distance) {
  CDisplayObject* first = FirstChild();
  if (!first) return true;
  const bool vertical = m_orientation == kVertical;
  const int32_t inner =
      vertical ? GetHeight() - GetPaddingTop() - GetPaddingBottom() : GetWidth() - GetPaddingLeft() - GetPaddingRight();
  const int32_t limit = std::max(inner - 1, 0);
  distance = std::clamp(distance, -limit, limit);
  const CDisplayObject* last = LastChild();
  const bool atStart = m_firstPosition == 0 && (vertical ? first->GetY() : first->GetX()) >= 0 && distance >= 0;
  const bool atEnd = m_firstPosition + GetNumChildren() >= m_itemCount &&
                     (vertical ? GetHeight() >= last->GetBottom() : GetWidth() >= last->GetRight()) && distance <= 0;
  if (atStart || atEnd) return distance != 0;
  ScrollItemsBy(distance, false, true);
  return false;
}

void CListView::ScrollItemsBy(int32_t distance, bool snap, bool updateScrollBar) {
  CTreeLock lock(*this);
  const int32_t children = GetNumChildren();
  if (children == 0) return;
  const bool vertical = m_orientation == kVertical;
  const int32_t length = vertical ? GetHeight() : GetWidth();
  const CDisplayObject* first = FirstChild();
  const CDisplayObject* last = LastChild();
  if (distance >= 1 && m_firstPosition == 0 && (vertical ? first->GetY() : first->GetX()) >= 0) return;
  if (distance < 0 && m_firstPosition + children >= m_itemCount &&
      (vertical ? last->GetBottom() : last->GetRight()) <= length) {
    return;
  }
  m_blockLayoutRequests = true;
  if (vertical) {
    ScrollVerticalBy(distance, snap);
  } else {
    ScrollHorizontalBy(distance, snap);
  }
  if (updateScrollBar) UpdateScrollBar(false);
  m_blockLayoutRequests = false;
}

void CListView::FillTopAfterScroll() {
  CDisplayObject* first = FirstChild();
  while (first && first->GetY() > 0 && m_firstPosition > 0) {
    std::shared_ptr<CDisplayObject> view = AddScrollItem(m_firstPosition - 1, first->GetY() - m_dividerHeight, false);
    if (!view) return;
    --m_firstPosition;
    first = view.get();
  }
}

void CListView::FillBottomAfterScroll() {
  const int32_t height = GetHeight();
  CDisplayObject* last = LastChild();
  if (!last) return;
  int32_t bottom = last->GetBottom();
  while (bottom < height && m_firstPosition + GetNumChildren() < m_itemCount) {
    std::shared_ptr<CDisplayObject> view =
        AddScrollItem(m_firstPosition + GetNumChildren(), bottom + m_dividerHeight, true);
    if (!view) return;
    bottom = view->GetBottom();
  }
}

void CListView::ScrollVerticalBy(int32_t distance, bool snap) {
  const int32_t height = GetHeight();
  const int32_t children = GetNumChildren();
  if (distance >= 0) {
    int32_t leaving = -1;
    for (int32_t index = 0; index < children; ++index) {
      if (static_cast<int64_t>(ChildAt(index)->GetY()) + distance > height) {
        leaving = index;
        break;
      }
    }
    if (leaving < 0) {
      OffsetChildrenY(distance);
    } else {
      const int32_t firstHeight = FirstChild()->GetHeight();
      const int32_t firstTop = FirstChild()->GetY();
      for (int32_t index = children - 1; index >= leaving; --index) ScrapChildAt(index, m_firstPosition + index);
      if (leaving > 0) {
        OffsetChildrenY(distance);
      } else {
        // Every view left: place one item by arithmetic, as if each skipped
        // item were as tall as the one that left.
        const int64_t step = std::max<int64_t>(static_cast<int64_t>(firstHeight) + m_dividerHeight, 1);
        int64_t top = static_cast<int64_t>(distance) + firstTop;
        int64_t skipped = (top - height) / step;
        top -= skipped * step;
        while (top > height) {
          ++skipped;
          top -= step;
        }
        m_firstPosition = static_cast<int32_t>(std::max<int64_t>(m_firstPosition - skipped, 0));
        if (!AddScrollItem(m_firstPosition, static_cast<int32_t>(top), true)) return;
      }
    }
    FillTopAfterScroll();
    CDisplayObject* first = FirstChild();
    if (!first) return;
    const int32_t top = first->GetY();
    if (top > 0 || (snap && top < 0 && first->GetBottom() > 0)) OffsetChildrenY(-top);
    FillBottomAfterScroll();
    return;
  }
  int32_t leaving = -1;
  for (int32_t index = children - 1; index >= 0; --index) {
    if (static_cast<int64_t>(ChildAt(index)->GetBottom()) + m_dividerHeight + distance < 0) {
      leaving = index;
      break;
    }
  }
  if (leaving < 0) {
    OffsetChildrenY(distance);
  } else {
    const int32_t leavingHeight = ChildAt(leaving)->GetHeight();
    const int64_t offset = static_cast<int64_t>(distance) + ChildAt(leaving)->GetBottom() + m_dividerHeight;
    for (int32_t ordinal = 0; ordinal <= leaving; ++ordinal) ScrapChildAt(0, m_firstPosition + ordinal);
    if (leaving == children - 1) {
      const int64_t step = std::max<int64_t>(static_cast<int64_t>(leavingHeight) + m_dividerHeight, 1);
      const int64_t last = m_itemCount - 1;
      int64_t skipped = (-offset) / step;
      int64_t rest = -((-offset) % step);
      while (rest < 0 && m_firstPosition + children + skipped + children < last) {
        ++skipped;
        rest += step;
      }
      m_firstPosition = static_cast<int32_t>(std::min<int64_t>(m_firstPosition + children + skipped, last));
      if (!AddScrollItem(m_firstPosition, static_cast<int32_t>(rest - step), true)) return;
    } else {
      m_firstPosition += leaving + 1;
      OffsetChildrenY(distance);
    }
  }
  FillBottomAfterScroll();
  CDisplayObject* last = LastChild();
  if (!last) return;
  const int32_t bottom = last->GetBottom();
  const bool reachesLast = m_firstPosition + GetNumChildren() >= m_itemCount;
  if (bottom < height || ((snap || reachesLast) && bottom > height && last->GetY() < height)) {
    OffsetChildrenY(height - bottom);
  }
  FillTopAfterScroll();
}

void CListView::ScrollHorizontalBy(int32_t distance, bool snap) {
  const int32_t width = GetWidth();
  OffsetChildrenX(distance);
  if (distance >= 0) {
    CDisplayObject* first = FirstChild();
    while (first->GetX() > 0 && m_firstPosition > 0) {
      const int32_t before = GetNumChildren();
      AddItemBeforeHorizontal(*first, m_firstPosition);
      if (GetNumChildren() == before) break;
      --m_firstPosition;
      first = FirstChild();
    }
    const int32_t left = first->GetX();
    if (left > 0 || (snap && left < 0 && first->GetRight() > 0)) OffsetChildrenX(-left);
    while (GetNumChildren() > 1 && LastChild()->GetX() > width) {
      const int32_t index = GetNumChildren() - 1;
      ScrapChildAt(index, m_firstPosition + index);
    }
    return;
  }
  CDisplayObject* last = LastChild();
  while (last->GetRight() < width && m_firstPosition + GetNumChildren() < m_itemCount) {
    const int32_t before = GetNumChildren();
    AddItemAfterHorizontal(*last, m_firstPosition + GetNumChildren() - 1);
    if (GetNumChildren() == before) break;
    last = LastChild();
  }
  const int32_t right = last->GetRight();
  if (right < width || (snap && right > width && last->GetX() < width)) OffsetChildrenX(width - right);
  while (GetNumChildren() > 1 && FirstChild()->GetRight() < 0) {
    ScrapChildAt(0, m_firstPosition);
    ++m_firstPosition;
  }
}

void CListView::AddItemBeforeHorizontal(CDisplayObject& child, int32_t position) {
  AddScrollItem(position - 1, child.GetX() - m_dividerWidth, false);
}

void CListView::AddItemAfterHorizontal(CDisplayObject& child, int32_t position) {
  AddScrollItem(position + 1, child.GetRight() + m_dividerWidth, true);
}

}  // namespace libvint

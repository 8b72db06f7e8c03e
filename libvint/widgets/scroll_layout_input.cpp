#include <algorithm>
#include <cstdlib>

#include "foundation/numeric_cast.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/scroll_layout.h"
#include "libvint/widgets/scroll_layout_fling_runner.h"
#include "libvint/widgets/widget_input.h"
#include "platform/platform_id.h"

namespace libvint {

namespace {

constexpr float kMaxVelocity = 8000.0f;

std::shared_ptr<CDisplayObject> SharedOf(CDisplayObject* object) {
  return object ? object->weak_from_this().lock() : nullptr;
}

}  // namespace

bool CScrollLayout::OnTouchBegin(const CTndVariant& record) {
  if (!TakesInput()) return CFrameLayout::OnTouchBegin(record);
  const int32_t x = TndRecordInt(record, "xstage");
  const int32_t y = TndRecordInt(record, "ystage");
  Lock();
  if (IsOnScrollBar(x, y)) {
    StopFling();
    m_touchState = kScrollBarDrag;
    if (const std::shared_ptr<CDisplayObject> hovered = m_hoveredChild.lock()) hovered->OnMouseLeave(record);
    const std::shared_ptr<CDisplayObject> bar = m_scrollBar;
    Unlock();
    return bar->OnTouchBegin(record);
  }
  // A press that catches a moving content continues from where it is,
  // without a jump to where the last drag ended.
  m_lastX = x;
  m_lastY = y;
  if (m_touchState == kScrollOverScrolling) {
    StopFling();
    m_touchState = kScrollDraggingOverScroll;
  } else if (m_touchState == kScrollFlinging) {
    m_touchState = kScrollDragging;
    if (m_flingRunner) m_flingRunner->ArmFlywheel();
  } else {
    m_touchState = platform::GetPlatformId() == platform::kDesktopPlatformId ? kScrollPressedDesktop : kScrollPressed;
    m_isDragging = false;
    PassPressOn(record, x, y);
  }
  if (m_flingRunner) {
    m_velocityTracker.Clear();
    m_velocityTracker.AddMovement(x, y);
  }
  Unlock();
  return CFrameLayout::OnTouchBegin(record);
}

bool CScrollLayout::OnTouchMove(const CTndVariant& record) {
  if (!TakesInput()) return CFrameLayout::OnTouchMove(record);
  CTreeLock lock(*this);
  const int32_t x = TndRecordInt(record, "xstage");
  const int32_t y = TndRecordInt(record, "ystage");
  const int32_t dy = static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} - m_lastY, INT32_MIN, INT32_MAX));
  if (m_flingRunner) m_velocityTracker.AddMovement(x, y);
  bool pressed = false;
  bool forward = false;
  switch (m_touchState) {
    case kScrollIdle:
      forward = true;
      break;
    case kScrollPressed:
    case kScrollPressedDesktop:
      pressed = true;
      DecideDrag(record, x, y, dy, forward);
      break;
    case kScrollBarDrag:
      if (m_scrollBar && m_scrollBar->OnTouchMove(record)) return true;
      break;
    case kScrollDragging:
    case kScrollDraggingOverScroll:
      ScrollTo(static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_scrollY} + m_lastY - y, INT32_MIN, INT32_MAX)));
      m_lastY = y;
      break;
    default:
      break;
  }
  if (m_isDragging) {
    RelayoutInPlace();
    Invalidate(true);
  }
  if (forward && ForwardMove(record, x, y, dy, pressed)) return true;
  return CFrameLayout::OnTouchMove(record);
}

bool CScrollLayout::OnTouchEnd(const CTndVariant& record) {
  m_childOwnsGesture = false;
  if (TakesInput()) {
    Lock();
    switch (m_touchState) {
      case kScrollBarDrag:
        UpdateScrollBar();
        if (m_scrollBar) m_scrollBar->OnTouchEnd(record);
        m_touchState = kScrollIdle;
        break;
      case kScrollPressed:
      case kScrollPressedDesktop:
        m_touchState = kScrollIdle;
        break;
      case kScrollDragging:
        ReleaseDrag();
        break;
      case kScrollDraggingOverScroll:
        ReleaseOverScroll();
        UpdateScrollBar();
        break;
      default:
        break;
    }
    if (m_flingRunner) m_velocityTracker.Clear();
    m_isDragging = false;
    if (const std::shared_ptr<CDisplayObject> target = m_touchTarget.lock()) {
      m_touchTarget.reset();
      Unlock();
      const bool handled = target->OnTouchEnd(record);
      if (const std::shared_ptr<CDisplayObject> hovered = m_hoveredChild.lock()) hovered->OnMouseLeave(record);
      m_hoveredChild.reset();
      return handled;
    }
    if (const std::shared_ptr<CDisplayObject> hovered = m_hoveredChild.lock()) hovered->OnMouseLeave(record);
    m_hoveredChild.reset();
    Invalidate(true);
    Unlock();
  }
  m_touchTarget.reset();
  m_hoveredChild.reset();
  return CFrameLayout::OnTouchEnd(record);
}

bool CScrollLayout::OnTouchCancel(const CTndVariant& record) {
  m_childOwnsGesture = false;
  if (TakesInput()) {
    Lock();
    m_touchState = kScrollIdle;
    UpdateScrollBar();
    if (m_flingRunner) m_velocityTracker.Clear();
    m_isDragging = false;
    if (const std::shared_ptr<CDisplayObject> target = m_touchTarget.lock()) {
      m_touchTarget.reset();
      Unlock();
      return target->OnTouchCancel(record);
    }
    Invalidate(true);
    Unlock();
  }
  m_touchTarget.reset();
  return CFrameLayout::OnTouchCancel(record);
}

bool CScrollLayout::OnMouseEnter(const CTndVariant& record) {
  m_touchState = kScrollIdle;
  Invalidate(true);
  return CLayoutBase::OnMouseEnter(record);
}

bool CScrollLayout::OnMouseLeave(const CTndVariant& record) {
  if (TakesInput()) {
    CTreeLock lock(*this);
    if (m_touchState == kScrollIdle) {
      if (const std::shared_ptr<CDisplayObject> hovered = m_hoveredChild.lock()) hovered->OnMouseLeave(record);
      m_hoveredChild.reset();
      m_touchTarget.reset();
    } else {
      if (m_flingRunner) m_velocityTracker.Clear();
      StopFling();
      if (const std::shared_ptr<CDisplayObject> target = m_touchTarget.lock()) {
        m_touchTarget.reset();
        target->OnMouseLeave(record);
      }
      m_hoveredChild.reset();
      m_touchState = kScrollIdle;
    }
    Invalidate(true);
  }
  return CLayoutBase::OnMouseLeave(record);
}

void CScrollLayout::PassPressOn(const CTndVariant& record, int32_t x, int32_t y) {
  const std::shared_ptr<CDisplayObject> hit = SharedOf(TndHitBelow(*this, x, y));
  if (!hit || hit.get() == this) return;
  m_touchTarget = hit;
  hit->OnTouchBegin(record);
}

void CScrollLayout::DecideDrag(const CTndVariant& record, int32_t x, int32_t y, int32_t dy, bool& forward) {
  if (m_childOwnsGesture) {
    forward = true;
    m_lastY = y;
    return;
  }
  const int64_t ax = std::llabs(int64_t{x} - m_lastX);
  const int64_t ay = std::llabs(int64_t{dy});
  const int32_t slop = GetTouchSlop();
  if (!(ay > slop && (ay >> 1) > ax)) {
    forward = true;
    if (ax > slop) m_childOwnsGesture = true;
    return;
  }
  if (const std::shared_ptr<CDisplayObject> target = m_touchTarget.lock()) {
    m_childOwnsGesture = target->CanScrollVerticallyBy(dy);
    forward = m_childOwnsGesture;
  }
  if (m_childOwnsGesture) return;
  m_touchState = kScrollDragging;
  m_isDragging = true;
  m_lastY = y;
  m_lastX = x;
  ScrollTo(static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_scrollY} - dy, INT32_MIN, INT32_MAX)));
  if (const std::shared_ptr<CDisplayObject> target = m_touchTarget.lock()) {
    m_touchTarget.reset();
    target->OnTouchCancel(record);
  }
  if (const std::shared_ptr<CDisplayObject> hovered = m_hoveredChild.lock()) {
    m_hoveredChild.reset();
    hovered->OnMouseLeave(record);
  }
}

bool CScrollLayout::ForwardMove(const CTndVariant& record, int32_t x, int32_t y, int32_t dy, bool pressed) {
  if (const std::shared_ptr<CDisplayObject> target = m_touchTarget.lock()) {
    m_childOwnsGesture = target->CanScrollVerticallyBy(dy);
  }
  const std::shared_ptr<CDisplayObject> hit = SharedOf(TndHitBelow(*this, x, y));
  const std::shared_ptr<CDisplayObject> hovered = m_hoveredChild.lock();
  if (hit.get() == this) {
    if (!hovered) return false;
    if (pressed) return hovered->OnTouchMove(record);
    m_hoveredChild.reset();
    return hovered->OnMouseLeave(record);
  }
  if (hovered && hovered == hit) return hit->OnTouchMove(record);
  bool handled = false;
  if (hovered) {
    if (pressed) return hovered->OnTouchMove(record);
    handled = hovered->OnTouchCancel(record);
    handled = hovered->OnMouseLeave(record) || handled;
  }
  if (!hit) {
    m_hoveredChild.reset();
    return handled;
  }
  m_hoveredChild = hit;
  return hit->OnMouseEnter(record) || handled;
}

void CScrollLayout::ReleaseDrag() {
  const bool inside = m_scrollY > 0 && m_scrollY < GetScrollRange();
  if (!m_flingRunner || !CanScroll() || !inside) {
    m_touchState = kScrollIdle;
    UpdateScrollBar();
    return;
  }
  m_velocityTracker.ComputeCurrentVelocity(kMaxVelocity);
  m_flingRunner->ReleaseDrag(TndClampToInteger<int32_t>(m_velocityTracker.GetYVelocity()));
}

void CScrollLayout::ReleaseOverScroll() {
  if (!m_flingRunner) return;
  m_velocityTracker.ComputeCurrentVelocity(kMaxVelocity);
  m_flingRunner->ReleaseOverScroll(TndClampToInteger<int32_t>(m_velocityTracker.GetYVelocity()));
}

}  // namespace libvint

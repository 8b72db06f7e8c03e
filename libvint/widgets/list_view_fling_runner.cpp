#include "libvint/widgets/list_view_fling_runner.h"

#include <algorithm>
#include <cmath>

#include "foundation/numeric_cast.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/list_view.h"
#include "platform/clock.h"

namespace libvint {
namespace {

constexpr int64_t kFlywheelDelayNs = 40000000;
constexpr float kMaxVelocity = 8000.0f;

}  // namespace

CListViewFlingRunner::CListViewFlingRunner(CListView& list) : m_list(list), m_orientation(list.GetOrientation()) {}

void CListViewFlingRunner::Start(int32_t velocity) {
  const int32_t initial = velocity < 0 ? INT32_MAX : 0;
  const bool vertical = m_orientation == CListView::kVertical;
  m_lastFlingX = vertical ? 0 : initial;
  m_lastFlingY = vertical ? initial : 0;
  m_scroller.SetInterpolator(nullptr);
  m_scroller.Fling(m_lastFlingX, m_lastFlingY, vertical ? 0 : velocity, vertical ? velocity : 0, 0, INT32_MAX, 0,
                   INT32_MAX);
  m_list.m_touchMode = CListView::kTouchFlinging;
  m_list.UpdateScrollBar(true);
  m_stepPending = true;
}

void CListViewFlingRunner::StartOverFling(int32_t velocity) {
  const bool vertical = m_orientation == CListView::kVertical;
  m_scroller.SetInterpolator(nullptr);
  if (vertical) {
    m_scroller.Fling(0, 0, 0, -velocity, 0, 0, INT32_MIN, INT32_MAX, 0, m_list.GetHeight());
  } else {
    m_scroller.Fling(0, 0, -velocity, 0, INT32_MIN, INT32_MAX, 0, 0, m_list.GetWidth(), 0);
  }
  m_list.m_touchMode = CListView::kTouchOverFling;
  m_list.UpdateScrollBar(true);
  m_list.Invalidate(true);
  m_stepPending = true;
}

void CListViewFlingRunner::SpringBackAfterOverDrag() {
  if (m_scroller.SpringBack(0, 0, 0, 0, 0, 0)) {
    m_list.m_touchMode = CListView::kTouchOverFling;
    m_list.UpdateScrollBar(true);
    m_list.Invalidate(true);
    m_stepPending = true;
    return;
  }
  m_list.m_touchMode = CListView::kTouchIdle;
  m_list.UpdateScrollBar(true);
  m_list.SetScrollState(0);
}

void CListViewFlingRunner::HitEdge() {
  if (m_orientation == CListView::kVertical) {
    m_scroller.NotifyEdgeReachedY(0, 0, m_list.m_overflingDistance);
  } else {
    m_scroller.NotifyEdgeReachedX(0, 0, m_list.m_overflingDistance);
  }
  m_list.m_touchMode = CListView::kTouchOverFling;
  m_list.UpdateScrollBar(true);
  m_list.Invalidate(true);
  m_stepPending = true;
}

void CListViewFlingRunner::StopFling() {
  m_list.m_touchMode = CListView::kTouchIdle;
  m_list.UpdateScrollBar(true);
  m_stepPending = false;
  m_list.SetScrollState(0);
  m_scroller.Abort();
}

void CListViewFlingRunner::ArmFlywheel() {
  m_flywheelArmed = true;
  m_flywheelTime = platform::clock::MonotonicNs();
}

void CListViewFlingRunner::Tick() {
  if (m_stepPending) {
    m_stepPending = false;
    CTreeLock lock(m_list);
    Step();
    m_list.Invalidate(true);
  }
  if (m_flywheelArmed && platform::clock::MonotonicNs() - m_flywheelTime >= kFlywheelDelayNs) {
    CTreeLock lock(m_list);
    CheckFlywheel();
  }
}

void CListViewFlingRunner::CheckFlywheel() {
  m_flywheelArmed = false;
  CVelocityTracker& tracker = m_list.m_velocityTracker;
  tracker.ComputeCurrentVelocity(kMaxVelocity);
  const bool vertical = m_orientation == CListView::kVertical;
  const float velocity = vertical ? tracker.GetYVelocity() : tracker.GetXVelocity();
  const bool sameWay = vertical ? m_scroller.IsScrollingInDirection(0.0f, -velocity)
                                : m_scroller.IsScrollingInDirection(-velocity, 0.0f);
  if (std::fabs(velocity) >= 50.0f && sameWay) {
    ArmFlywheel();
  } else {
    StopFling();
    m_list.m_touchMode = CListView::kTouchDragging;
    m_list.UpdateScrollBar(true);
  }
  m_list.Invalidate(true);
}

void CListViewFlingRunner::Step() {
  const int32_t mode = m_list.m_touchMode;
  if (mode == CListView::kTouchOverFling) {
    if (m_scroller.ComputeOffset()) {
      m_list.Invalidate(true);
      m_stepPending = true;
    } else {
      StopFling();
    }
    return;
  }
  if (mode == CListView::kTouchDragging && m_scroller.IsFinished()) return;
  if (mode != CListView::kTouchFlinging && mode != CListView::kTouchDragging) {
    StopFling();
    return;
  }
  StepFling();
}

void CListViewFlingRunner::StepFling() {
  if (m_list.m_dataChanged) m_list.RunItemLayoutByOrientation();
  if (m_list.m_itemCount == 0 || m_list.GetNumChildren() == 0) {
    StopFling();
    return;
  }
  const bool more = m_scroller.ComputeOffset();
  const bool vertical = m_orientation == CListView::kVertical;
  const int32_t current = vertical ? m_scroller.GetCurrentY() : m_scroller.GetCurrentX();
  const int32_t last = vertical ? m_lastFlingY : m_lastFlingX;
  const int32_t inner = vertical ? m_list.GetHeight() - m_list.GetPaddingTop() - m_list.GetPaddingBottom() - 1
                                 : m_list.GetWidth() - m_list.GetPaddingLeft() - m_list.GetPaddingRight() - 1;
  const int32_t limit = std::max(inner, 0);
  int64_t delta = static_cast<int64_t>(last) - current;
  if (delta > 0) {
    m_list.m_motionPosition = m_list.m_firstPosition;
    delta = std::min<int64_t>(delta, limit);
  } else {
    m_list.m_motionPosition = m_list.m_firstPosition + m_list.GetNumChildren() - 1;
    delta = std::max<int64_t>(delta, -limit);
  }
  const bool atEdge = m_list.ScrollItemsByClamped(static_cast<int32_t>(delta));
  if (atEdge && delta != 0) {
    if (more) HitEdge();
    return;
  }
  if (more) {
    if (atEdge) m_list.Invalidate(true);
    if (vertical) {
      m_lastFlingY = current;
    } else {
      m_lastFlingX = current;
    }
    m_stepPending = true;
    return;
  }
  StopFling();
}

}  // namespace libvint

#include "libvint/widgets/scroll_layout_fling_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "libvint/display/tree_lock.h"
#include "libvint/widgets/scroll_layout.h"
#include "platform/clock.h"

namespace libvint {

namespace {

constexpr int64_t kFlywheelDelayNs = 40000000;
constexpr float kMaxVelocity = 8000.0f;
constexpr int32_t kMinFlingVelocity = 50;

}  // namespace

CScrollLayoutFlingRunner::CScrollLayoutFlingRunner(CScrollLayout& layout) : m_layout(layout) {}

void CScrollLayoutFlingRunner::StopFling() {
  CTreeLock lock(m_layout);
  m_layout.m_touchState = CScrollLayout::kScrollIdle;
  m_layout.UpdateScrollBar();
  m_stepPending = false;
  m_flywheelArmed = false;
  m_scroller.Abort();
}

void CScrollLayoutFlingRunner::ArmFlywheel() {
  CTreeLock lock(m_layout);
  m_flywheelArmed = true;
  m_flywheelTime = platform::clock::MonotonicNs();
}

void CScrollLayoutFlingRunner::ReleaseDrag(int32_t velocity) {
  if (std::abs(int64_t{velocity}) <= kMinFlingVelocity) {
    m_layout.m_touchState = CScrollLayout::kScrollIdle;
    StopFling();
    m_layout.UpdateScrollBar();
    return;
  }
  CTreeLock lock(m_layout);
  m_lastFlingY = velocity > 0 ? INT32_MAX : 0;
  m_scroller.SetInterpolator(nullptr);
  m_scroller.Fling(0, m_lastFlingY, 0, -velocity, 0, INT32_MAX, 0, INT32_MAX);
  m_layout.m_touchState = CScrollLayout::kScrollFlinging;
  m_stepPending = true;
  m_layout.UpdateScrollBar();
}

void CScrollLayoutFlingRunner::ReleaseOverScroll(int32_t velocity) {
  CTreeLock lock(m_layout);
  if (std::abs(int64_t{velocity}) <= kMinFlingVelocity) {
    if (!m_scroller.SpringBack(0, 0, 0, 0, 0, 0)) {
      m_layout.m_touchState = CScrollLayout::kScrollIdle;
      m_layout.UpdateScrollBar();
      return;
    }
  } else {
    m_scroller.SetInterpolator(nullptr);
    m_scroller.Fling(0, 0, 0, -velocity, 0, 0, INT32_MIN, INT32_MAX, 0, m_layout.GetHeight());
  }
  m_layout.m_touchState = CScrollLayout::kScrollOverScrolling;
  m_layout.Invalidate(true);
  m_stepPending = true;
}

void CScrollLayoutFlingRunner::Tick() {
  if (m_stepPending) {
    m_stepPending = false;
    Step();
    m_layout.Invalidate(true);
  }
  if (m_flywheelArmed && platform::clock::MonotonicNs() - m_flywheelTime >= kFlywheelDelayNs) CheckFlywheel();
}

void CScrollLayoutFlingRunner::Step() {
  const int32_t state = m_layout.m_touchState;
  if (state == CScrollLayout::kScrollOverScrolling) {
    if (m_scroller.ComputeOffset()) {
      m_layout.Invalidate(true);
      m_stepPending = true;
    } else {
      StopFling();
    }
    return;
  }
  if (state == CScrollLayout::kScrollDragging && m_scroller.IsFinished()) return;
  if (state != CScrollLayout::kScrollFlinging && state != CScrollLayout::kScrollDragging) {
    StopFling();
    return;
  }
  StepFling();
}

void CScrollLayoutFlingRunner::StepFling() {
  m_layout.RelayoutInPlace();
  if (!m_layout.Content()) {
    StopFling();
    return;
  }
  const bool more = m_scroller.ComputeOffset();
  const int32_t y = m_scroller.GetCurrentY();
  const int64_t limit =
      std::max(int64_t{m_layout.GetHeight()} - m_layout.GetPaddingTop() - m_layout.GetPaddingBottom() - 1, int64_t{0});
  const int32_t delta = static_cast<int32_t>(std::clamp(int64_t{m_lastFlingY} - y, -limit, limit));
  const bool blocked = m_layout.ScrollBy(delta);
  if (blocked && delta != 0) {
    // An edge stops the content; the scroller, if it still runs, bounces
    // there while the content stays.
    if (more) {
      HitEdge();
    } else {
      StopFling();
    }
    return;
  }
  if (!more) {
    StopFling();
    return;
  }
  if (blocked) m_layout.Invalidate(true);
  m_lastFlingY = y;
  m_stepPending = true;
}

void CScrollLayoutFlingRunner::CheckFlywheel() {
  m_flywheelArmed = false;
  m_layout.m_velocityTracker.ComputeCurrentVelocity(kMaxVelocity);
  const float velocity = m_layout.m_velocityTracker.GetYVelocity();
  if (std::fabs(velocity) >= static_cast<float>(kMinFlingVelocity) &&
      m_scroller.IsScrollingInDirection(0.0f, -velocity)) {
    ArmFlywheel();
  } else {
    StopFling();
    m_layout.m_touchState = CScrollLayout::kScrollDragging;
  }
  m_layout.Invalidate(true);
}

void CScrollLayoutFlingRunner::HitEdge() {
  CTreeLock lock(m_layout);
  m_scroller.NotifyEdgeReachedY(0, 0, m_layout.m_overflingDistance);
  m_layout.m_touchState = CScrollLayout::kScrollOverScrolling;
  m_layout.Invalidate(true);
  m_stepPending = true;
}

}  // namespace libvint

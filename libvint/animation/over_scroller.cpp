#include "libvint/animation/over_scroller.h"

#include <algorithm>
#include <cmath>

#include "foundation/numeric_cast.h"
#include "libvint/animation/iinterpolator.h"
#include "libvint/animation/interpolators.h"
#include "platform/clock.h"

namespace libvint {

namespace {

constexpr int32_t kDefaultScrollMs = 250;

int32_t Sign(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

}  // namespace

COverScroller::COverScroller() { Configure(nullptr, true); }

COverScroller::~COverScroller() { m_interpolator = nullptr; }

void COverScroller::SetInterpolator(IInterpolator* interpolator) {
  m_interpolator = interpolator ? interpolator : TndGetInterpolator("viscousFluid");
}

void COverScroller::SetFriction(float friction) {
  m_x.SetFriction(friction);
  m_y.SetFriction(friction);
}

bool COverScroller::IsFinished() const { return m_x.IsFinished() && m_y.IsFinished(); }

void COverScroller::SetFinished(bool finished) {
  m_x.SetFinished(finished);
  m_y.SetFinished(finished);
}

float COverScroller::GetCurrentVelocity() const {
  return std::hypot(m_x.GetCurrentVelocity(), m_y.GetCurrentVelocity());
}

bool COverScroller::ComputeOffset() {
  if (IsFinished()) return false;
  if (m_mode == kTimedScroll) {
    const int64_t elapsedMs = platform::clock::MonotonicNs() / 1000000 - m_x.GetStartTime();
    const int32_t durationMs = m_x.GetDuration();
    if (elapsedMs < durationMs) {
      const float input = static_cast<float>(elapsedMs) / static_cast<float>(durationMs);
      const float fraction = m_interpolator ? m_interpolator->Interpolate(input) : 0.0f;
      m_x.SetPositionByFraction(fraction);
      m_y.SetPositionByFraction(fraction);
    } else {
      Abort();
    }
    return true;
  }
  for (CSplineOverScroller* axis : {&m_x, &m_y}) {
    if (!axis->IsFinished() && !axis->UpdatePosition() && !axis->StartNextPhase()) axis->Finish();
  }
  return true;
}

void COverScroller::StartScroll(int32_t startX, int32_t startY, int32_t dx, int32_t dy, int32_t durationMs) {
  m_mode = kTimedScroll;
  m_x.StartScroll(startX, dx, durationMs);
  m_y.StartScroll(startY, dy, durationMs);
}

void COverScroller::StartScroll(int32_t startX, int32_t startY, int32_t dx, int32_t dy) {
  StartScroll(startX, startY, dx, dy, kDefaultScrollMs);
}

bool COverScroller::SpringBack(int32_t startX, int32_t startY, int32_t minX, int32_t maxX, int32_t minY, int32_t maxY) {
  m_mode = kFling;
  const bool springsX = m_x.SpringBack(startX, minX, maxX);
  const bool springsY = m_y.SpringBack(startY, minY, maxY);
  return springsX || springsY;
}

void COverScroller::Fling(int32_t startX, int32_t startY, int32_t velocityX, int32_t velocityY, int32_t minX,
                          int32_t maxX, int32_t minY, int32_t maxY, int32_t overX, int32_t overY) {
  if (m_accumulateVelocity && !IsFinished()) {
    const float oldX = m_x.GetCurrentVelocity();
    const float oldY = m_y.GetCurrentVelocity();
    if (Sign(velocityX) == Sign(oldX) && Sign(velocityY) == Sign(oldY)) {
      velocityX = TndClampToInteger<int32_t>(static_cast<float>(velocityX) + oldX);
      velocityY = TndClampToInteger<int32_t>(static_cast<float>(velocityY) + oldY);
    }
  }
  m_mode = kFling;
  m_x.Fling(startX, velocityX, minX, maxX, overX);
  m_y.Fling(startY, velocityY, minY, maxY, overY);
}

void COverScroller::Fling(int32_t startX, int32_t startY, int32_t velocityX, int32_t velocityY, int32_t minX,
                          int32_t maxX, int32_t minY, int32_t maxY) {
  Fling(startX, startY, velocityX, velocityY, minX, maxX, minY, maxY, 0, 0);
}

void COverScroller::NotifyEdgeReachedX(int32_t startX, int32_t finalX, int32_t overX) {
  m_x.NotifyEdgeReached(startX, finalX, overX);
}

void COverScroller::NotifyEdgeReachedY(int32_t startY, int32_t finalY, int32_t overY) {
  m_y.NotifyEdgeReached(startY, finalY, overY);
}

bool COverScroller::IsOverScrolled() const {
  return (!m_x.IsFinished() && m_x.GetState() != CSplineOverScroller::kSpline) ||
         (!m_y.IsFinished() && m_y.GetState() != CSplineOverScroller::kSpline);
}

void COverScroller::Abort() {
  m_x.Finish();
  m_y.Finish();
}

int32_t COverScroller::GetEarliestStartTime() const {
  return static_cast<int32_t>(std::min(m_x.GetStartTime(), m_y.GetStartTime()));
}

bool COverScroller::IsScrollingInDirection(float velocityX, float velocityY) const {
  const int64_t dx = static_cast<int64_t>(m_x.GetFinal()) - m_x.GetStart();
  const int64_t dy = static_cast<int64_t>(m_y.GetFinal()) - m_y.GetStart();
  return !IsFinished() && Sign(velocityX) == Sign(static_cast<double>(dx)) &&
         Sign(velocityY) == Sign(static_cast<double>(dy));
}

void COverScroller::Configure(IInterpolator* interpolator, bool accumulateVelocity) {
  SetInterpolator(interpolator);
  m_accumulateVelocity = accumulateVelocity;
}

}  // namespace libvint

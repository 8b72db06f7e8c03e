#include "libvint/animation/spline_over_scroller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "foundation/numeric_cast.h"
#include "libvint/core/device.h"
#include "platform/clock.h"

namespace libvint {

namespace {

constexpr int kSamples = 100;
constexpr float kInflexion = 0.35f;
constexpr float kStartTension = 0.5f;
constexpr float kP1 = 0.175f;       // kStartTension * kInflexion
constexpr float kP2 = 0.35000002f;  // 1 - kStartTension * (1 - kInflexion)
constexpr float kGravityInchesPerS2 = 386.0878f;
constexpr float kSpringDeceleration = 2000.0f;

float g_splinePosition[kSamples + 1];
float g_splineTime[kSamples + 1];
float g_physicalCoefficient = 0.0f;
const float kDecelerationExponent = static_cast<float>(std::log(0.78) / std::log(0.9));

int32_t Sign(int64_t value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

int32_t ToInt(double value) { return TndClampToInteger<int32_t>(value); }

// A sum of positions that cannot wrap.
int32_t Offset(int32_t position, int64_t distance) {
  return ToInt(static_cast<double>(position) + static_cast<double>(distance));
}

// The point x of the curve 3x(1-x)(a(1-x) + bx) + x³ whose value is alpha,
// found by bisection from `low` upwards; `low` keeps the lower end for the
// next, larger alpha.
float Bisect(float alpha, float& low, float a, float b) {
  float high = 1.0f;
  for (;;) {
    const float x = low + (high - low) * 0.5f;
    const float coefficient = 3.0f * x * (1.0f - x);
    const float value = coefficient * ((1.0f - x) * a + x * b) + x * x * x;
    if (std::fabs(value - alpha) < 1e-5) return x;
    if (value > alpha) {
      high = x;
    } else {
      low = x;
    }
  }
}

float Curve(float x, float a, float b) {
  const float coefficient = 3.0f * x * (1.0f - x);
  return coefficient * ((1.0f - x) * a + x * b) + x * x * x;
}

}  // namespace

CSplineOverScroller::CSplineOverScroller() {
  static std::once_flag built;
  std::call_once(built, BuildSplineTables);
}

void CSplineOverScroller::BuildSplineTables() {
  const float dpi = static_cast<float>(CDevice::GetInstance()->GetDpi());
  g_physicalCoefficient = dpi * kGravityInchesPerS2 * 0.84f;
  float xLow = 0.0f;
  float yLow = 0.0f;
  for (int i = 0; i < kSamples; ++i) {
    const float alpha = static_cast<float>(i) / kSamples;
    const float x = Bisect(alpha, xLow, kP1, kP2);
    g_splinePosition[i] = Curve(x, kStartTension, 1.0f);
    const float y = Bisect(alpha, yLow, kStartTension, 1.0f);
    g_splineTime[i] = Curve(y, kP1, kP2);
  }
  g_splinePosition[kSamples] = 1.0f;
  g_splineTime[kSamples] = 1.0f;
}

int64_t CSplineOverScroller::NowMs() { return platform::clock::MonotonicNs() / 1000000; }

void CSplineOverScroller::SetPositionByFraction(float fraction) {
  const float span = static_cast<float>(static_cast<int64_t>(m_final) - m_start);
  m_current = Offset(m_start, ToInt(static_cast<double>(span * fraction) + 0.5));
}

void CSplineOverScroller::StartScroll(int32_t start, int32_t distance, int32_t durationMs) {
  m_finished = false;
  m_final = Offset(start, distance);
  m_start = m_current = start;
  m_startTime = NowMs();
  m_duration = durationMs;
  m_deceleration = 0.0f;
  m_velocity = 0;
}

void CSplineOverScroller::Finish() {
  m_current = m_final;
  m_finished = true;
}

void CSplineOverScroller::SetFinalPosition(int32_t position) {
  m_final = position;
  m_finished = false;
}

void CSplineOverScroller::ExtendDuration(int32_t extensionMs) {
  m_finished = false;
  m_duration = ToInt(static_cast<double>(NowMs() - m_startTime) + extensionMs);
}

bool CSplineOverScroller::SpringBack(int32_t start, int32_t min, int32_t max) {
  m_finished = true;
  m_start = m_current = m_final = start;
  m_velocity = 0;
  m_startTime = NowMs();
  m_duration = 0;
  if (start < min) {
    StartSpringBack(start, min);
  } else if (start > max) {
    StartSpringBack(start, max);
  }
  return !m_finished;
}

void CSplineOverScroller::Fling(int32_t start, int32_t velocity, int32_t min, int32_t max, int32_t over) {
  m_over = over;
  m_finished = false;
  m_velocity = velocity;
  m_duration = m_splineDuration = 0;
  m_currentVelocity = static_cast<float>(velocity);
  m_start = m_current = start;
  m_startTime = NowMs();
  if (start > max || start < min) {
    StartFromOutside(start, min, max, velocity);
    return;
  }
  m_state = kSpline;
  double distance = 0.0;
  if (velocity != 0) {
    m_duration = m_splineDuration = SplineFlingDuration(velocity);
    distance = SplineFlingDistance(velocity);
  }
  m_splineDistance = ToInt(Sign(velocity) * distance);
  m_final = Offset(start, m_splineDistance);
  // A cut duration (below the spline duration) marks a fling that meets an edge.
  if (m_final < min) {
    ShortenDuration(m_start, m_final, min);
    m_final = min;
  }
  if (m_final > max) {
    ShortenDuration(m_start, m_final, max);
    m_final = max;
  }
}

void CSplineOverScroller::NotifyEdgeReached(int32_t start, int32_t end, int32_t over) {
  if (m_state != kSpline) return;
  m_over = over;
  m_startTime = NowMs();
  StartFromOutside(start, end, end, ToInt(m_currentVelocity));
}

bool CSplineOverScroller::StartNextPhase() {
  switch (m_state) {
    case kSpline:
      if (m_duration >= m_splineDuration) return false;
      m_start = m_current = m_final;
      m_velocity = ToInt(m_currentVelocity);
      m_deceleration = m_velocity > 0 ? -kSpringDeceleration : kSpringDeceleration;
      m_startTime += m_duration;
      StartEdgeBounce();
      break;
    case kBallistic:
      m_startTime += m_duration;
      StartSpringBack(m_final, m_start);
      break;
    default:
      return false;
  }
  UpdatePosition();
  return true;
}

bool CSplineOverScroller::UpdatePosition() {
  const int64_t elapsedMs = NowMs() - m_startTime;
  if (elapsedMs == 0) return m_duration > 0;
  if (elapsedMs > m_duration) return false;
  double distance = 0.0;
  switch (m_state) {
    case kSpline: {
      const float t = static_cast<float>(elapsedMs) / static_cast<float>(m_splineDuration);
      const int32_t index = ToInt(t * kSamples);
      float distanceCoefficient = 1.0f;
      float velocityCoefficient = 0.0f;
      if (index >= 0 && index < kSamples) {
        const float tInf = static_cast<float>(index) / kSamples;
        const float tSup = static_cast<float>(index + 1) / kSamples;
        const float dInf = g_splinePosition[index];
        velocityCoefficient = (g_splinePosition[index + 1] - dInf) / (tSup - tInf);
        distanceCoefficient = dInf + (t - tInf) * velocityCoefficient;
      }
      distance = static_cast<float>(m_splineDistance) * distanceCoefficient;
      m_currentVelocity =
          static_cast<float>(m_splineDistance) * velocityCoefficient / static_cast<float>(m_splineDuration) * 1000.0f;
      break;
    }
    case kCubic: {
      const float t = static_cast<float>(elapsedMs) / static_cast<float>(m_duration);
      const float t2 = t * t;
      const float signedOver = static_cast<float>(Sign(m_velocity)) * static_cast<float>(m_over);
      distance = signedOver * (3.0f * t2 - 2.0f * t * t2);
      m_currentVelocity = (t2 - t) * (signedOver * 6.0f);
      break;
    }
    case kBallistic: {
      const float t = static_cast<float>(elapsedMs) / 1000.0f;
      const float v = static_cast<float>(m_velocity);
      m_currentVelocity = v + m_deceleration * t;
      distance = m_deceleration * t * t * 0.5f + v * t;
      break;
    }
    default:
      break;
  }
  m_current = Offset(m_start, ToInt(distance + 0.5));
  return true;
}

void CSplineOverScroller::StartSpringBack(int32_t start, int32_t end) {
  m_finished = false;
  m_state = kCubic;
  m_start = m_current = start;
  m_final = end;
  const int32_t delta = ToInt(static_cast<double>(start) - end);
  m_deceleration = delta > 0 ? -kSpringDeceleration : kSpringDeceleration;
  m_velocity = ToInt(-static_cast<double>(delta));
  m_over = ToInt(std::fabs(static_cast<double>(delta)));
  m_duration = ToInt(std::sqrt(-2.0f * static_cast<float>(delta) / m_deceleration) * 1000.0f);
}

void CSplineOverScroller::ShortenDuration(int32_t start, int32_t oldFinal, int32_t newFinal) {
  const float x = std::fabs(static_cast<float>(static_cast<int64_t>(newFinal) - start) /
                            static_cast<float>(static_cast<int64_t>(oldFinal) - start));
  const int32_t index = ToInt(x * kSamples);
  if (!(x >= 0.0f) || index >= kSamples) return;
  const float xInf = static_cast<float>(index) / kSamples;
  const float xSup = static_cast<float>(index + 1) / kSamples;
  const float tInf = g_splineTime[index];
  const float timeCoefficient = tInf + (x - xInf) / (xSup - xInf) * (g_splineTime[index + 1] - tInf);
  m_duration = ToInt(static_cast<float>(m_duration) * timeCoefficient);
}

void CSplineOverScroller::StartFromOutside(int32_t start, int32_t min, int32_t max, int32_t velocity) {
  if (start > min && start < max) {
    m_finished = true;
    return;
  }
  const bool positive = start > max;
  const int32_t edge = positive ? max : min;
  const int64_t overDistance = static_cast<int64_t>(start) - edge;
  // The sign of the product, which the 32-bit form could overflow.
  if (Sign(overDistance) * Sign(velocity) >= 0) {
    // Outward or standing still: fit the motion onto a bounce that began at the edge.
    const int64_t direction = velocity != 0 ? velocity : overDistance;
    m_deceleration = direction > 0 ? -kSpringDeceleration : kSpringDeceleration;
    const float v = static_cast<float>(velocity);
    const float timeToApex = -v / m_deceleration;
    const float distanceToApex = v * v * 0.5f / std::fabs(m_deceleration);
    const float distanceToEdge = static_cast<float>(std::llabs(overDistance));
    const float totalDuration =
        static_cast<float>(std::sqrt(2.0 * (distanceToEdge + distanceToApex) / std::fabs(m_deceleration)));
    m_startTime -= TndClampToInteger<int64_t>(1000.0f * (totalDuration - timeToApex));
    m_start = m_current = edge;
    m_velocity = ToInt(-m_deceleration * totalDuration);
    StartEdgeBounce();
    return;
  }
  if (SplineFlingDistance(velocity) > static_cast<double>(std::llabs(overDistance))) {
    Fling(start, velocity, positive ? min : start, positive ? start : max, m_over);
    return;
  }
  StartSpringBack(start, edge);
}

void CSplineOverScroller::StartEdgeBounce() {
  const float v = static_cast<float>(m_velocity);
  float distance = v * v / (2.0f * std::fabs(m_deceleration));
  bool noRoom = false;
  if (distance > static_cast<float>(m_over)) {
    noRoom = m_over <= 0;
    if (!noRoom) {
      // Decelerate harder, so that the bounce stops exactly at the over distance.
      m_deceleration = static_cast<float>(-Sign(m_velocity)) * v * v / (2.0f * static_cast<float>(m_over));
    }
    distance = static_cast<float>(std::max(m_over, 0));
  }
  m_state = kBallistic;
  m_over = ToInt(distance);
  m_final = Offset(m_start, ToInt(m_velocity > 0 ? distance : -distance));
  // Without room past the edge the bounce has no length; the deceleration
  // that would stop it there is infinite, so it is not computed.
  m_duration = noRoom ? 0 : ToInt(v * -1000.0f / m_deceleration);
}

int32_t CSplineOverScroller::SplineFlingDuration(int32_t velocity) const {
  const double l = SplineDeceleration(velocity);
  const double d = kDecelerationExponent;
  return ToInt(1000.0 * std::exp(l / (d - 1.0)));
}

double CSplineOverScroller::SplineFlingDistance(int32_t velocity) const {
  const double l = SplineDeceleration(velocity);
  const double d = kDecelerationExponent;
  return std::exp(d / (d - 1.0) * l) * static_cast<double>(g_physicalCoefficient * m_friction);
}

double CSplineOverScroller::SplineDeceleration(int32_t velocity) const {
  const float k = g_physicalCoefficient * m_friction;
  return std::log(std::fabs(static_cast<float>(velocity)) * kInflexion / k);
}

}  // namespace libvint

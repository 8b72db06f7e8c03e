#include "libvint/widgets/least_squares_velocity_tracker_strategy.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace libvint {

namespace {

constexpr int64_t kHorizonNs = 100'000'000;

float Dot(const float* a, const float* b, uint32_t m) {
  float sum = 0.0f;
  for (uint32_t h = 0; h < m; ++h) sum += a[h] * b[h];
  return sum;
}

// The place of the pointer's position among those of the set.
uint32_t PositionIndex(const CVelocityTrackerStrategy::TPointers& pointers, uint32_t id) {
  const CVelocityTrackerStrategy::TPointers below(pointers.to_ulong() & ((1ul << id) - 1ul));
  return static_cast<uint32_t>(below.count());
}

float Evaluate(const float* coefficients, uint32_t n, float t) {
  float value = coefficients[0];
  float term = 1.0f;
  for (uint32_t i = 1; i < n; ++i) {
    term *= t;
    value += coefficients[i] * term;
  }
  return value;
}

}  // namespace

bool TndSolveLeastSquares(const float* t, const float* v, const float* w, uint32_t m, uint32_t n, float* coefficients,
                          float& determination) {
  // A and Q column by column, R row by row.
  std::vector<float> a(static_cast<size_t>(m) * n);
  std::vector<float> q(static_cast<size_t>(m) * n);
  std::vector<float> r(static_cast<size_t>(n) * n);
  for (uint32_t h = 0; h < m; ++h) {
    a[h] = w[h];
    for (uint32_t i = 1; i < n; ++i) a[i * m + h] = a[(i - 1) * m + h] * t[h];
  }
  for (uint32_t j = 0; j < n; ++j) {
    float* qj = &q[j * m];
    for (uint32_t h = 0; h < m; ++h) qj[h] = a[j * m + h];
    for (uint32_t i = 0; i < j; ++i) {
      const float* qi = &q[i * m];
      const float dot = Dot(qj, qi, m);
      for (uint32_t h = 0; h < m; ++h) qj[h] -= dot * qi[h];
    }
    const float norm = std::sqrt(Dot(qj, qj, m));
    if (norm < 0.000001f) return false;
    const float inverse = 1.0f / norm;
    for (uint32_t h = 0; h < m; ++h) qj[h] *= inverse;
    for (uint32_t i = 0; i < n; ++i) r[j * n + i] = i < j ? 0.0f : Dot(qj, &a[i * m], m);
  }
  std::vector<float> wy(m);
  for (uint32_t h = 0; h < m; ++h) wy[h] = v[h] * w[h];
  for (uint32_t i = n; i-- > 0;) {
    coefficients[i] = Dot(&q[i * m], wy.data(), m);
    for (uint32_t j = n - 1; j > i; --j) coefficients[i] -= r[i * n + j] * coefficients[j];
    coefficients[i] /= r[i * n + i];
  }
  float mean = 0.0f;
  for (uint32_t h = 0; h < m; ++h) mean += v[h];
  mean /= static_cast<float>(m);
  float errorSum = 0.0f;
  float totalSum = 0.0f;
  for (uint32_t h = 0; h < m; ++h) {
    const float error = v[h] - Evaluate(coefficients, n, t[h]);
    const float spread = v[h] - mean;
    const float weight2 = w[h] * w[h];
    errorSum += weight2 * error * error;
    totalSum += weight2 * spread * spread;
  }
  determination = totalSum > 0.000001f ? 1.0f - errorSum / totalSum : 1.0f;
  return true;
}

CLeastSquaresVelocityTrackerStrategy::CLeastSquaresVelocityTrackerStrategy(uint32_t degree, uint32_t weighting)
    : m_degree(degree), m_weighting(weighting) {
  Clear();
}

void CLeastSquaresVelocityTrackerStrategy::Clear() {
  m_index = 0;
  m_movements[0].pointers.reset();
}

void CLeastSquaresVelocityTrackerStrategy::ClearPointers(TPointers pointers) {
  m_movements[m_index].pointers &= ~pointers;
}

void CLeastSquaresVelocityTrackerStrategy::AddMovement(int64_t timeNs, TPointers pointers, const SPosition* positions) {
  m_index = (m_index + 1) % kHistorySize;
  Movement& movement = m_movements[m_index];
  movement.timeNs = timeNs;
  movement.pointers = pointers;
  const size_t count = std::min<size_t>(pointers.count(), std::size(movement.positions));
  for (size_t i = 0; i < count; ++i) movement.positions[i] = positions[i];
}

bool CLeastSquaresVelocityTrackerStrategy::GetEstimator(uint32_t id, SVelocityEstimator& estimator) const {
  CheckPointerId(id);
  estimator.Clear();
  float x[kHistorySize];
  float y[kHistorySize];
  float w[kHistorySize];
  float t[kHistorySize];
  uint32_t m = 0;
  const Movement& newest = m_movements[m_index];
  uint32_t slot = m_index;
  while (m < kHistorySize) {
    const Movement& movement = m_movements[slot];
    if (!movement.pointers.test(id)) break;
    const int64_t ageNs = newest.timeNs - movement.timeNs;
    if (ageNs > kHorizonNs) break;
    const uint32_t place = PositionIndex(movement.pointers, id);
    if (place >= std::size(movement.positions)) break;
    x[m] = movement.positions[place].x;
    y[m] = movement.positions[place].y;
    w[m] = ChooseWeight(slot);
    t[m] = -static_cast<float>(ageNs) * 1e-9f;
    ++m;
    slot = slot == 0 ? kHistorySize - 1 : slot - 1;
  }
  if (m == 0) return false;
  const uint32_t degree = std::min(m_degree, m - 1);
  if (degree >= 1) {
    float xDetermination = 0.0f;
    float yDetermination = 0.0f;
    const uint32_t n = degree + 1;
    if (TndSolveLeastSquares(t, x, w, m, n, estimator.xCoefficients, xDetermination) &&
        TndSolveLeastSquares(t, y, w, m, n, estimator.yCoefficients, yDetermination)) {
      estimator.timeNs = newest.timeNs;
      estimator.degree = degree;
      estimator.confidence = xDetermination * yDetermination;
      return true;
    }
  }
  // One sample, or a fit that failed: the newest position alone.
  estimator.Clear();
  estimator.xCoefficients[0] = x[0];
  estimator.yCoefficients[0] = y[0];
  estimator.timeNs = newest.timeNs;
  estimator.degree = 0;
  estimator.confidence = 1.0f;
  return true;
}

float CLeastSquaresVelocityTrackerStrategy::ChooseWeight(uint32_t slot) const {
  const int64_t newestNs = m_movements[m_index].timeNs;
  const int64_t slotNs = m_movements[slot].timeNs;
  switch (m_weighting) {
    case kWeightingDelta: {
      if (slot == m_index) return 1.0f;
      const uint32_t next = (slot + 1) % kHistorySize;
      const float gapMs = static_cast<float>(m_movements[next].timeNs - slotNs) * 0.000001f;
      if (gapMs < 0.0f) return 0.5f;
      if (gapMs < 10.0f) return 0.5f + gapMs * 0.05f;
      return 1.0f;
    }
    case kWeightingCentral: {
      const float ageMs = static_cast<float>(newestNs - slotNs) * 0.000001f;
      if (ageMs < 0.0f) return 0.5f;
      if (ageMs < 10.0f) return 0.5f + ageMs * 0.05f;
      if (ageMs < 50.0f) return 1.0f;
      if (ageMs < 60.0f) return 0.5f + (60.0f - ageMs) * 0.05f;
      return 0.5f;
    }
    case kWeightingRecent: {
      const float ageMs = static_cast<float>(newestNs - slotNs) * 0.000001f;
      if (ageMs < 50.0f) return 1.0f;
      if (ageMs < 100.0f) return 0.5f + (100.0f - ageMs) * 0.01f;
      return 0.5f;
    }
    default:
      return 1.0f;
  }
}

}  // namespace libvint

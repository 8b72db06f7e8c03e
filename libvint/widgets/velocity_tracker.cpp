#include "libvint/widgets/velocity_tracker.h"

#include <cmath>
#include <new>

#include "libvint/widgets/integrating_velocity_tracker_strategy.h"
#include "libvint/widgets/least_squares_velocity_tracker_strategy.h"
#include "platform/clock.h"

namespace libvint {

namespace {

constexpr const char* kDefaultStrategy = "lsq2";
constexpr int64_t kAssumePointerStoppedNs = 80'000'000;

using CLeastSquares = CLeastSquaresVelocityTrackerStrategy;

// A clamped component; NaN (from a degenerate fit) counts as no motion.
float ClampVelocity(float velocity, float maxVelocity) {
  if (std::isnan(velocity)) return 0.0f;
  if (velocity > maxVelocity) return maxVelocity;
  if (velocity < -maxVelocity) return -maxVelocity;
  return velocity;
}

}  // namespace

CVelocityTracker::CVelocityTracker() : m_strategy(CreateStrategy(kDefaultStrategy)) {
  // Once more with the default name; without even that the tracker knows no
  // pointer and every velocity is 0.
  if (!m_strategy) m_strategy = CreateStrategy(kDefaultStrategy);
}

std::unique_ptr<CVelocityTrackerStrategy> CVelocityTracker::CreateStrategy(const TTndString<char>& name) {
  // An allocation that fails gives no strategy rather than an exception.
  const auto leastSquares = [](uint32_t degree, uint32_t weighting) {
    return std::unique_ptr<CVelocityTrackerStrategy>(new (std::nothrow) CLeastSquares(degree, weighting));
  };
  const auto integrating = [](uint32_t degree) {
    return std::unique_ptr<CVelocityTrackerStrategy>(new (std::nothrow) CIntegratingVelocityTrackerStrategy(degree));
  };
  if (name == "lsq1") return leastSquares(1, CLeastSquares::kWeightingNone);
  if (name == "lsq2") return leastSquares(2, CLeastSquares::kWeightingNone);
  if (name == "lsq3") return leastSquares(3, CLeastSquares::kWeightingNone);
  if (name == "wlsq2-delta") return leastSquares(2, CLeastSquares::kWeightingDelta);
  if (name == "wlsq2-central") return leastSquares(2, CLeastSquares::kWeightingCentral);
  if (name == "wlsq2-recent") return leastSquares(2, CLeastSquares::kWeightingRecent);
  if (name == "int1") return integrating(1);
  if (name == "int2") return integrating(2);
  return nullptr;
}

void CVelocityTracker::Clear() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_currentPointers.reset();
  m_activePointer = -1;
  if (m_strategy) m_strategy->Clear();
}

void CVelocityTracker::AddMovement(int32_t x, int32_t y) {
  const CVelocityTrackerStrategy::SPosition position{static_cast<float>(x), static_cast<float>(y)};
  TPointers pointers;
  pointers.set(0);
  const int64_t timeNs = platform::clock::MonotonicNs();
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // A pointer that stood still this long starts a fresh estimate.
  if ((m_currentPointers & pointers).any() && timeNs >= m_lastMovementTimeNs + kAssumePointerStoppedNs) {
    if (m_strategy) m_strategy->Clear();
  }
  m_lastMovementTimeNs = timeNs;
  m_currentPointers = pointers;
  if (m_activePointer < 0 || !pointers.test(static_cast<size_t>(m_activePointer))) m_activePointer = 0;
  if (m_strategy) m_strategy->AddMovement(timeNs, pointers, &position);
}

void CVelocityTracker::ComputeCurrentVelocity(float maxVelocity) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (!m_currentPointers.test(0)) return;
  SVelocityEstimator estimator;
  float vx = 0.0f;
  float vy = 0.0f;
  if (m_strategy && m_strategy->GetEstimator(0, estimator) && estimator.degree >= 1) {
    vx = estimator.xCoefficients[1];
    vy = estimator.yCoefficients[1];
  }
  constexpr float kUnits = 1000.0f;
  m_xVelocity = ClampVelocity(vx * kUnits / 1000.0f, maxVelocity);
  m_yVelocity = ClampVelocity(vy * kUnits / 1000.0f, maxVelocity);
}

float CVelocityTracker::GetXVelocity() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_currentPointers.test(0) ? m_xVelocity : 0.0f;
}

float CVelocityTracker::GetYVelocity() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_currentPointers.test(0) ? m_yVelocity : 0.0f;
}

}  // namespace libvint

#include "libvint/widgets/integrating_velocity_tracker_strategy.h"

namespace libvint {

namespace {

constexpr int64_t kMinIntervalNs = 2'000'000;
constexpr float kFilterTimeConstantS = 0.010f;

}  // namespace

CIntegratingVelocityTrackerStrategy::CIntegratingVelocityTrackerStrategy(uint32_t degree) : m_degree(degree) {}

void CIntegratingVelocityTrackerStrategy::Clear() { m_pointers.reset(); }

void CIntegratingVelocityTrackerStrategy::ClearPointers(TPointers pointers) { m_pointers &= ~pointers; }

void CIntegratingVelocityTrackerStrategy::AddMovement(int64_t timeNs, TPointers pointers, const SPosition* positions) {
  size_t next = 0;
  for (size_t id = 0; id < pointers.size(); ++id) {
    if (!pointers.test(id)) continue;
    const SPosition& position = positions[next++];
    if (m_pointers.test(id)) {
      UpdateState(m_states[id], timeNs, position);
    } else {
      InitState(m_states[id], timeNs, position);
    }
  }
  m_pointers = pointers;
}

bool CIntegratingVelocityTrackerStrategy::GetEstimator(uint32_t id, SVelocityEstimator& estimator) const {
  CheckPointerId(id);
  estimator.Clear();
  if (!m_pointers.test(id)) return false;
  const SState& state = m_states[id];
  estimator.timeNs = state.updateTimeNs;
  estimator.confidence = 1.0f;
  estimator.degree = state.degree;
  estimator.xCoefficients[0] = state.xPosition;
  estimator.xCoefficients[1] = state.xVelocity;
  estimator.xCoefficients[2] = state.xAcceleration / 2.0f;
  estimator.yCoefficients[0] = state.yPosition;
  estimator.yCoefficients[1] = state.yVelocity;
  estimator.yCoefficients[2] = state.yAcceleration / 2.0f;
  return true;
}

void CIntegratingVelocityTrackerStrategy::InitState(SState& state, int64_t timeNs, const SPosition& position) {
  state = SState{};
  state.updateTimeNs = timeNs;
  state.xPosition = position.x;
  state.yPosition = position.y;
}

void CIntegratingVelocityTrackerStrategy::UpdateState(SState& state, int64_t timeNs, const SPosition& position) const {
  if (timeNs <= state.updateTimeNs + kMinIntervalNs) return;
  const float dt = static_cast<float>(timeNs - state.updateTimeNs) * 1e-9f;
  state.updateTimeNs = timeNs;
  const float xRaw = (position.x - state.xPosition) / dt;
  const float yRaw = (position.y - state.yPosition) / dt;
  if (state.degree == 0) {
    state.xVelocity = xRaw;
    state.yVelocity = yRaw;
    state.degree = 1;
  } else {
    const float alpha = dt / (kFilterTimeConstantS + dt);
    const uint32_t reached = state.degree;
    UpdateAxis(xRaw, dt, alpha, reached, state.xVelocity, state.xAcceleration);
    UpdateAxis(yRaw, dt, alpha, reached, state.yVelocity, state.yAcceleration);
    if (m_degree != 1) state.degree = 2;
  }
  state.xPosition = position.x;
  state.yPosition = position.y;
}

void CIntegratingVelocityTrackerStrategy::UpdateAxis(float rawVelocity, float dt, float alpha, uint32_t reached,
                                                     float& velocity, float& acceleration) const {
  if (m_degree == 1) {
    velocity += alpha * (rawVelocity - velocity);
    return;
  }
  const float rawAcceleration = (rawVelocity - velocity) / dt;
  if (reached == 1) {
    acceleration = rawAcceleration;
  } else {
    acceleration += alpha * (rawAcceleration - acceleration);
  }
  velocity += acceleration * dt * alpha;
}

}  // namespace libvint

#pragma once

#include <array>
#include <cstdint>

#include "libvint/widgets/velocity_tracker_strategy.h"

namespace libvint {

// Integrates successive position differences through a first-order filter
// with a 10 ms time constant, for the velocity (degree 1) or also the
// acceleration (degree 2). Samples 2 ms or less after the last accepted one
// are ignored.
class CIntegratingVelocityTrackerStrategy : public CVelocityTrackerStrategy {
 public:
  explicit CIntegratingVelocityTrackerStrategy(uint32_t degree);

  void Clear() override;
  void ClearPointers(TPointers pointers) override;
  void AddMovement(int64_t timeNs, TPointers pointers, const SPosition* positions) override;
  bool GetEstimator(uint32_t id, SVelocityEstimator& estimator) const override;

 private:
  struct SState {
    int64_t updateTimeNs = 0;
    uint32_t degree = 0;
    float xPosition = 0.0f;
    float xVelocity = 0.0f;
    float xAcceleration = 0.0f;
    float yPosition = 0.0f;
    float yVelocity = 0.0f;
    float yAcceleration = 0.0f;
  };

  static void InitState(SState& state, int64_t timeNs, const SPosition& position);
  void UpdateState(SState& state, int64_t timeNs, const SPosition& position) const;
  void UpdateAxis(float rawVelocity, float dt, float alpha, uint32_t reached, float& velocity,
                  float& acceleration) const;

  uint32_t m_degree;
  TPointers m_pointers;
  std::array<SState, 32> m_states;
};

}  // namespace libvint

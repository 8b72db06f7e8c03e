#pragma once

#include <array>
#include <cstdint>

#include "libvint/widgets/velocity_tracker_strategy.h"

namespace libvint {

// Fits a polynomial of degree 1 to 3 by weighted least squares to the last
// 20 movements of at most 100 ms before the newest one; the velocity is the
// fit's slope at the newest sample.
class CLeastSquaresVelocityTrackerStrategy : public CVelocityTrackerStrategy {
 public:
  enum EWeighting : uint32_t { kWeightingNone = 0, kWeightingDelta = 1, kWeightingCentral = 2, kWeightingRecent = 3 };

  struct Movement {
    int64_t timeNs = 0;
    TPointers pointers;
    SPosition positions[16];
  };

  static constexpr int kHistorySize = 20;

  CLeastSquaresVelocityTrackerStrategy(uint32_t degree, uint32_t weighting);

  void Clear() override;
  void ClearPointers(TPointers pointers) override;
  void AddMovement(int64_t timeNs, TPointers pointers, const SPosition* positions) override;
  bool GetEstimator(uint32_t id, SVelocityEstimator& estimator) const override;

 private:
  float ChooseWeight(uint32_t slot) const;

  uint32_t m_degree;
  uint32_t m_weighting;
  // The ring slot of the newest movement.
  uint32_t m_index = 0;
  std::array<Movement, kHistorySize> m_movements;
};

// Fits n coefficients to m samples (v at times t, weights w) so that the sum
// of w²·(v - polynomial(t))² is least, and gives the coefficient of
// determination; false when the columns are dependent. Single precision.
bool TndSolveLeastSquares(const float* t, const float* v, const float* w, uint32_t m, uint32_t n, float* coefficients,
                          float& determination);

}  // namespace libvint

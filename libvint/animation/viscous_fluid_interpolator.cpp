#include "libvint/animation/viscous_fluid_interpolator.h"

#include <cmath>

namespace libvint {

namespace {

constexpr float kScale = 8.0f;
constexpr float kStartWeight = 0.36787945f;  // 1 / e
constexpr float kRestWeight = 0.63212055f;   // 1 - 1 / e

float UnscaledEnd() { return (1.0f - std::exp(-7.0f)) * kRestWeight + kStartWeight; }

// Both computed once, in single precision, so that the curve ends at 1.
const float kNormalisation = 1.0f / UnscaledEnd();
const float kOffset = 1.0f - UnscaledEnd() * kNormalisation;

}  // namespace

float TndViscousFluid(float x) {
  x *= kScale;
  if (x < 1.0f) return x - (1.0f - std::exp(-x));
  return (1.0f - std::exp(1.0f - x)) * kRestWeight + kStartWeight;
}

float CViscousFluidInterpolator::Interpolate(float input) {
  const float interpolated = kNormalisation * TndViscousFluid(input);
  return interpolated > 0.0f ? interpolated + kOffset : interpolated;
}

}  // namespace libvint

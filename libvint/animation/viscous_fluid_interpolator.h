#pragma once

#include "libvint/animation/iinterpolator.h"

namespace libvint {

// The viscous-fluid curve, scaled so that 1 maps to 1: a quick start that
// eases into a long soft stop. The default shape of the over-scroller's timed
// scrolls; shared through TndGetInterpolator("viscousFluid").
class CViscousFluidInterpolator : public IInterpolator {
 public:
  float Interpolate(float input) override;
};

// The unscaled curve: a film drawn through a fluid, with x scaled by 8.
float TndViscousFluid(float x);

}  // namespace libvint

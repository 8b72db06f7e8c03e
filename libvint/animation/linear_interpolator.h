#pragma once

#include "libvint/animation/iinterpolator.h"

namespace libvint {

// Covers the distance evenly: the output is the input. Shared through
// TndGetInterpolator("linear").
class CLinearInterpolator : public IInterpolator {
 public:
  float Interpolate(float input) override { return input; }
};

}  // namespace libvint

#pragma once

namespace libvint {

// Shapes a timed movement: maps the elapsed fraction (0 to 1) to the fraction
// of the distance covered. Implementations hold no state, so one shared
// instance of each serves every thread (TndGetInterpolator).
class IInterpolator {
 public:
  virtual ~IInterpolator() = default;

  virtual float Interpolate(float input) = 0;
};

}  // namespace libvint

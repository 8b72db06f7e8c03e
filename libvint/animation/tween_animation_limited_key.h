#pragma once

#include <cstdint>

#include "foundation/variant.h"
#include "libvint/animation/tween.h"

namespace libvint {

// One key of one property-id track of a limited key-frame animation.
class CTweenAnimationLimitedKey {
 public:
  virtual ~CTweenAnimationLimitedKey() = default;

  int32_t time = 0;
  // As written: a number, a bool or a string reference.
  CTndVariant value;
  CTween::TEasing transition;
  // False: the value holds until the next key.
  bool continuous = true;
};

}  // namespace libvint

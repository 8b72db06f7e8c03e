#pragma once

#include <cstdint>

#include "foundation/variant.h"
#include "libvint/animation/tween.h"

namespace libvint {

// One key of one property track of a key-frame animation: the value the
// property takes at a time, and how it moves on towards its neighbour key.
class CTweenAnimationKey {
 public:
  // An ordinary property key, a message key, an animation-start key.
  static constexpr int32_t kKindProperty = 0;
  static constexpr int32_t kKindMessage = 1;
  static constexpr int32_t kKindStartAnimation = 2;

  virtual ~CTweenAnimationKey() = default;

  int32_t time = 0;
  // As written: a number, a bool, a string reference or a map.
  CTndVariant value;
  CTween::TEasing transition;
  // False: the value holds until the next key.
  bool continuous = true;
  int32_t specialKind = kKindProperty;
  bool special = false;
};

}  // namespace libvint

#pragma once

#include <cstdint>

#include "libvint/core/point.h"

namespace libvint {

// A rectangle by its edges (left, top, right, bottom) in whole units of a
// display space. Both edges belong to it: Contains is true on the right and
// bottom edge as well, as hit tests want.
struct SRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool Contains(const SPoint& point) const {
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
  }
};

inline bool operator==(const SRect& a, const SRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace libvint

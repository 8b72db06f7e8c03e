#pragma once

#include <cstdint>

namespace libvint {

// A position in whole units of some display space (stage, parent or local);
// the operation that takes or returns it names the space.
struct SPoint {
  int32_t x = 0;
  int32_t y = 0;
};

inline bool operator==(const SPoint& a, const SPoint& b) { return a.x == b.x && a.y == b.y; }

}  // namespace libvint

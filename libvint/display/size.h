#pragma once

#include <cstdint>

namespace libvint {

// A width and height in whole units of a display space.
struct SSize {
  int32_t width = 0;
  int32_t height = 0;
};

inline bool operator==(const SSize& a, const SSize& b) {
  return a.width == b.width && a.height == b.height;
}

}  // namespace libvint

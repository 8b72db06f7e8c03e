#pragma once

#include <cstdint>

namespace platform::gpu {

// A pixel rectangle with exclusive right and bottom edges, as viewports and
// render targets are given.
struct SRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool IsEmpty() const { return right <= left || bottom <= top; }
};

inline bool operator==(const SRect& a, const SRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace platform::gpu

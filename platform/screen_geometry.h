#pragma once

#include <cstdint>

namespace platform {

// Screen and client positions in physical pixels. Screen coordinates span
// every display (the virtual screen) and may be negative left of or above
// the primary display.
struct SPoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct SSize {
  int32_t width = 0;
  int32_t height = 0;
};

// A rectangle with exclusive right and bottom edges, laid out as the
// system's RECT so that a message can hand its address to the receiver.
struct SRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(SPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

inline bool operator==(const SPoint& a, const SPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const SSize& a, const SSize& b) { return a.width == b.width && a.height == b.height; }
inline bool operator==(const SRect& a, const SRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace platform

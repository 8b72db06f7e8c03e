#pragma once

namespace libvint {

// Four float edges or insets (left, top, right, bottom); what they measure
// is said by the operation that takes them.
struct SRectF {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

inline bool operator==(const SRectF& a, const SRectF& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace libvint

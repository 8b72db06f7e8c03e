#include "tndpokerlib/tiling/intersect_rect.h"

#include <algorithm>

namespace tndpokerlib {

void TndIntersectRect(libvint::SRect& a, const libvint::SRect& b) {
  a.right = std::min(a.right, b.right);
  a.bottom = std::min(a.bottom, b.bottom);
  a.left = std::max(a.left, b.left);
  a.top = std::max(a.top, b.top);
  if (a.bottom < a.top) a.top = a.bottom;
  if (a.right < a.left) a.left = a.right;
}

}  // namespace tndpokerlib

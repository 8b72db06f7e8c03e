#pragma once

#include "libvint/core/rect.h"

namespace tndpokerlib {

// Narrows `a` to its common part with `b`. An empty intersection collapses
// onto the nearer edge, so `a` ends with zero width or height there and never
// with a negative one: {0, 0, 100, 100} with {200, 200, 300, 300} gives
// {100, 100, 100, 100}.
void TndIntersectRect(libvint::SRect& a, const libvint::SRect& b);

}  // namespace tndpokerlib

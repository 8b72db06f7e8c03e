#pragma once

#include <cstdint>

// The slot of a value kept per orientation: 0 for portrait (1), 1 for
// landscape and anything else, so that an array of two is never indexed by
// the orientation value itself.
constexpr int32_t TndOrientationSlot(int32_t orientation) { return orientation == 1 ? 0 : 1; }

#pragma once

#include <cstdint>

#include "foundation/numeric_cast.h"

namespace libvint::display_internal {

// trunc(length x fraction + 0.5): the product in float, the sum in double, as
// percentage sizes and margins are resolved.
inline int32_t ShareOf(int32_t length, float fraction) {
  return TndClampToInteger<int32_t>(static_cast<double>(static_cast<float>(length) * fraction) + 0.5);
}

// trunc(length x fraction), the product in float: pivots and anchors.
inline int32_t TruncatedProduct(int32_t length, float fraction) {
  return TndClampToInteger<int32_t>(static_cast<float>(length) * fraction);
}

}  // namespace libvint::display_internal

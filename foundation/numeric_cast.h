#pragma once

#include <concepts>

#include "platform/numeric_cast.h"

// The integer a floating value truncates to, with NaN as 0 and values beyond
// the integer's range clamped to its ends, so that no conversion of an
// unchecked value is undefined.
//   int32_t seconds = TndClampToInteger<int32_t>(delaySeconds);
template <std::integral TInt>
TInt TndClampToInteger(double value) {
  return platform::ClampToInteger<TInt>(value);
}

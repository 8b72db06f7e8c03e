#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace platform {

// The integer a floating value truncates to, with NaN as 0 and values beyond
// the integer's range clamped to its ends, so that no conversion of an
// unchecked value is undefined. The one such conversion of the whole program;
// foundation offers it as TndClampToInteger.
//   int32_t column = platform::ClampToInteger<int32_t>(u * width);
template <std::integral TInt>
TInt ClampToInteger(double value) {
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  // Both ends are powers of two (or zero), so they are exact as doubles.
  const double lowest = static_cast<double>(std::numeric_limits<TInt>::min());
  const double pastHighest = std::ldexp(1.0, std::numeric_limits<TInt>::digits);
  if (truncated < lowest) return std::numeric_limits<TInt>::min();
  if (truncated >= pastHighest) return std::numeric_limits<TInt>::max();
  return static_cast<TInt>(truncated);
}

}  // namespace platform

#pragma once

#include <cstdint>

namespace promotionstest {

// The week the promotions' tests run in starts 2026-01-05, a Monday, 00:00 UTC.
inline constexpr int64_t kMonday = 1767571200;

}  // namespace promotionstest

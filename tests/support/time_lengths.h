#pragma once

#include <cstdint>

namespace tndtest {

// An hour and a day in seconds, as the server's times count them.
inline constexpr int64_t kHour = 3600;
inline constexpr int64_t kDay = 86400;

}  // namespace tndtest

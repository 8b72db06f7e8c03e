#pragma once

#include <cstdint>

#include "foundation/string.h"

namespace tndpokerlib {

// The kinds of the server refusals the player must resolve before playing.
inline constexpr uint32_t kTndPriorityErrorNone = 0;
inline constexpr uint32_t kTndPriorityErrorTimeLimitNotSet = 1;
inline constexpr uint32_t kTndPriorityErrorBetLimitNotSet = 2;
inline constexpr uint32_t kTndPriorityErrorSelfExcluded = 3;

// The kind of a server reply's error code (exact case); 0 when it is not a
// priority error. Any thread.
uint32_t TndPriorityErrorKind(const TTndString<char>& code);

}  // namespace tndpokerlib

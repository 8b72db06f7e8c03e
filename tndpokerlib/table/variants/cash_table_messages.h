#pragma once

#include <cstdint>

namespace tndpokerlib {

// The numbered messages of the cash road that the cash tables post to their
// own window or receive from the action controls; the others they use are
// declared by the parts that post them.

// int64 cents: an automatic top-up was sent.
inline constexpr uint32_t VRM_TNDPOKERLIB_FAST_FOLD_STEP_109423 = 109423;
// The table's first accepted buy-in.
inline constexpr uint32_t VRM_TNDPOKERLIB_FAST_FOLD_STEP_109424 = 109424;
// The "postearly" notification's payload, for the action controls.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_POST_EARLY_STATE = 109232;
// The server refused the hero's sit-in for a stack too low.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SITIN_LOWSTACK = 109230;

}  // namespace tndpokerlib

#pragma once

#include <cstdint>

namespace tandu_penalty {

// The penalty game's own window messages, posted through its stages; outside
// the engine's, the library's and the application's ranges.
inline constexpr uint32_t VRM_TNDPOKERLIB_PENALTY_INFO_POPUP_SHOWN = 318193;
inline constexpr uint32_t VRM_TNDPOKERLIB_PENALTY_INFO_POPUP_HIDDEN = 318194;

}  // namespace tandu_penalty

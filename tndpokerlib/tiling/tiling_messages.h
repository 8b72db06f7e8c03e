#pragma once

#include <cstdint>

#include "tndpokerlib/services/table_window_messages.h"

namespace tndpokerlib {

// The one-window tiler's messages; 109095 (the tiling state, posted to every
// window) is the table's VRM_TNDPOKERLIB_TILING_STATE_CHANGED.
// Posted to the main window at the end of the tiler's Init.
inline constexpr uint32_t VRM_TNDPOKERLIB_TILER_READY = 108202;
// A tiling request {"activate", "gameModuleId"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_TILING_STEP_109094 = 109094;
// The viewport {"x", "y", "width", "height"}, posted to the main window.
inline constexpr uint32_t VRM_TNDPOKERLIB_TILING_AREA_CHANGED = 109096;
// Switches tiling off.
inline constexpr uint32_t VRM_TNDPOKERLIB_TILING_STEP_109097 = 109097;

}  // namespace tndpokerlib

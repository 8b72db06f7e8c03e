#pragma once

#include <cstdint>

namespace tndpokerlib {

// The sports predictor's predictions view shown and hidden, posted through
// its stage with an empty payload.
inline constexpr uint32_t VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTIONS_VIEW_SHOWN = 110356;
inline constexpr uint32_t VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTIONS_VIEW_HIDDEN = 110357;

// The view's own: its delayed asset unload is due ({"generation": uint64}),
// posted from the juggler's thread to the view's window, where the view
// unloads only when the generation is still the pending one.
inline constexpr uint32_t VRM_TNDPOKERLIB_SPORTS_PREDICTIONS_UNLOAD_ASSETS = 210785;

}  // namespace tndpokerlib

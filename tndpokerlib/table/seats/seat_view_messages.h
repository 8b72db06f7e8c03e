#pragma once

#include <cstdint>

namespace tndpokerlib {

// The numbered messages the table's seat and card views post or read, beside
// those of the table core (table_window_messages.h) and the media services.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED = 108194;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_FLOP_DEALT = 109224;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TURN_DEALT = 109225;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_RIVER_DEALT = 109226;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TOGGLE_HAND_RANKING = 110196;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_HAND_RANKING = VRM_TNDPOKERLIB_TABLE_TOGGLE_HAND_RANKING;
inline constexpr uint32_t VRM_TNDPOKERLIB_HAND_RANKING_POPUP_OPENED = 110200;
inline constexpr uint32_t VRM_TNDPOKERLIB_HAND_RANKING_POPUP_CLOSED = 110201;

}  // namespace tndpokerlib

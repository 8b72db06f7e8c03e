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

// The seat views'.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HERO_CARDS_DEALT = 109207;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HOLE_CARDS_DEALT = VRM_TNDPOKERLIB_TABLE_HERO_CARDS_DEALT;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED = 109221;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_MTT_PLAYER_CHANGED = VRM_TNDPOKERLIB_TABLE_HERO_SEAT_STATE_CHANGED;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TURN_TO_ACT_ALERT = 109222;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED = 109231;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SEAT_HISTORY_REQUESTED = VRM_TNDPOKERLIB_TABLE_PLAYER_PLATE_CLICKED;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_MTT_REBUY_AVAILABLE = 109233;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_MTT_ADDON_AVAILABLE = 109234;
// The table core knows 109240 as VRM_TNDPOKERLIB_TABLE_PLAYER_SELECTED.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_BB_TOGGLE_CLICKED = 109240;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_HUD_STATS_POPUP = 109242;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SEAT_EMPTY_HOVER = 109245;
// The HUD's: a rest on a statistic asks for the hover box, the popup tells
// the table that it opened and closed.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_HUD_HOVER = 109244;
inline constexpr uint32_t VRM_TNDPOKERLIB_HUD_STATS_POPUP_SHOWN = 110350;
inline constexpr uint32_t VRM_TNDPOKERLIB_HUD_STATS_POPUP_HIDDEN = 110351;
inline constexpr uint32_t VRM_TNDPOKERLIB_FAST_FOLD_REBUY_DONE = 109404;
inline constexpr uint32_t VRM_TNDPOKERLIB_FAST_FOLD_STEP_109409 = 109409;
inline constexpr uint32_t VRM_TNDPOKERLIB_FAST_FOLD_STEP_109410 = 109410;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HAND_FINISHED = 109420;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HERO_EMOTION_STARTED = 109421;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED = 110194;

}  // namespace tndpokerlib

#pragma once

#include <cstdint>

#include "tndpokerlib/table/popups/poker_mtt_break_advanced_popup.h"
#include "tndpokerlib/table/tournament/tournament_table_messages.h"

namespace tndpokerlib {

// The numbered messages of the tournament table's window that no other part
// declares (109233, 109234, 110194 and 110200 are the seat views', 111280
// and 111281 the advanced break popup's, 111286 the jackpot play page's,
// 109407, 110193 and 110248 the tournament tables' shared ones).
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_NEW_HAND = 109215;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_BOUNTIES_UPDATED = 109235;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_JPPKO_BOUNTIES_UPDATED = 109247;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN = 109406;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SHOW_JP_PKO_ELIMINATION = 109429;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_MTT_PLAYER_UPDATE = 110194;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_REBUY_ADDON_REQUEST = VRM_TNDPOKERLIB_TABLE_MTT_PLAYER_UPDATE;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW = 110328;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP = 110329;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW = 110330;
// Posted by the bubble animation when its burst has finished.
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_STEP_110331 = 110331;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_HIDE = 110332;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_HIDE = 110333;
// Open the advanced break popup.
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_TABLE_STEP_111279 = 111279;
// The advanced break popup was hidden (111280) and shown (111281).
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_BREAK_POPUP_OPTION_1 = VRM_TNDPOKERLIB_MTT_BREAK_POPUP_CLOSED;
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_BREAK_POPUP_OPTION_2 = VRM_TNDPOKERLIB_MTT_BREAK_POPUP_SHOWN;
// Show the simple break popup.
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_ON_BREAK = 111282;
// The simple break popup's button was clicked. (The advanced popup's header
// already gives 111280 the name "…_BREAK_POPUP_CLOSED".)
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_BREAK_NOTICE_CLICKED = 111283;

}  // namespace tndpokerlib

#pragma once

#include <cstdint>

#include "tndpokerlib/data/poker_db_cash_games_tickets_table.h"
#include "tndpokerlib/shell/message_box_request.h"
#include "tndpokerlib/services/seat_view_messages.h"
#include "tndpokerlib/services/table_window_messages.h"

namespace tndpokerlib {

// The numbered messages of the buy-in popups that no other part declares.
inline constexpr uint32_t VRM_TNDPOKERLIB_DB_BONUS_POINTS_UPDATED = 108693;
// Posted after a top-up "buyin" was handed over, with its amount (int64);
// the seat view and the fast cash rebuy flag know it as a rebuy done.
inline constexpr uint32_t VRM_TNDPOKERLIB_CASH_TOPUP_SENT = VRM_TNDPOKERLIB_FAST_FOLD_REBUY_DONE;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL = 110280;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_TRIDORA_BUYIN_POPUP = 111266;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_BUYIN_CANCELED = 111267;
inline constexpr uint32_t VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG = 111268;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_SNG_BUYIN_POPUP = 111269;
inline constexpr uint32_t VRM_TNDPOKERLIB_SNG_BUYIN_CANCELED = 111270;
inline constexpr uint32_t VRM_TNDPOKERLIB_JOIN_SNG = 111271;
// A top-up popup closed without buying; nothing reacts to it.
inline constexpr uint32_t VRM_TNDPOKERLIB_CASH_TOPUP_CLOSED = 111272;
// The tournament buy-in popup was closed by its close button or a tap outside.
inline constexpr uint32_t VRM_TNDPOKERLIB_MTT_BUYIN_DONE = 111275;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_BONUS_SHOP_BUY_POPUP = 111276;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUS_SHOP_BUY_DONE = 111277;

}  // namespace tndpokerlib

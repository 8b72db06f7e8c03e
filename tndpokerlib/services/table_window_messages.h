#pragma once

#include <cstdint>

#include "tndpokerlib/data/data_store_messages.h"
#include "tndpokerlib/data/poker_db_time_limit_fr.h"
#include "tndpokerlib/data/poker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/net/xmpp_messages.h"
#include "tndpokerlib/data/promotion_types.h"
#include "tndpokerlib/services/ipoker_table_chat_service.h"

namespace tndpokerlib {

// The numbered messages the replay bar posts to its table's window, with the
// bar's stage as sender and an empty payload.
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_NEXT_STEP = 110220;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_PREV_STEP = 110221;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_PLAY = 110222;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_STOP = 110223;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_GOTO_START = 110224;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_GOTO_END = 110225;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_GOTO_FLOP = 110226;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_GOTO_TURN = 110227;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_GOTO_RIVER = 110228;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_PREV_HAND = 110229;
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAY_NEXT_HAND = 110230;

// The table's own messages and the broadcasts it takes part in (the others
// are declared by the parts that post them, included above).
inline constexpr uint32_t VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST = 108196;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED = 108755;
inline constexpr uint32_t VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED = 109012;
inline constexpr uint32_t VRM_TNDPOKERLIB_TILING_STATE_CHANGED = 109095;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST = 109192;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ID_CHANGED = 109196;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ACTION_FOLD = 109198;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ACTION_CHECK = 109199;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ACTION_CALL = 109200;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ACTION_BET = 109201;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED = 109202;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED = 109203;
inline constexpr uint32_t VRM_TNDPOKERLIB_GAME_EXIT_REQUEST = 109204;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED = 109206;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TIMER_109210 = 109210;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TIMER_109211 = 109211;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_PROCESS_QUEUED_MESSAGES = 109212;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_STEP_109220 = 109220;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SEAT_COUNT_CHANGED = 109408;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_ONE_WINDOW_SELECT = 109227;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_PLAYER_STATE_CHANGED = 109228;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_AMOUNT_DISPLAY_CHANGED = 109239;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_PLAYER_SELECTED = 109240;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_RESIZED = 109392;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_BASE_STEP_109403 = 109403;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_STEP_109411 = 109411;
inline constexpr uint32_t VRM_TNDPOKERLIB_REALITY_CHECK_QUIT = 110205;
inline constexpr uint32_t VRM_TNDPOKERLIB_SHOW_NOTIFICATION = 110212;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TILING_REQUEST = 110242;
inline constexpr uint32_t VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_HIDDEN = 110348;
// Posted by the auto-close delay of a table message box, so that the box is
// closed on the table's message thread rather than on the render thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_MESSAGE_BOX_TIMEOUT = 109499;
// Posted by the game stage's "resize" listener ({"width", "height"}): the
// stage raises it under its own lock, so the layout, which takes the
// table's lock and then the stages', runs on the table's message thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_STAGE_RESIZE = 109498;
// Posted by the bonus-time delay of a jackpot sit-and-go's end, so that the
// play-another question comes on the table's message thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_BONUS_TIME_PLAY_ANOTHER = 109497;
// Posted by the hide delay of a prize-drop win, so that the popup hides on
// the table's message thread.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_PRIZE_DROP_HIDE = 109496;

}  // namespace tndpokerlib

#pragma once

#include <cstdint>

#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

// The rounds of bonus time the player still has (int32), as the game reports
// them to every window; the promotion keeps it as its broken-game count.
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_ROUNDS_LEFT = VRM_TNDPOKERLIB_BONUSTIME_BROKEN_GAME_UPDATE;

// The ends of the bonus-time scene's key-frame animations, posted by the
// definition's tweens ("__sendMsg"), the animated card or panel being the
// sender.
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_CARDS_DEALT = 348192;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_IDLE_DONE = 348193;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_PRIZES_REVEALED = 348194;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_PICK_FIRST_STAGE_DONE = 348195;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_PICK_SECOND_STAGE_DONE = 348196;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_CARD_PUT_BACK = 348197;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_ALL_CARDS_REVEALED = 348198;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_ROUND_CLEARED = 348199;
inline constexpr uint32_t VRM_TNDPOKERLIB_BONUSTIME_TITLE_SHOWN = 348200;

}  // namespace tndpokerlib

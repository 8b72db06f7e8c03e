#pragma once

#include <cstdint>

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

}  // namespace tndpokerlib

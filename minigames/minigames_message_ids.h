#pragma once

#include <cstdint>

namespace tandu_penalty {

// The penalty game's own window messages, posted through its stages; outside
// the engine's, the library's and the application's ranges.
inline constexpr uint32_t VRM_TNDPOKERLIB_PENALTY_INFO_POPUP_SHOWN = 318193;
inline constexpr uint32_t VRM_TNDPOKERLIB_PENALTY_INFO_POPUP_HIDDEN = 318194;

}  // namespace tandu_penalty

namespace tandu_pokerflips {

// The flips deck's step after the last hole card; its other steps are the
// table's flop, turn and river and the hole card dealt.
inline constexpr uint32_t VRM_TNDPOKERLIB_CARD_DECK_HOLE_CARDS_DEALT = 109236;
// The flips game's own window messages, posted through its stages.
inline constexpr uint32_t VRM_TNDPOKERLIB_POKERFLIPS_INFO_POPUP_SHOWN = 308193;
inline constexpr uint32_t VRM_TNDPOKERLIB_POKERFLIPS_INFO_POPUP_HIDDEN = 308194;
// The top prize's celebration: its ticket animation ended, its touch quad was clicked.
inline constexpr uint32_t VRM_TNDPOKERLIB_POKERFLIPS_MAIN_PRIZE_ANIMATION_DONE = 308196;
inline constexpr uint32_t VRM_TNDPOKERLIB_POKERFLIPS_MAIN_PRIZE_DISMISSED = 308197;
inline constexpr uint32_t VRM_TNDPOKERLIB_POKERFLIPS_PRIZE_WIN_POPUP_SHOWN = 308198;
// The prize-win popup was closed: the game goes back to its ready state.
inline constexpr uint32_t VRM_TNDPOKERLIB_POKERFLIPS_PRIZE_WIN_POPUP_CLOSED = 308199;

}  // namespace tandu_pokerflips

namespace tandu_ragstoriches {

// Rags to riches's own window messages, posted through its stages.
inline constexpr uint32_t VRM_TNDPOKERLIB_RAGSTORICHES_PLAY_ACCEPTED = 328192;
inline constexpr uint32_t VRM_TNDPOKERLIB_RAGSTORICHES_SEND_PLAY = 328193;
inline constexpr uint32_t VRM_TNDPOKERLIB_RAGSTORICHES_START_PICKING = 328194;
// The round-result view's entrance has ended: the round is finished.
inline constexpr uint32_t VRM_TNDPOKERLIB_RAGSTORICHES_FINISH_ROUND = 328195;
// The round-result view's choice: {"tier": n}, or nothing for its exit button.
inline constexpr uint32_t VRM_TNDPOKERLIB_RAGSTORICHES_NEW_ROUND = 328196;
// The pick's result is shown once its state is entered, so that a result
// without an animation can move the round on at once.
inline constexpr uint32_t VRM_TNDPOKERLIB_RAGSTORICHES_SHOW_PICK = 210685;

}  // namespace tandu_ragstoriches

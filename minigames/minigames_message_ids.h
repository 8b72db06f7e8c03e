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

}  // namespace tandu_pokerflips

#pragma once

#include <cstdint>

namespace tndpokerlib {

// The table promotion widgets' messages, each posted through the widget's
// stage to its own window (payload empty unless said).
// The boost view was shown, was hidden.
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_OPENED = 110291;
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_CLOSED = 110292;
// The boost view's last theme animation ended and its fade-out starts.
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN = 110293;
// The token-wheel progress bar reached a tier: {"x", "y", "tier"}.
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_PROMO_TIER_REACHED = 110334;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_SHOWN = 110336;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_HIDDEN = 110337;
// The token win animation started, and was done.
inline constexpr uint32_t VRM_TNDPOKERLIB_TRIDORA_TABLE_STEP_110338 = 110338;
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE = 110339;
// The table's jackpot countdown nudge was shown.
inline constexpr uint32_t VRM_TNDPOKERLIB_JACKPOT_COUNTDOWN_TABLE_NUDGE_SHOWN = 110341;
// The token-wheel promotion's progress changed (no sender).
inline constexpr uint32_t VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS = 109047;

}  // namespace tndpokerlib

#pragma once

#include <cstdint>

namespace tndpokerlib {

// The numbered messages the tournament tables (sit-and-go, tournament,
// jackpot sit-and-go) handle or post beyond the core's own.

// The core took the server's "hello"/"ok": the tournament id is known.
// Payload: the table's instance id.
inline constexpr uint32_t VRM_TNDPOKERLIB_REPLAYER_STEP_109407 = 109407;
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_HELLO_ACKNOWLEDGED = VRM_TNDPOKERLIB_REPLAYER_STEP_109407;
// The side bar's tournament-information button.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_SIDEBAR_STEP_110193 = 110193;
// The tournament information popup was shown.
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_SHOWN = 110248;
// The tournament information popup was hidden.
inline constexpr uint32_t VRM_TNDPOKERLIB_TOURNAMENT_INFO_POPUP_HIDDEN = 110249;
// A table used a tournament ticket; to every window, no payload.
inline constexpr uint32_t VRM_TNDPOKERLIB_TABLE_TICKET_USED = 109218;

}  // namespace tndpokerlib

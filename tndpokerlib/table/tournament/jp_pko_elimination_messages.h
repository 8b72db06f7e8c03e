#pragma once

#include <cstdint>

namespace tndpokerlib {

// The steps of a jackpot knockout elimination sequence on a tournament
// table's window, each posted with its poster as sender.

// Scenario to itself: the front elimination record goes on screen.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_STEP_110363 = 110363;
// The animation scene started.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_STEP_110364 = 110364;
// The animation scene closed, or could not start: the next elimination.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_STEP_110365 = 110365;
// The moment for the winners' level changes.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_STEP_110366 = 110366;
// Any component: show the elimination popup with the record given.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_STEP_110367 = 110367;
// The elimination popup opened.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_STEP = 110368;
// The elimination popup closed, or could not open: the next elimination.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_ELIMINATION_POPUP_CLOSED = 110369;
// The bounty popup's own: its stage was resized, it places itself again.
inline constexpr uint32_t VRM_TNDPOKERLIB_JP_PKO_BOUNTY_INFO_REPLACE = 110371;

}  // namespace tndpokerlib

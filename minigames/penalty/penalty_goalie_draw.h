#pragma once

#include <cstdint>
#include <random>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tandu_penalty {

// The kick zones of the goal, numbered 0-5.
inline constexpr int32_t kPenaltyZoneCount = 6;

// The zone the goalie dives to for a shot at `target`: the target itself on a
// miss; on a goal one draw from the zones he may take, every zone but the
// target and those `exclusions` (the definition's array by target of zone
// lists) names for it, or every zone but the target when that leaves none.
// Cosmetic only: the server decided the shot. Pure but for the engine.
int32_t TndDrawGoalieZone(int32_t target, bool goal, const CTndVariant& exclusions, std::mt19937_64& engine);

// One of the definition's idle animation names, drawn from the engine; empty
// when the array holds none. From the game's own engine, so that a seeded game
// replays the same idles.
TTndString<char> TndDrawGoalieIdle(const CTndVariant& names, std::mt19937_64& engine);

}  // namespace tandu_penalty

#pragma once

#include <cstdint>

#include "tndpokerlib/data/ipoker_db_player_profile_table.h"

// An earlier alias still counts as the player's while now (server seconds) is
// at or before its valid-until time: one rule for the rank and the hero row.
inline bool TndIsPreviousAliasValid(const tndpokerlib::__SPreviousPlayerIdentityRecord__& alias, int64_t now) {
  return now < 0 || static_cast<uint64_t>(now) <= alias.validUntil;
}

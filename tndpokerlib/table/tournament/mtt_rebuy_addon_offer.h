#pragma once

#include <cstdint>

namespace tndpokerlib {

// One rebuy or add-on offer of a tournament table, as the last tournament
// notice of its family gave it. The tournament table keeps one for each
// family and fills it; the rebuy/add-on popup reads it through
// ITndPokerTable::GetRebuyOffer and GetAddOnOffer. Plain data, read and
// written on the table window's message thread.
struct SMttRebuyAddonOffer {
  int32_t reserved = 0;
  int32_t maxMultiplier = 1;
  int64_t stackLimit = 0;
  int64_t cost = 0;
  int64_t rake = 0;
  int32_t chips = 0;
  // Seconds the player has to answer; 0 when the offer does not run out.
  int32_t timeout = 0;
  // Server time, in seconds, when the offer was read.
  int64_t receivedAt = 0;
  // 1 "rebuy", 2 "rebuybroke", 3 "rebuydisable"; 0 in the add-on record.
  int32_t rebuyKind = 0;
  // 1 "addon", 2 "addondisable"; 0 in the rebuy record.
  int32_t addOnKind = 0;
};

// The same record under the name the tournament table's code uses.
using STndMttRebuyAddonOffer = SMttRebuyAddonOffer;

}  // namespace tndpokerlib

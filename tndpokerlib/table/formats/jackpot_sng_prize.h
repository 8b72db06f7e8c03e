#pragma once

#include <cstdint>
#include <vector>

class CTndVariant;

namespace tndpokerlib {

class CTndPokerSNGQueueRecord;

// The prize of one jackpot sit-and-go mode, or of a whole game, as the
// server's prize descriptions give it. Amounts in minor currency units.
// Callers start from these initial values, so that a description that does
// not parse reads as no prize, one main prize, paid in money.
struct SJackpotSngPrize {
  // One main prize: `total` / `mainPrizeCount` when the count is above 1.
  int64_t value = 0;
  int64_t total = 0;
  int32_t prizeType = 0;
  int32_t mainPrizeCount = 1;
  // Prize types 1 and 2 are tickets.
  bool isTicket = false;
};

// Reads {"value"} or {"prizes": [{"prize": {"value"}}, ...]} with the
// optional top-level "prizetype" and "mainprizeCount". True when the total
// is above 0; otherwise `prize` is left exactly as it was. The sum of a
// "prizes" list saturates instead of overflowing. Pure; any thread.
bool TndParseJackpotSngPrizes(const CTndVariant* description, SJackpotSngPrize& prize);

// Picks the colour list of a tag-keyed colour table (keys: tournament tags
// and "default"; values: a list, or an object keyed by variant tags and
// "default") for the queue record's tags and variant tag. `colors` is
// replaced when a list was found and left as it was otherwise. Elements
// without a number count as 0 and numbers beyond 32 bits saturate, so a bad
// definition never throws. Always false (no caller reads the answer).
bool TndGetJackpotSngColorList(const CTndVariant* colorTable, CTndPokerSNGQueueRecord* queueRecord,
                               std::vector<uint32_t>& colors);

// One colour of such a list, converted as above.
uint32_t TndJackpotSngColor(const CTndVariant& value);

}  // namespace tndpokerlib

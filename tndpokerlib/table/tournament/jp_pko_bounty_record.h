#pragma once

#include <cstdint>

#include "foundation/variant.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

// The jackpot progressive-knockout (JP PKO) bounty of a seat, as the
// "mpko" entries of the server's "bounties" and "bountyreveal" carry it: an
// object with "level" (1 for the first level) and the amounts "min", "avg"
// and "max" in hundredths. The messages the JP PKO seats, badges, popup and
// elimination scenes exchange on a tournament table's window.

// A level or seat number as the JP PKO records write it: integers as they
// are, an 8-bit value as unsigned, floating values truncated (saturated),
// bools 0 or 1, a text by its leading decimal number ("3x" is 3, "x" 0).
// False, `out` untouched, for any other kind of value. Any thread.
bool TndJpPkoReadInt(const CTndVariant& value, int32_t& out);
// The record's "level" read so; 0 when the record is no object or has none.
int32_t TndJpPkoLevelOf(const CTndVariant& record);
// A colour of a definition list: a number or a decimal text; a value that
// holds no number counts as 0 and one beyond 32 bits saturates, so a
// malformed list never throws.
uint32_t TndJpPkoColorOf(const CTndVariant& value);

}  // namespace tndpokerlib

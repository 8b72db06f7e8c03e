#pragma once

#include <cstdint>

// Whether a ticket counts as active: state 0 (active) and an expiry not
// passed. Expiries are unsigned seconds as the tables store them, `now` is
// signed server seconds; both sides are compared as signed 64-bit after
// clamping, so an expiry beyond the signed range never wraps to the past.
// With `expiredWhenEqual` an expiry equal to now is already expired (the
// tournament pages' rule); without it the ticket is still active then (the
// filter list's and the cash page's rule).
bool TndIsTicketActive(int32_t state, uint64_t expiry, int64_t now, bool expiredWhenEqual);

// Ticket ids travel as unsigned 64-bit in views, stacks and messages while the
// tables keep 32-bit ids: the one narrowing every lookup goes through. False
// (and `out` untouched) for 0 and for an id above 2^32 - 1, which then finds no
// ticket instead of the ticket of its lower 32 bits.
bool TndNarrowTicketId(uint64_t id, uint32_t& out);

// An unsigned server value (an expiry, a stake) as signed 64-bit, held at the
// largest signed value instead of wrapping to a negative one.
int64_t TndClampedSigned(uint64_t value);

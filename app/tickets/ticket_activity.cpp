#include "app/tickets/ticket_activity.h"

#include <limits>

namespace {

constexpr int32_t kStateActive = 0;

}  // namespace

bool TndIsTicketActive(int32_t state, uint64_t expiry, int64_t now, bool expiredWhenEqual) {
  if (state != kStateActive) return false;
  const int64_t expires = TndClampedSigned(expiry);
  return expiredWhenEqual ? expires > now : expires >= now;
}

bool TndNarrowTicketId(uint64_t id, uint32_t& out) {
  if (id == 0 || id > std::numeric_limits<uint32_t>::max()) return false;
  out = static_cast<uint32_t>(id);
  return true;
}

int64_t TndClampedSigned(uint64_t value) {
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  return static_cast<int64_t>(value > kMax ? kMax : value);
}

#include "app/tickets/tickets_filter_entry.h"

#include <limits>

int32_t STicketsFilterEntry::TicketCount() const {
  const size_t count =
      tagBased ? (tournamentTickets ? tournamentTickets->size() : 0) : (cashTickets ? cashTickets->size() : 0);
  constexpr size_t kMax = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(count > kMax ? kMax : count);
}

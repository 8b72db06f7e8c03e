#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

// What the two ticket tables share: the status code of a status text and the
// notice of a ticket new to its table.
namespace tndpokerlib::tickets {

// The status code of a ticket's status text: "active" 0, "inplay" 1,
// "cleared" 2, "expired" 3, "used" 4, anything else 5.
inline int32_t TicketStatusCode(const TTndString<char>& status) {
  static const char* const kStatuses[] = {"active", "inplay", "cleared", "expired", "used"};
  for (int32_t code = 0; code < 5; ++code)
    if (status == kStatuses[code]) return code;
  return 5;
}

// The notice of a ticket new to its table: its id, name, amount, creation and expiry.
template <class TTicket>
CTndVariant NewTicketNotice(const TTicket& ticket) {
  CTndVariant notice(TndVariantMap{});
  notice.SetKey("id", ticket.id);
  notice.SetKey("name", ticket.name);
  CTndVariant amount;
  amount.SetInt64(ticket.amount);
  notice.SetKey("amount", amount);
  notice.SetKey("created", ticket.created);
  notice.SetKey("expires", ticket.expires);
  return notice;
}

}  // namespace tndpokerlib::tickets

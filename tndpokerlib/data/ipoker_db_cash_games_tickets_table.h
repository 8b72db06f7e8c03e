#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// One cash-game ticket: a credit for tables within a range of stakes.
struct __SCashGamesTicketDBTableRecord__ {
  uint32_t id = 0;
  TTndString<char> name;
  uint64_t minimumStake = 0;
  uint64_t maximumStake = 0;
  // Seconds on the server clock.
  uint64_t expires = 0;
  // The remaining value.
  int64_t amount = 0;
  uint32_t flopsPlayed = 0;
  uint32_t flopsAllowed = 0;
  // Holds "game" and "variant" among others.
  TndVariantMap attributes;
  TTndString<char> statusText;
  // "active" 0, "inplay" 1, "cleared" 2, "expired" 3, "used" 4, else 5.
  int32_t statusCode = 5;
  uint64_t created = 0;
  uint64_t furtherNumber = 0;
  TTndString<char> extraText;
};

inline constexpr const char* kCashGamesTicketsTableGuid = "f9dca3c3-9c7c-47d7-95da-aa8f1c30b878";

// The player's cash-game tickets; readers on any thread get copies.
class ITndPokerDBCashGamesTicketsTable {
 public:
  virtual ~ITndPokerDBCashGamesTicketsTable() = default;

  virtual bool IsLoaded() = 0;
  virtual bool GetTicket(int32_t id, __SCashGamesTicketDBTableRecord__& out) = 0;
  // Adds the active, unexpired tickets to the two counters; never resets them.
  virtual bool GetActiveTicketsSummary(int32_t& count, uint64_t& amount) = 0;
  // The filter's "game", "variant" and "activeOnly" (true when absent).
  virtual uint32_t CountTicketsByFilter(int64_t stake, const CTndVariant& filter) = 0;
  // A stake of 0 or below fits every ticket; an empty game or variant too.
  virtual uint32_t CountTickets(int64_t stake, const TTndString<char>& game, const TTndString<char>& variant,
                                bool activeOnly) = 0;
  virtual bool GetTicketsByFilter(std::vector<__SCashGamesTicketDBTableRecord__>& out, int64_t stake,
                                  const CTndVariant& filter) = 0;
  virtual bool GetTickets(std::vector<__SCashGamesTicketDBTableRecord__>& out, int64_t stake,
                          const TTndString<char>& game, const TTndString<char>& variant, bool activeOnly) = 0;
};

}  // namespace tndpokerlib

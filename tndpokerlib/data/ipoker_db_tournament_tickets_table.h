#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace tndpokerlib {

// One tournament ticket as the server lists it.
struct __STournamentTicketDBTableRecord__ {
  uint32_t id = 0;
  TTndString<char> name;
  // Seconds on the server clock.
  uint64_t expires = 0;
  int64_t amount = 0;
  // Empty means any tournament.
  std::vector<uint64_t> tournamentIds;
  // Sorted ascending, byte-wise.
  std::vector<TTndString<char>> tags;
  TTndString<char> statusText;
  uint64_t created = 0;
  bool active = false;
  // "active" 0, "inplay" 1, "cleared" 2, "expired" 3, "used" 4, else 5.
  int32_t statusCode = 5;
  TTndString<char> extraText;
};

inline constexpr const char* kTournamentTicketsTableGuid = "8a3ed1ab-c1ef-4fb7-97eb-de586ddfe844";

// The player's tournament tickets; readers on any thread get copies.
class ITndPokerDBTournamentTicketsTable {
 public:
  virtual ~ITndPokerDBTournamentTicketsTable() = default;

  virtual bool IsLoaded() = 0;
  virtual bool GetTicket(uint32_t id, __STournamentTicketDBTableRecord__& out) = 0;
  // Tickets that fit: the tournament (0 any), the amount (negative any),
  // every ticket tag among `tags`; earliest expiry first.
  virtual std::vector<__STournamentTicketDBTableRecord__> GetTickets(uint64_t tournamentId, int64_t amount,
                                                                     const CTndVariant& tags, bool activeOnly,
                                                                     bool excludeMarked) = 0;
  virtual uint32_t CountTickets(uint64_t tournamentId, int64_t amount, const CTndVariant& tags, bool activeOnly,
                                bool excludeMarked, bool stopAtFirst) = 0;
  // The same with the tags already read as texts (a non-text element as an
  // empty text), for callers that test thousands of tournaments.
  virtual uint32_t CountTickets(uint64_t tournamentId, int64_t amount, const std::vector<TTndString<char>>& tags,
                                bool activeOnly, bool excludeMarked, bool stopAtFirst) = 0;
  virtual void MarkTicket(int32_t id, const TTndString<char>& key) = 0;
  virtual void UnmarkTicket(const TTndString<char>& key) = 0;
  virtual bool HasTickets() = 0;
  // Adds the active, unexpired tickets to the two counters; never resets them.
  virtual bool GetActiveTicketsSummary(int32_t& count, uint64_t& amount) = 0;
  virtual void GetTicketsByTags(std::vector<__STournamentTicketDBTableRecord__>& out, const CTndVariant& include,
                                const CTndVariant& exclude, bool activeOnly) = 0;
  virtual uint32_t CountTicketsByTags(const CTndVariant& include, const CTndVariant& exclude, bool activeOnly) = 0;
};

}  // namespace tndpokerlib

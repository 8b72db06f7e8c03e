#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// A ticket of the server's array form; false for an array too short to be one
// (fewer than seven elements) or whose id is not a number.
bool TndParseTournamentTicket(const CTndVariant& element, __STournamentTicketDBTableRecord__& out);

// The tournament tickets: a "gettourtickets" list replaces them, a
// "tourticketupdate" push adds or replaces and announces the new ones
// (108743). One recursive mutex; messages are posted while it is held.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBTournamentTicketsTable : public ITndPokerDBTournamentTicketsTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  explicit CTndPokerDBTournamentTicketsTable(ITndNetMessagePoster* poster, std::function<int64_t()> serverNow = {});

  bool IsLoaded() override { return m_loaded; }
  bool GetTicket(uint32_t id, __STournamentTicketDBTableRecord__& out) override;
  std::vector<__STournamentTicketDBTableRecord__> GetTickets(uint64_t tournamentId, int64_t amount,
                                                             const CTndVariant& tags, bool activeOnly,
                                                             bool excludeMarked) override;
  uint32_t CountTickets(uint64_t tournamentId, int64_t amount, const CTndVariant& tags, bool activeOnly,
                        bool excludeMarked, bool stopAtFirst) override;
  uint32_t CountTickets(uint64_t tournamentId, int64_t amount, const std::vector<TTndString<char>>& tags,
                        bool activeOnly, bool excludeMarked, bool stopAtFirst) override;
  void MarkTicket(int32_t id, const TTndString<char>& key) override;
  void UnmarkTicket(const TTndString<char>& key) override;
  bool HasTickets() override;
  bool GetActiveTicketsSummary(int32_t& count, uint64_t& amount) override;
  void GetTicketsByTags(std::vector<__STournamentTicketDBTableRecord__>& out, const CTndVariant& include,
                        const CTndVariant& exclude, bool activeOnly) override;
  uint32_t CountTicketsByTags(const CTndVariant& include, const CTndVariant& exclude, bool activeOnly) override;

  void Clear();
  // `isUpdate`: a push (adds and replaces) rather than the full list.
  void ApplyTickets(const CTndVariant& payload, bool isUpdate);
  void SetChangeMessageId(uint32_t id) { m_changeMessageId = id; }

 private:
  bool Fits(const __STournamentTicketDBTableRecord__& ticket, uint64_t tournamentId, int64_t amount,
            const std::vector<TTndString<char>>& tags, bool activeOnly, bool excludeMarked, int64_t now) const;
  bool FitsTagSets(const __STournamentTicketDBTableRecord__& ticket, const std::vector<TTndString<char>>& include,
                   const std::vector<TTndString<char>>& exclude, bool activeOnly, int64_t now) const;
  bool IsMarked(uint32_t id) const;
  void Post(uint32_t id, const CTndVariant& data);
  int64_t Now() const;

  ITndNetMessagePoster* m_poster;
  std::function<int64_t()> m_serverNow;
  std::recursive_mutex m_mutex;
  std::map<uint32_t, __STournamentTicketDBTableRecord__> m_tickets;
  std::vector<std::pair<int32_t, TTndString<char>>> m_marked;
  std::atomic<bool> m_loaded{false};
  uint32_t m_changeMessageId = 0;
};

}  // namespace tndpokerlib

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "tndpokerlib/data/ipoker_db_cash_games_tickets_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

class CTndDataStoreRoutes;
class ITndNetMessagePoster;
class ITndPokerAppDB;

// A ticket of the server's array form; false for an array of fewer than
// twelve elements or whose id is not a number.
bool TndParseCashGameTicket(const CTndVariant& element, __SCashGamesTicketDBTableRecord__& out);

// The cash-game tickets: "getcgtickets" replaces them, "cgticketupdate" adds
// or replaces (108742 names the new ones), "cgtbalance" changes one amount
// (the second change id with the ticket id). One recursive mutex.
// Applied on the store's worker thread; read from any thread.
class CTndPokerDBCashGamesTicketsTable : public ITndPokerDBCashGamesTicketsTable {
 public:
  // Declares the messages this table applies; the store calls it once, when it adds the table.
  void DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB& store);

  explicit CTndPokerDBCashGamesTicketsTable(ITndNetMessagePoster* poster, std::function<int64_t()> serverNow = {});

  bool IsLoaded() override { return m_loaded; }
  bool GetTicket(int32_t id, __SCashGamesTicketDBTableRecord__& out) override;
  bool GetActiveTicketsSummary(int32_t& count, uint64_t& amount) override;
  uint32_t CountTicketsByFilter(int64_t stake, const CTndVariant& filter) override;
  uint32_t CountTickets(int64_t stake, const TTndString<char>& game, const TTndString<char>& variant,
                        bool activeOnly) override;
  bool GetTicketsByFilter(std::vector<__SCashGamesTicketDBTableRecord__>& out, int64_t stake,
                          const CTndVariant& filter) override;
  bool GetTickets(std::vector<__SCashGamesTicketDBTableRecord__>& out, int64_t stake, const TTndString<char>& game,
                  const TTndString<char>& variant, bool activeOnly) override;

  void Clear();
  void ApplyTickets(const CTndVariant& payload, bool isUpdate);
  void SetChangeMessageIds(int32_t listUpdated, int32_t detailsUpdated);

 private:
  bool Fits(const __SCashGamesTicketDBTableRecord__& ticket, int64_t stake, const TTndString<char>& game,
            const TTndString<char>& variant, bool activeOnly, int64_t now) const;
  void ApplyBalance(const CTndVariant& balance);
  void Post(int32_t id, const CTndVariant& data);
  int64_t Now() const;

  ITndNetMessagePoster* m_poster;
  std::function<int64_t()> m_serverNow;
  std::recursive_mutex m_mutex;
  std::map<uint32_t, __SCashGamesTicketDBTableRecord__> m_tickets;
  std::atomic<bool> m_loaded{false};
  int32_t m_listUpdatedId = 0;
  int32_t m_detailsUpdatedId = 0;
};

}  // namespace tndpokerlib

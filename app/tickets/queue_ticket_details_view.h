#pragma once

#include <vector>

#include "app/tickets/ticket_details_view.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"

// The shared part of the jackpot and sit-and-go ticket details: a tournament
// ticket's value and expiry, and the queues of one tournament type whose
// buy-in equals the ticket's value and which carry every ticket tag (none
// for a ticket without tags). Owned by its category page, on its window's thread.
class CQueueTicketDetailsView : public CTicketDetailsView {
 public:
  // One row per matching queue; the kind fills the row's texts.
  class CQueuesListDataProvider : public CTicketGamesListDataProvider {
   public:
    explicit CQueuesListDataProvider(const CQueueTicketDetailsView& owner);
    void RebuildList() override;

   protected:
    int32_t CountGames() const override { return static_cast<int32_t>(m_queues.size()); }
    void ClearGames() override { m_queues.clear(); }
    const tndpokerlib::TndSngQueueRecordPtr& QueueAt(int32_t position) const {
      return m_queues[static_cast<size_t>(position)];
    }

    const CQueueTicketDetailsView& m_owner;

   private:
    std::vector<tndpokerlib::TndSngQueueRecordPtr> m_queues;
  };

  tndpokerlib::ITndPokerDBTournamentTicketsTable* GetTicketsTable() const { return m_tickets; }
  tndpokerlib::ITndPokerDBSNGQueuesTable* GetQueuesTable() const { return m_queues; }
  // "JPSNG" or "SNG".
  virtual const char* QueueType() const = 0;
  // The ticket's queues in queue id order; empty without the tables or the ticket.
  std::vector<tndpokerlib::TndSngQueueRecordPtr> QueuesFor(
      const tndpokerlib::__STournamentTicketDBTableRecord__& ticket) const;

 protected:
  explicit CQueueTicketDetailsView(const STalmirSelectorServices& services);

  std::vector<const char*> TextSuffixes() const override;
  void UpdateTicketDetails() override;
  bool DetachesListOnOrientation() const override { return false; }
  // What the kind adds to the header once the list is attached.
  virtual void UpdateKindDetails(const tndpokerlib::__STournamentTicketDBTableRecord__& /*ticket*/) {}

 private:
  tndpokerlib::ITndPokerDBTournamentTicketsTable* m_tickets;
  tndpokerlib::ITndPokerDBSNGQueuesTable* m_queues;
};

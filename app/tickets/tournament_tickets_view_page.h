#pragma once

#include <cstdint>

#include "app/tickets/tickets_category_view_page.h"
#include "app/tickets/tournament_tickets_list_view_data_provider.h"
#include "app/tickets/tournament_tickets_stacks.h"

namespace tndpokerlib {
class ITndPokerDBSNGQueuesTable;
class ITndPokerDBTournamentTicketsTable;
}  // namespace tndpokerlib

// The my-tickets view's tournament-ticket pages, one class for the three
// kinds: jackpot sit-and-go (category type 1), sit-and-go (3) and multi-table
// tournaments (4). A tap on a one-ticket jackpot or sit-and-go stack opens the
// buy-in of the only queue of its format that takes the ticket (111266,
// 111269), else the ticket's details; on the tournament page always the
// details. Owned by the my-tickets view; message thread, locks as its base says.
class CTournamentTicketsViewPage : public CTicketsCategoryViewPage<CTournamentTicketsStacks::STicketsStack> {
 public:
  using EKind = CTournamentTicketsListViewDataProvider::EKind;

  CTournamentTicketsViewPage(EKind kind, const STalmirSelectorServices& services);

  bool SetTournamentTicketsFilter(const TTournamentTicketList& tickets) override;
  void RebuildStacks() override;
  // False, changing nothing, for a stack of fewer than two tickets. Call with the stacks mutex held.
  bool ExpandStack(const CTournamentTicketsStacks::STicketsStack& stack);
  EKind GetKind() const { return m_kind; }
  static int32_t CategoryTypeOf(EKind kind);

 protected:
  bool HasRequiredTables() const override { return m_kind == EKind::Tournament || m_tickets != nullptr; }
  bool NeedsTags() const override { return true; }
  std::shared_ptr<CTicketsListViewDataProvider> MakeProvider() override;
  void OnShowing(int32_t orientation) override;
  void OnLanguageLoaded() override;
  uint32_t ShownMessage() const override;
  uint32_t HiddenMessage() const override;
  uint32_t TicketsChangedMessage() const override;
  const char* DetailsViewName() const override;
  void TapStack(size_t index) override;

 private:
  // The only queue of the page's format taking the ticket, else 0. Stacks mutex held.
  uint32_t OnlyQueueFor(uint64_t ticketId) const;
  CTournamentTicketsListViewDataProvider* Provider() const;

  EKind m_kind;
  tndpokerlib::ITndPokerDBTournamentTicketsTable* m_tickets = nullptr;
  tndpokerlib::ITndPokerDBSNGQueuesTable* m_queues = nullptr;
  TTournamentTicketList m_list;
  CTournamentTicketsStacks m_stacks;
};

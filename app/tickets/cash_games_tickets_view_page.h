#pragma once

#include <cstdint>

#include "app/tickets/cash_games_tickets_list_view_data_provider.h"
#include "app/tickets/cash_games_tickets_stacks.h"
#include "app/tickets/tickets_category_view_page.h"

namespace tndpokerlib {
class ITndPokerDBCashGamesTable;
class ITndPokerDBCashGamesTicketsTable;
}  // namespace tndpokerlib

// The my-tickets view's cash-game page (category type 2): the player's cash
// tickets stacked per cash game; a tap on a one-ticket stack good for exactly
// one game opens that game with the ticket (210200), else the ticket's
// details. Owned by the my-tickets view; message thread, locks as its base says.
class CCashGamesTicketsViewPage : public CTicketsCategoryViewPage<CCashGamesTicketsStacks::STicketsStack> {
 public:
  static constexpr int32_t kCategoryType = 2;

  explicit CCashGamesTicketsViewPage(const STalmirSelectorServices& services);

  bool SetCashGamesTicketsFilter(const TCashTicketList& tickets) override;
  void RebuildStacks() override;
  int32_t GetTicketFilterMask(const CCashGamesTicketsStacks::TTicket& ticket) const;
  // False, changing nothing, for a stack of fewer than two tickets. Call with the stacks mutex held.
  bool ExpandStack(const CCashGamesTicketsStacks::STicketsStack& stack);

 protected:
  bool HasRequiredTables() const override { return m_tickets != nullptr; }
  bool NeedsTags() const override { return false; }
  std::shared_ptr<CTicketsListViewDataProvider> MakeProvider() override;
  void OnShowing(int32_t orientation) override;
  uint32_t ShownMessage() const override;
  uint32_t HiddenMessage() const override;
  uint32_t TicketsChangedMessage() const override;
  const char* DetailsViewName() const override { return "lobbyCashGamesTicketDetailsView"; }
  void TapStack(size_t index) override;

 private:
  tndpokerlib::ITndPokerDBCashGamesTicketsTable* m_tickets = nullptr;
  tndpokerlib::ITndPokerDBCashGamesTable* m_games = nullptr;
  TCashTicketList m_list;
  CCashGamesTicketsStacks m_stacks;
};

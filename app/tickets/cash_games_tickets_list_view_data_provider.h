#pragma once

#include "app/tickets/cash_games_tickets_stacks.h"
#include "app/tickets/tickets_stacks_list_view_data_provider.h"

// The cash-game tickets page's rows: besides the shared children, the game
// label and name (the ticket name without a game) and the flops left or the
// status word. Owned by the cash page (see CTicketsListViewDataProvider).
class CCashGamesTicketsListViewDataProvider
    : public CTicketsStacksListViewDataProvider<CCashGamesTicketsStacks::STicketsStack> {
 public:
  using CTicketsStacksListViewDataProvider::CTicketsStacksListViewDataProvider;

 protected:
  void ReadConfiguration(const CTndVariant& config) override;
  void RefreshTexts() override;
  void FillStack(libvint::CDisplayObject& card, const CCashGamesTicketsStacks::STicketsStack& stack,
                 const SPattern& pattern) override;

 private:
  TTndString<char> m_flopsLeftId;
  TTndString<char> m_flopsLeftText;
};

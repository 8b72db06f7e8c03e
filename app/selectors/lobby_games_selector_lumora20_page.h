#pragma once

#include <cstdint>
#include <memory>

#include "app/selectors/lobby_games_selector_dynamic_sub_pages_container_page_base.h"
#include "foundation/string.h"

namespace tndpokerlib {
class ITndPokerDBCashGamesTable;
class ITndPokerDBCashGamesTicketsTable;
}  // namespace tndpokerlib

// The lobby's selector page of the fast cash format (view type 5): the fast
// cash play page (page type 1), the player's tickets (2) with the number of
// tickets for the configured buy-in in its title, and the hand history (3).
// It keeps the tables manager's top-scores updates subscribed exactly while
// it is shown. The lobby's container owns and drives it on the lobby
// window's message thread.
class CLobbyGamesSelectorLumora20Page : public CLobbyGamesSelectorDynamicSubPagesContainerPageBase {
 public:
  static constexpr int32_t kViewType = 5;
  static constexpr const char* kTopScoresSubscriber = "CLobbyGamesSelectorLumora20Page";

  explicit CLobbyGamesSelectorLumora20Page(STalmirSelectorServices services = TalmirDefaultSelectorServices());

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void BuildPageRecords() override;
  bool GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out) override;
  std::unique_ptr<ILobbyGameSelectorSubPage> CreateSubPage(const __SPageRecord__& record) override;
  // "ticketsIndicatorFilterValue": the buy-in, game, variant and active flag
  // of the counted tickets.
  void OnPagesSetupData(const CTndVariant& section) override;
  bool Show(bool show) override;
  virtual void UpdateTicketsCount();

  int32_t GetTicketsCount() const { return TicketsCount(); }

 private:
  tndpokerlib::ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  tndpokerlib::ITndPokerDBCashGamesTicketsTable* m_tickets = nullptr;
  int64_t m_ticketFilterBuyIn = 0;
  TTndString<char> m_ticketFilterGame = "HoldEm";
  TTndString<char> m_ticketFilterVariant = "lumora";
  bool m_ticketFilterActive = true;
};

#pragma once

#include <cstdint>
#include <memory>

#include "app/selectors/lobby_games_selector_dynamic_sub_pages_container_page_base.h"

namespace tndpokerlib {
class ITndPokerDBCashGamesTable;
class ITndPokerDBCashGamesTicketsTable;
}  // namespace tndpokerlib

// The lobby's selector page of cash games (view type 2): one cash play page
// (page type 1) per game and betting limit the configuration lists, the
// player's tickets (2) and the hand history (3), the last two from
// CLobbyGameSelectorSubPageFactories, with the number of usable cash-game
// tickets in the title of the tickets page. A request to select a cash game
// (110239) switches to the play page of the game's kind and hands it the
// game once. The lobby's container owns and drives it on the lobby window's
// message thread.
class CLobbyGamesSelectorCashGamesPage : public CLobbyGamesSelectorDynamicSubPagesContainerPageBase {
 public:
  static constexpr int32_t kViewType = 2;

  explicit CLobbyGamesSelectorCashGamesPage(STalmirSelectorServices services = TalmirDefaultSelectorServices());

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void BuildPageRecords() override;
  bool GetDynamicPageTitle(const __SPageRecord__& record, TTndString<char>& out) override;
  std::unique_ptr<ILobbyGameSelectorSubPage> CreateSubPage(const __SPageRecord__& record) override;
  virtual void UpdateTicketsCount();

  int32_t GetTicketsCount() const { return TicketsCount(); }

 private:
  void SelectCashGame(const CTndVariant& data);

  tndpokerlib::ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  tndpokerlib::ITndPokerDBCashGamesTicketsTable* m_tickets = nullptr;
};

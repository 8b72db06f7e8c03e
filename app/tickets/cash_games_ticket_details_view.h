#pragma once

#include <vector>

#include "app/tickets/ticket_details_view.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"

namespace tndpokerlib {
class ITndPokerDBCashGamesTicketsTable;
}

// The details of a cash-game ticket: its value, name, expiry and flops left,
// and the cash games it is good for; a row's play button opens that game with
// the ticket. Owned by the cash games category page, on its window's thread.
class CCashGamesTicketDetailsView : public CTicketDetailsView {
 public:
  // One row per cash game the ticket is good for: game type, name, play button.
  class CGamesListDataProvider : public CTicketGamesListDataProvider {
   public:
    explicit CGamesListDataProvider(const CCashGamesTicketDetailsView& owner);
    void RebuildList() override;

   protected:
    int32_t CountGames() const override { return static_cast<int32_t>(m_games.size()); }
    void ClearGames() override { m_games.clear(); }
    void FillRow(libvint::CDisplayObject& row, int32_t position) override;

   private:
    const CCashGamesTicketDetailsView& m_owner;
    std::vector<tndpokerlib::__SCashGameDBTableRecord__> m_games;
  };

  explicit CCashGamesTicketDetailsView(const STalmirSelectorServices& services);

  tndpokerlib::ITndPokerDBCashGamesTicketsTable* GetTicketsTable() const { return m_tickets; }
  tndpokerlib::ITndPokerDBCashGamesTable* GetGamesTable() const { return m_games; }

 protected:
  const char* ProviderPrefix() const override { return "defLobbyCashGamesTicketDetailsViewGameListItem"; }
  std::shared_ptr<CTicketGamesListDataProvider> MakeProvider() override;
  std::vector<const char*> TextSuffixes() const override;
  void UpdateTicketDetails() override;
  void Play(const CTndVariant& gameId) override;
  uint32_t ShownMessage() const override;
  uint32_t HiddenMessage() const override;

 private:
  tndpokerlib::ITndPokerDBCashGamesTicketsTable* m_tickets;
  tndpokerlib::ITndPokerDBCashGamesTable* m_games;
};

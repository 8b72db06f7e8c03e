#pragma once

#include <cstdint>

#include "app/dashboard/dashboard_widget_provider_base.h"
#include "tndpokerlib/data/ipoker_db_cash_games_tickets_table.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"

namespace tndpokerlib {
class ITndPokerDBCashGamesTable;
}

inline constexpr const char* kDashboardWidgetProviderTicketsToExpireInterfaceId =
    "17ea870f-b10e-4eaa-9fad-f72ce153080c";

// What the tickets-to-expire widgets read. Results: -1 when the provider
// does not watch that kind or has no table, 1 when no ticket is chosen, 0
// when the ticket was copied.
class IDashboardWidgetProviderTicketsToExpire {
 public:
  virtual ~IDashboardWidgetProviderTicketsToExpire() = default;
  virtual int32_t GetCashGamesTicket(tndpokerlib::__SCashGamesTicketDBTableRecord__& out) = 0;
  virtual int32_t GetTournamentTicket(tndpokerlib::__STournamentTicketDBTableRecord__& out) = 0;
};

// The player's ticket (cash-game or tournament, by "cashGamesTickets") that
// expires first, offered while it expires within "hoursToExpire". Waits for
// its table's first change after login. Owned by the helper service; main
// window's message thread.
class CDashboardWidgetProviderTicketsToExpire : public CDashboardWidgetProviderBase,
                                                public IDashboardWidgetProviderTicketsToExpire {
 public:
  explicit CDashboardWidgetProviderTicketsToExpire(STndDashboardContext context);

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool IsReady() override;
  bool IsVisible() override;
  int32_t GetCashGamesTicket(tndpokerlib::__SCashGamesTicketDBTableRecord__& out) override;
  int32_t GetTournamentTicket(tndpokerlib::__STournamentTicketDBTableRecord__& out) override;

  void Refresh();

 protected:
  bool LoadSpecificConfig(const CTndVariant& entry) override;
  bool OnStart() override;
  void OnStop() override;

 private:
  bool IsTableLoaded();
  int64_t Deadline() const;
  void RefreshCashTicket();
  void RefreshTournamentTicket();

  bool m_cashGamesTickets = false;
  bool m_requestDataOnStartup = false;
  int64_t m_expiryWindow = 0;
  // Point into the configuration.
  const CTndVariant* m_tagsToInclude = nullptr;
  const CTndVariant* m_tagsToExclude = nullptr;
  bool m_waitingForData = true;
  tndpokerlib::__SCashGamesTicketDBTableRecord__ m_cashTicket;
  tndpokerlib::__STournamentTicketDBTableRecord__ m_tournamentTicket;
  tndpokerlib::ITndPokerDBTournamentTicketsTable* m_tournamentTickets = nullptr;
  tndpokerlib::ITndPokerDBCashGamesTicketsTable* m_cashGamesTicketsTable = nullptr;
  tndpokerlib::ITndPokerDBCashGamesTable* m_cashGames = nullptr;
};

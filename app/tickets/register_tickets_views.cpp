#include "app/tickets/register_tickets_views.h"

#include <memory>

#include "app/lobby/lobby_sdi_container_child_views.h"
#include "app/selectors/lobby_game_selector_sub_page_factories.h"
#include "app/tickets/cash_games_ticket_details_view.h"
#include "app/tickets/cash_games_tickets_view_page.h"
#include "app/tickets/mtt_ticket_details_view.h"
#include "app/tickets/playthrough_bonus_view_page.h"
#include "app/tickets/sng_ticket_details_view.h"
#include "app/tickets/talmir_lobby_sdi_tickets_view.h"
#include "app/tickets/ticket_details_view_factories.h"
#include "app/tickets/tickets_category_page_factories.h"
#include "app/tickets/tournament_tickets_view_page.h"
#include "app/tickets/tridora_ticket_details_view.h"

void RegisterTicketsViews(CLobbySDIContainerChildViews& views) {
  views.Set(CTalmirLobbySDITicketsView::kViewType, [] { return std::make_shared<CTalmirLobbySDITicketsView>(); });
  views.Set(CPlaythroughBonusViewPage::kViewType, [] { return std::make_shared<CPlaythroughBonusViewPage>(); });
  TalmirGetSelectorSubPageFactories().Set(
      CLobbyGameSelectorSubPageFactories::kTicketsView,
      [](const STalmirSelectorServices& services) -> std::unique_ptr<ILobbyGameSelectorSubPage> {
        return std::make_unique<CTalmirLobbySDITicketsView>(services, true);
      });
}

void RegisterTicketsCategoryPages() {
  CTicketsCategoryPageFactories& pages = TalmirGetTicketsCategoryPageFactories();
  pages.Set(CCashGamesTicketsViewPage::kCategoryType, [](const STalmirSelectorServices& services) {
    return std::make_unique<CCashGamesTicketsViewPage>(services);
  });
  for (const auto kind : {CTournamentTicketsViewPage::EKind::Jackpot, CTournamentTicketsViewPage::EKind::SitAndGo,
                          CTournamentTicketsViewPage::EKind::Tournament})
    pages.Set(CTournamentTicketsViewPage::CategoryTypeOf(kind), [kind](const STalmirSelectorServices& services) {
      return std::make_unique<CTournamentTicketsViewPage>(kind, services);
    });
  CTicketDetailsViewFactories& details = TalmirGetTicketDetailsViewFactories();
  details.Set(CCashGamesTicketsViewPage::kCategoryType, [](const STalmirSelectorServices& services) {
    return std::make_unique<CCashGamesTicketDetailsView>(services);
  });
  details.Set(
      CTournamentTicketsViewPage::CategoryTypeOf(CTournamentTicketsViewPage::EKind::Jackpot),
      [](const STalmirSelectorServices& services) { return std::make_unique<CTridoraTicketDetailsView>(services); });
  details.Set(
      CTournamentTicketsViewPage::CategoryTypeOf(CTournamentTicketsViewPage::EKind::SitAndGo),
      [](const STalmirSelectorServices& services) { return std::make_unique<CSngTicketDetailsView>(services); });
  details.Set(
      CTournamentTicketsViewPage::CategoryTypeOf(CTournamentTicketsViewPage::EKind::Tournament),
      [](const STalmirSelectorServices& services) { return std::make_unique<CMttTicketDetailsView>(services); });
}

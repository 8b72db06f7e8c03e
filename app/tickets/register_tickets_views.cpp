#include "app/tickets/register_tickets_views.h"

#include <memory>

#include "app/lobby/lobby_sdi_container_child_views.h"
#include "app/selectors/lobby_game_selector_sub_page_factories.h"
#include "app/tickets/talmir_lobby_sdi_tickets_view.h"

void RegisterTicketsViews(CLobbySDIContainerChildViews& views) {
  views.Set(CTalmirLobbySDITicketsView::kViewType, [] { return std::make_shared<CTalmirLobbySDITicketsView>(); });
  TalmirGetSelectorSubPageFactories().Set(
      CLobbyGameSelectorSubPageFactories::kTicketsView,
      [](const STalmirSelectorServices& services) -> std::unique_ptr<ILobbyGameSelectorSubPage> {
        return std::make_unique<CTalmirLobbySDITicketsView>(services, true);
      });
}

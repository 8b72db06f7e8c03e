#include "app/selectors/register_game_selector_pages.h"

#include <memory>

#include "app/lobby/lobby_sdi_container_child_views.h"
#include "app/selectors/lobby_games_selector_cash_games_page.h"
#include "app/selectors/lobby_games_selector_lumora20_page.h"
#include "app/selectors/lobby_games_selector_mtt_page.h"
#include "app/selectors/lobby_games_selector_sng_page.h"
#include "app/selectors/lobby_games_selector_tri_dora_page.h"

void RegisterGameSelectorPages(CLobbySDIContainerChildViews& views) {
  views.Set(CLobbyGamesSelectorSngPage::kViewType, [] { return std::make_shared<CLobbyGamesSelectorSngPage>(); });
  views.Set(CLobbyGamesSelectorTriDoraPage::kViewType,
            [] { return std::make_shared<CLobbyGamesSelectorTriDoraPage>(); });
  views.Set(CLobbyGamesSelectorMttPage::kViewType, [] { return std::make_shared<CLobbyGamesSelectorMttPage>(); });
  views.Set(CLobbyGamesSelectorLumora20Page::kViewType,
            [] { return std::make_shared<CLobbyGamesSelectorLumora20Page>(); });
  views.Set(CLobbyGamesSelectorCashGamesPage::kViewType,
            [] { return std::make_shared<CLobbyGamesSelectorCashGamesPage>(); });
}

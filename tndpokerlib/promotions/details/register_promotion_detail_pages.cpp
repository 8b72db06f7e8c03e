#include "tndpokerlib/promotions/details/register_promotion_detail_pages.h"

#include <memory>

#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/promotions/details/bingo_promo_view_history_list_data_provider.h"
#include "tndpokerlib/promotions/details/days_of_christmas_promo_full_view_popup.h"
#include "tndpokerlib/promotions/details/days_of_promo_view_page.h"
#include "tndpokerlib/promotions/details/french_cup_promo_view_page.h"
#include "tndpokerlib/promotions/details/generic_missions_promo_view_context_page.h"
#include "tndpokerlib/promotions/details/generic_missions_promo_view_details_page.h"
#include "tndpokerlib/promotions/details/leaderboards_promo_view_context_page.h"
#include "tndpokerlib/promotions/details/leaderboards_promo_view_details_page.h"
#include "tndpokerlib/promotions/details/sports_predictor_promo_predictions_view.h"
#include "tndpokerlib/promotions/details/team_collector_promo_full_view_popup.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace tndpokerlib {

void RegisterPromotionDetailPages() {
  STndPromotionDetailFactories& factories = TndGetPromotionDetailFactories();
  factories.daysOfPromoPage = [] { return std::make_shared<CDaysOfPromoViewPage>(); };
  TndGetPromotionPageCreators().byId["daysofpromo"] = factories.daysOfPromoPage;
  factories.daysOfChristmasFullViewPopup = [] {
    return std::make_shared<CDaysOfChristmasPromoFullViewPopup>(TndGetPokerDataStore());
  };
  factories.missionsDetailsPage = [] {
    return std::make_shared<CGenericMissionsPromoViewDetailsPage>(TndGetPokerDataStore());
  };
  factories.missionsContextPage = [] {
    return std::make_shared<CGenericMissionsPromoViewContextPage>(TndGetPokerDataStore());
  };
  factories.frenchCupPage = [] { return std::make_shared<CFrenchCupPromoViewPage>(TndGetPokerDataStore()); };
  TndGetPromotionPageCreators().byId["frenchcup"] = factories.frenchCupPage;
  factories.leaderboardsContextPage = [] {
    return std::make_shared<CLeaderboardsPromoViewContextPage>(TndGetPokerDataStore());
  };
  factories.leaderboardsDetailsPage = [] {
    return std::make_shared<CLeaderboardsPromoViewDetailsPage>(TndGetPokerDataStore());
  };
  factories.bingoHistoryListDataProvider = [] { return std::make_shared<CBingoPromoViewHistoryListDataProvider>(); };
  factories.teamCollectorFullViewPopup = [] {
    return std::make_shared<CTeamCollectorPromoFullViewPopup>(TndGetPokerDataStore());
  };
  factories.sportsPredictionsView = [] { return std::make_shared<CSportsPredictorPromoPredictionsView>(); };
}

}  // namespace tndpokerlib

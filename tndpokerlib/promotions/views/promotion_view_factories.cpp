#include "tndpokerlib/promotions/views/promotion_view_factories.h"

#include "tndpokerlib/promotions/views/bonus_time_promo_view_page.h"
#include "tndpokerlib/promotions/views/combined_promotions_view.h"
#include "tndpokerlib/promotions/views/days_of_christmas_promo_view_page.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_provider.h"
#include "tndpokerlib/promotions/views/generic_missions_promo_view_pages.h"
#include "tndpokerlib/promotions/views/leaderboards_promo_view_pages.h"
#include "tndpokerlib/promotions/views/lobby_single_static_promo_banner_page.h"
#include "tndpokerlib/promotions/views/team_collector_promo_view_page.h"
#include "tndpokerlib/promotions/views/tridora_boost_promo_view_pages.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tndpokerlib {

STndPromotionPageCreators& TndGetPromotionPageCreators() {
  static STndPromotionPageCreators creators;
  return creators;
}

STndPromotionDetailFactories& TndGetPromotionDetailFactories() {
  static STndPromotionDetailFactories factories;
  return factories;
}

void RegisterPromotionViews(STndTableControlFactories& tables) {
  STndPromotionPageCreators& creators = TndGetPromotionPageCreators();
  creators.byId["tridoboost"] = [] { return std::make_shared<CTridoraBoostPromoViewPages>(); };
  creators.byId["bonustime"] = [] { return std::make_shared<CBonusTimePromoViewPage>(); };
  creators.byId["leaderboard"] = [] { return std::make_shared<CLeaderboardsPromoViewPages>(); };
  TndGetPromoBannerPageCreators()[kPromoBannerTypeStaticSingle] = [] {
    return std::make_shared<CLobbySingleStaticPromoBannerPage>();
  };
  creators.missions = [] { return std::make_shared<CGenericMissionsPromoViewPages>(TndGetPokerDataStore()); };
  creators.byId["teamcollector"] = [] { return std::make_shared<CTeamCollectorPromoViewPage>(TndGetPokerDataStore()); };
  for (const char* id : {"daysOfChristmas", "daysOfChristmasFr"}) {
    creators.byId[id] = [] { return std::make_shared<CDaysOfChristmasPromoViewPage>(TndGetPokerDataStore()); };
  }
  tables.combinedPromotionsView = [](ITndPokerTable&) -> std::shared_ptr<ITndAppCommonUIView> {
    return std::make_shared<CCombinedPromotionsView>();
  };
}

}  // namespace tndpokerlib

#include "tndpokerlib/promotions/views/promotion_view_factories.h"

#include "tndpokerlib/promotions/views/tridora_launch_promo_view_pages.h"
#include "tndpokerlib/promotions/views/bingo_promo_view_page.h"
#include "tndpokerlib/promotions/views/bonus_time_promo_view_page.h"
#include "tndpokerlib/promotions/views/combined_promotions_view.h"
#include "tndpokerlib/promotions/views/days_of_christmas_promo_view_page.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_provider.h"
#include "tndpokerlib/promotions/views/generic_missions_promo_view_pages.h"
#include "tndpokerlib/promotions/views/high_hand_promo_view_pages.h"
#include "tndpokerlib/promotions/views/leaderboards_promo_view_pages.h"
#include "tndpokerlib/promotions/views/lobby_single_static_promo_banner_page.h"
#include "tndpokerlib/promotions/views/poker_bo_defined_banner_page.h"
#include "tndpokerlib/promotions/views/tridora21_banner_page.h"
#include "tndpokerlib/promotions/views/tridora_promo_banner_page.h"
#include "tndpokerlib/promotions/views/prize_drop_promo_view_pages.h"
#include "tndpokerlib/promotions/views/team_collector_promo_view_page.h"
#include "tndpokerlib/promotions/views/tridora_boost_promo_view_pages.h"
#include "tndpokerlib/promotions/views/generic_promo_games_promo_view_pages.h"
#include "tndpokerlib/promotions/views/sports_predictor_promo_view_page.h"
#include "tndpokerlib/promotions/ipoker_promotion_games_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tndpokerlib {

namespace {

// Null while no games manager runs: the game pages then hide their play buttons.
ITndPokerPromotionGamesManager* PromotionGamesManager() {
  ITndPokerPromotionGamesManager* games = nullptr;
  TndQueryPokerService(kPromotionGamesManagerGuid, &games);
  return games;
}

}  // namespace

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
  creators.byId["besthands"] = [] { return std::make_shared<CHighHandPromoViewPages>(); };
  creators.byId["prizedrop"] = [] { return std::make_shared<CPrizeDropPromoViewPages>(); };
  creators.byId["bingopromo"] = [] { return std::make_shared<CBingoPromoViewPage>(); };
  creators.byId["tridorapromo"] = [] { return std::make_shared<CTridoraLaunchPromoViewPages>(); };
  creators.byId["leaderboard"] = [] { return std::make_shared<CLeaderboardsPromoViewPages>(); };
  TndGetPromoBannerPageCreators()[kPromoBannerTypeStaticSingle] = [] {
    return std::make_shared<CLobbySingleStaticPromoBannerPage>();
  };
  TndGetPromoBannerPageCreators()[kPromoBannerTypeBackOffice] = [] {
    return std::make_shared<CPokerBODefinedBannerPage>();
  };
  TndGetPromoBannerPageCreators()[kPromoBannerTypeTridoraPromo] = [] {
    return std::make_shared<CTridoraPromoBannerPage>();
  };
  TndGetPromoBannerPageCreators()[kPromoBannerTypeTridora21] = [] { return std::make_shared<CTridora21BannerPage>(); };
  creators.tokenWheelBannerPage = [](const CTndVariant& creationData,
                                     const std::shared_ptr<libvint::IDisplayObject>& parent) {
    auto page = std::make_shared<CTridora21BannerPage>();
    page->SetPageData(creationData);
    page->SetParentObject(parent.get());
    return page;
  };
  creators.missions = [] { return std::make_shared<CGenericMissionsPromoViewPages>(TndGetPokerDataStore()); };
  for (const char* id : {"pokerflips", "lumoraflips", "penalty", "ragstoriches"}) {
    creators.byId[id] = [] {
      return std::make_shared<CGenericPromoGamesPromoViewPages>(TndGetPokerDataStore(), PromotionGamesManager());
    };
  }
  creators.byId["tridora21"] = [] {
    return std::make_shared<CTridora21PromoViewPage>(TndGetPokerDataStore(), PromotionGamesManager());
  };
  creators.byId["sportspredictor"] = [] { return std::make_shared<CSportsPredictorPromoViewPage>(); };
  creators.byId["teamcollector"] = [] { return std::make_shared<CTeamCollectorPromoViewPage>(TndGetPokerDataStore()); };
  for (const char* id : {"daysOfChristmas", "daysOfChristmasFr"}) {
    creators.byId[id] = [] { return std::make_shared<CDaysOfChristmasPromoViewPage>(TndGetPokerDataStore()); };
  }
  tables.combinedPromotionsView = [](ITndPokerTable&) -> std::shared_ptr<ITndAppCommonUIView> {
    return std::make_shared<CCombinedPromotionsView>();
  };
}

}  // namespace tndpokerlib

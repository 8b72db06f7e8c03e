#include "tndpokerlib/promotions/promotion_kinds.h"

#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"

namespace tndpokerlib {

namespace {

const SPromotionKind kKinds[] = {
    {"missions", "CPromotionProviderMissions", ""},
    {"leaderboard", "CPromotionProviderLeaderboards", ""},
    {"tridorapromo", "CPromotionProviderTridoraPromo", kTridoraPromoItemInterfaceId},
    {"besthands", "CPromotionProviderHighHandPromo", ""},
    {"prizedrop", "CPromotionProviderPrizeDropPromo", kPrizeDropItemInterfaceId},
    {"promogames", "CPromotionProviderTokensTiersPromoGames", kTridora21ItemInterfaceId},
    {"daysOfChristmas", "CPromotionProviderDaysOfChristmas", ""},
    {"daysOfChristmasFr", "CPromotionProviderDaysOfChristmas", ""},
    {"daysofpromo", "CPromotionProviderDaysOfPromo", kDaysOfPromoItemInterfaceId},
    {"teamcollector", "CPromotionProviderTeamCollector", ""},
    {"tridoboost", "CPromotionProviderTridoBoost", kTridoBoostItemInterfaceId},
    {"frenchcup", "CPromotionProviderFrenchCup", ""},
    {"dailyspecials", "CDailySpecialsPromotionProvider", kDailySpecialsPromotionProviderItemId},
    {"bingopromo", "CPromotionProviderBingo", kBingoItemInterfaceId},
    {"sportspredictor", "CPromotionProviderSportsPredictor", kSportsPredictorItemInterfaceId},
    {"bonustime", "CPromotionProviderBonusTime", kBonusTimeItemInterfaceId},
};

const SPromotionKind kVirtualKind = {"virtual", "CVirtualPromoPromotionProviderBase", kVirtualPromoItemInterfaceId};

}  // namespace

const SPromotionKind* TndFindPromotionKind(const TTndString<char>& id, bool entryIsVirtual) {
  for (const SPromotionKind& kind : kKinds)
    if (id == kind.id) return &kind;
  return entryIsVirtual ? &kVirtualKind : nullptr;
}

}  // namespace tndpokerlib

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/e2e/lobby_client_run.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_service.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using namespace tndpokerlib;

IPromotionsHelperService* Hub() {
  ITndPokerLibService* found = nullptr;
  TndQueryPokerService(kPromotionsHelperServiceGuid, &found);
  return dynamic_cast<IPromotionsHelperService*>(found);
}

ITndPokerPromoBannersService* Banners() {
  ITndPokerLibService* found = nullptr;
  TndQueryPokerService(kPokerPromoBannersServiceGuid, &found);
  return dynamic_cast<ITndPokerPromoBannersService*>(found);
}

template <class TItem>
TItem* Item(IPromotionsHelperService& hub, const char* interfaceId) {
  void* found = nullptr;
  return hub.QueryItemInterface(interfaceId, false, &found) ? static_cast<TItem*>(found) : nullptr;
}

std::string Names(ITndPokerPromoBannersService& banners, const char* category) {
  std::vector<SPromoBannerEntry> out;
  banners.GetBanners(category, true, out);
  std::string names;
  for (const SPromoBannerEntry& banner : out) names += (names.empty() ? "" : " ") + std::string(banner.name.c_str());
  return names;
}

// Logged in to the double over prosody with its promotions: the first
// opt-ins bring the jackpot launch promotion and the token wheel's three
// parts (108728, the wheel's item raised with 109019); a "campaignUpdate"
// naming the instance of a table that is not open is announced at once
// (109048), its consumption posts 109047, the wheel's banner provider
// posts 109018, and the carousel's banners come in provider order.
TEST(JackpotPromotionsEndToEndTest, TheTokenWheelsProgressTravelsFromTheDoubleToTheBanners) {
  CLobbyClientRun run({"--promotions"});
  ASSERT_TRUE(run.IsReady());
  enum { kItems, kPushed, kAnnounced, kConsumed, kDone } step = kItems;
  std::string banners;
  STridora21ProgressUpdate update;
  int32_t progressBefore = 0;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !run.StartupDestroyed()) return false;
    IPromotionsHelperService* hub = Hub();
    ITndPokerPromoBannersService* service = Banners();
    if (hub == nullptr || service == nullptr || !hub->IsStarted() || !hub->AreOptInsKnown()) return false;
    auto* wheel = Item<IPromotionProviderItemTridora21>(*hub, kTridora21ItemInterfaceId);
    auto* launch = Item<IPromotionProviderItemTridoraPromo>(*hub, kTridoraPromoItemInterfaceId);
    switch (step) {
      case kItems:
        if (wheel == nullptr || launch == nullptr || !wheel->HasAttemptsLeft() || !launch->IsAvailable(nullptr))
          return false;
        if (run.Received(VRM_TNDPOKERLIB_PROMO_BANNERS_CHANGED) < 1) return false;
        progressBefore = run.Received(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS);
        EXPECT_TRUE(run.Double().SendToClient("promogame@poker.localhost", R"({"tags": ["campaignUpdate"],
            "payLoad": {"tridora21": {"progressStates": [{"tridoras": [2, 3]}, {}, {}], "customData":
            {"instance": "tr4713", "multiplier": 3, "collectedMultiplier": 5, "dailyAttempts": [2, 5]}}}})"));
        step = kPushed;
        return false;
      case kPushed:
        if (run.Received(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY) < 1) return false;
        EXPECT_TRUE(wheel->GetProgressUpdate(1, update));
        step = kAnnounced;
        return false;
      case kAnnounced:
        wheel->ConsumeProgressUpdate(1);
        step = kConsumed;
        return false;
      case kConsumed:
        if (run.Received(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS) <= progressBefore) return false;
        banners = Names(*service, "tridora");
        step = kDone;
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(step, kDone) << run.Log();
  EXPECT_GE(run.Received(VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED), 1);
  EXPECT_GE(run.Received(VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED), 1);
  EXPECT_EQ(std::string(update.instance.c_str()), "tr4713");
  EXPECT_EQ(update.multiplier, 3);
  EXPECT_EQ(banners, "__tridora21 __tridoraPromo") << "equal keys in provider order; the fixed banner is the fallback";
}

}  // namespace

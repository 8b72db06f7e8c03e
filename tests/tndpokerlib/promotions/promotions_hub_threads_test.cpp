#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/data/poker_db_bingo_promo_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ibingo_promotion_provider_item.h"
#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;

// Deliveries and logins on the message thread, timers on the render thread
// and item queries on two view threads, all at once: the sanitizers see
// every shared member touched from several threads.
TEST(PromotionsHubThreadsTest, DeliveriesTimersAndViewQueriesRunAtOnce) {
  CPromotionsHubHarness h;
  CTndPokerDBBingoPromoTable bingo(&h.store, &h.data.poster);
  bingo.SetChangeMessageId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED);
  h.store.tables[kBingoPromoTableGuid] = static_cast<ITndPokerBingoPromoTable*>(&bingo);
  h.store.Login(R"({"jurisdiction": "DK", "tokendata": {"bonusoptout": false},
      "promoeligibility": {"vp": {"start": 1001, "stop": 1003}}})");
  auto* hub = h.MakeHub();
  ASSERT_TRUE(hub->Init(CPromotionsHubHarness::Configuration(R"([
      {"id": "vp", "icon": "v", "virtual": true},
      {"id": "bingopromo", "icon": "b", "statusMessages": [108740]},
      {"id": "bonustime", "icon": "t"}])")));

  std::atomic<bool> done{false};
  std::thread timers([&] {
    while (!done.load()) h.Pass(1);
  });
  std::vector<std::thread> views;
  for (int i = 0; i < 2; ++i) {
    views.emplace_back([&] {
      while (!done.load()) {
        for (IPromotionProviderItem* item : hub->CollectItems(nullptr, true)) {
          TTndString<char> text;
          item->GetTitle(text);
          item->GetPriority();
          item->GetEndTime();
          item->IsOptInAllowed();
        }
        TTndString<char> category;
        hub->FindOptInCategory("promo", category);
        hub->GetOptInState("promoA");
        hub->HasAvailableItems(nullptr);
        void* found = nullptr;
        if (hub->QueryItemInterface(kBonusTimeItemInterfaceId, false, &found)) {
          auto* bonus = static_cast<IBonusTimePromotionProviderItem*>(found);
          bonus->HasVerifiedToken("t1");
          bonus->GetTheme();
        }
        if (hub->QueryItemInterface(kBingoItemInterfaceId, false, &found))
          static_cast<IBingoPromotionProviderItem*>(found)->RequestHistory();
      }
    });
  }
  for (int round = 0; round < 40; ++round) {
    hub->Start();
    h.Push(R"({"tags": ["getoptins", "ok"], "payLoad": {"optableIn": ["promoA-1", "promoB"], "optedIn": ["x"]}})");
    h.Push(R"({"tags": ["selectoptin", "ok"], "payLoad": {"optInCategory": "promoB", "optInChoice": true}})");
    h.Push(R"({"tags": ["bonustime"], "payLoad": {"start": 0, "end": 99999, "eligibleGames": {"tridoras": [7]}}})");
    h.Push(R"({"tags": ["verifytokenstatus", "ok"], "payLoad": {"instance": "t1", "token": "k"}})");
    bingo.ApplyServerMessage(ParseJson(R"({"startingTime": 1, "endingTime": 99999, "tiers": [{"boardId": )" +
                                       std::to_string(round + 1) + "}]}"),
                             "bingopromo");
    hub->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED, CTndVariant());
    h.engineEvents.DispatchEventWith("app_resume", false, nullptr);
    hub->Stop();
  }
  done = true;
  timers.join();
  for (std::thread& view : views) view.join();
  hub->Shutdown();
  EXPECT_FALSE(hub->IsStarted());
}

}  // namespace
}  // namespace tndpokerlib

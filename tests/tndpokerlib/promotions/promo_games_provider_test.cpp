#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/poker_db_promo_games_container_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/providers/promotion_provider_item_tridora21.h"
#include "tndpokerlib/services/poker_tables_manager.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/services/table_services_context.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;

constexpr const char* kProviders = R"([{"id": "promogames", "icon": "pg", "langIdTitlePrefix": "promoGames.",
    "defaultReadMoreLinkId": "promoGamesInfo", "customDefData": {"cpViewBannerTextures": ["base.png"], "tint": 3},
    "items": [{"id": "tridora21", "icon": "wheel", "langIdPromoTitle": "tridora21.title",
               "customDefData": {"providerItem": {"progressUpdateRequestTimeout": 2.7}}},
              {"id": "penalty2", "cpViewBannerTextures": ["own.png"]}]}])";

// The promo-games container of a real store, the user settings, a tables
// manager with no open table, and the hub over the "promogames" entry. Every
// game is visible until 5000 s from now and runs until 4000 s from now.
class PromoGamesProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game's table reads the server clock itself.
    m_h.now = TndGetServerTime();
    m_visibleEnd = m_h.now.load() + 5000;
    m_h.store.tables[kPromoGamesContainerTableGuid] = static_cast<ITndPokerDBPromoGamesContainerTable*>(&m_container);
    m_h.store.tables[kUserSettingsTableGuid] = static_cast<ITndCommonDBUserSettingsTable*>(&m_settings);
    m_h.findOther = [this](const char* guid) -> ITndPokerLibService* {
      return withTables && std::string(guid) == kTablesManagerGuid ? &m_tables : nullptr;
    };
  }

  bool Begin(const char* providers = kProviders) {
    m_hub = m_h.MakeHub();
    return m_hub->Init(CPromotionsHubHarness::Configuration(providers)) && m_hub->Start();
  }

  // A promo-game push as the data store applies it, then as the services see it.
  void Push(const char* tag, const std::string& payLoad) {
    const size_t since = m_h.data.poster.Posted().size();
    const std::string body = std::string(R"({"tags": [")") + tag + R"("], "payLoad": )" + payLoad + "}";
    m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, testing::ServerMessage(body));
    m_container.ApplyServerMessage(ParseJson(payLoad), tag);
    const std::vector<testing::SPosted> posted = m_h.data.poster.Posted();
    for (size_t i = since; i < posted.size(); ++i)
      if (posted[i].id == VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED)
        m_hub->OnMessage(nullptr, posted[i].id, posted[i].data);
  }

  // A game's three parts; the container announces it once all are known.
  void Describe(const char* id, int tokens = 0) {
    const std::string key = std::string(R"({")") + id + R"(": )";
    Push("promoInfo", key + R"({"tiers": [{"tridoras": [7]}, [3]], "visibleStartingTime": )" + At(-100) +
                          R"(, "visibleEndingTime": )" + At(5000) + R"(, "startingTime": )" + At(-100) +
                          R"(, "endingTime": )" + At(4000) + "}}");
    Push("promogameupdate", key + R"({"tokensAvailable": [)" + std::to_string(tokens) + ", 0]}}");
    Push("campaignUpdate", key + R"({"progressStates": [{"tridoras": [0, 3]}, {}]}})");
  }

  // A "getoptins" reply as the hub reads it.
  void OptIns(const std::string& payLoad) {
    m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     testing::ServerMessage(R"({"tags": ["getoptins", "ok"], "payLoad": )" + payLoad + "}"));
  }

  // A finished jackpot game at `instance`, as the double sends it.
  void CampaignUpdate(const std::string& instance, const std::string& extra = "") {
    Push("campaignUpdate", R"({"tridora21": {"progressStates": [{"tridoras": [1, 3]}, {}], "customData":
        {"instance": ")" + instance +
                               R"(", "multiplier": 4, "collectedMultiplier": 9, "dailyAttempts": [2, 5])" + extra +
                               "}}}");
  }

  IPromotionProviderItemTridora21* Wheel() {
    void* found = nullptr;
    return m_hub->QueryItemInterface(kTridora21ItemInterfaceId, false, &found)
               ? static_cast<IPromotionProviderItemTridora21*>(found)
               : nullptr;
  }

  std::string At(int64_t delta) const { return std::to_string(m_h.now.load() + delta); }

  IPromotionProvider* Provider() { return m_hub->GetProvider("promogames", false); }

  std::vector<std::string> Posts(uint32_t id) { return m_h.Posts(id); }

  CPromotionsHubHarness m_h;
  CTndPokerDBPromoGamesContainerTable m_container{&m_h.store, &m_h.data.poster};
  CTndCommonDBUserSettingsTable m_settings{nullptr, m_h.data.Context()};
  CTndPokerTablesManager m_tables{STndTableServicesContext()};
  bool withTables = true;
  int64_t m_visibleEnd = 0;
  CPromotionsHelperService* m_hub = nullptr;
};

TEST_F(PromoGamesProviderTest, OnlyConfiguredGamesBecomeItemsAndEveryRefreshAnnouncesTheProvider) {
  ASSERT_TRUE(Begin());
  m_h.Mark();
  Describe("penalty");
  Describe("tridora21");
  std::vector<IPromotionProviderItem*> all;
  ASSERT_TRUE(Provider()->GetAllItems(all));
  ASSERT_EQ(1u, all.size()) << "\"penalty\" has no items entry";
  ASSERT_NE(nullptr, Wheel()) << "tridora21 is the token-wheel item";
  EXPECT_EQ(static_cast<IPromotionProviderItem*>(nullptr), Provider()->FindItem("penalty"));
  const std::vector<std::string> states = Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED);
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(R"({"active":true,"id":"promogames"})", states.back());
  EXPECT_EQ(2, static_cast<int>(states.size())) << "one per 108728, each game announced once complete";

  TTndString<char> text;
  ASSERT_TRUE(Wheel()->GetIcon(text));
  EXPECT_EQ("wheel", std::string(text.c_str()));
  ASSERT_TRUE(Wheel()->GetReadMoreLinkId(text));
  EXPECT_EQ("promoGamesInfo", std::string(text.c_str()));
  EXPECT_EQ(m_visibleEnd, Wheel()->GetEndTime());
  EXPECT_EQ(m_visibleEnd, Wheel()->GetVisibleEndTime());
  EXPECT_EQ(m_visibleEnd - 1000, Wheel()->GetEndingTime());
  EXPECT_TRUE(Wheel()->IsGameIncluded(7));
  EXPECT_TRUE(Wheel()->IsGameIncluded(3)) << "a list for every table type";
  EXPECT_FALSE(Wheel()->IsGameIncluded(9));
}

TEST_F(PromoGamesProviderTest, AnItemEntryWithOnlyBannerTexturesTakesTheProvidersDataWithThem) {
  ASSERT_TRUE(Begin());
  Describe("penalty2");
  IPromotionProviderItem* item = Provider()->FindItem("penalty2");
  ASSERT_NE(nullptr, item);
  EXPECT_EQ(R"({"cpViewBannerTextures":["own.png"],"tint":3})", testing::ToJson(item->GetCustomDefData()));
  TTndString<char> icon;
  ASSERT_TRUE(item->GetIcon(icon));
  EXPECT_EQ("pg", std::string(icon.c_str())) << "the provider's icon";
  void* wheel = nullptr;
  EXPECT_FALSE(item->QueryInterface(kTridora21ItemInterfaceId, &wheel));
}

TEST_F(PromoGamesProviderTest, ActivationIsRaisedOncePerRunAndOnlyWhenTheTokenTotalGrows) {
  m_settings.SetValue("promoGameReactivation-tridora21", TndRecord::UInt64Value(m_visibleEnd));
  ASSERT_TRUE(Begin());
  m_h.Mark();
  Describe("tridora21", 2);
  ASSERT_NE(nullptr, Wheel());
  EXPECT_FALSE(Wheel()->IsActivated()) << "dismissed in this run before";
  EXPECT_TRUE(Posts(VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED).empty());
  Push("promogameupdate", R"({"tridora21": {"tokensAvailable": [3, 0]}})");
  EXPECT_TRUE(Wheel()->IsActivated());
  EXPECT_EQ(std::vector<std::string>{"tridora21"}, Posts(VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED));

  m_h.Mark();
  Wheel()->Deactivate();
  Wheel()->Deactivate();
  EXPECT_EQ(1u, Posts(VRM_TNDPOKERLIB_PROMOTION_ITEM_DEACTIVATED).size());
  EXPECT_TRUE(Provider()->HasActivatedItems() == false);
}

TEST_F(PromoGamesProviderTest, ANewRunRaisesTheItemOnceAndALoweringHoldsUntilTheRunEnds) {
  ASSERT_TRUE(Begin());
  m_h.Mark();
  Describe("tridora21", 2);
  ASSERT_NE(nullptr, Wheel());
  EXPECT_TRUE(Wheel()->IsActivated()) << "first evaluation before the visible end";
  EXPECT_EQ(std::vector<std::string>{"tridora21"}, Posts(VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED));
  Wheel()->Deactivate();
  CTndVariant stored;
  ASSERT_TRUE(m_settings.GetValue("promoGameReactivation-tridora21", stored));
  EXPECT_EQ(static_cast<uint64_t>(m_visibleEnd), stored.ToUInt64());

  // The next login in the same run.
  m_hub->Stop();
  m_h.Mark();
  ASSERT_TRUE(m_hub->Start());
  ASSERT_NE(nullptr, Wheel());
  EXPECT_FALSE(Wheel()->IsActivated());
  EXPECT_TRUE(Posts(VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED).empty());
  Push("promogameupdate", R"({"tridora21": {"tokensAvailable": [2, 0]}})");
  EXPECT_FALSE(Wheel()->IsActivated()) << "the same total";
}

TEST_F(PromoGamesProviderTest, TwoFinishedGamesAtClosedTablesAreAnnouncedOneAfterTheOther) {
  ASSERT_TRUE(Begin());
  Describe("tridora21");
  IPromotionProviderItemTridora21* wheel = Wheel();
  ASSERT_NE(nullptr, wheel);
  m_h.Mark();
  CampaignUpdate("inst-a", R"(, "winToken": 1)");
  CampaignUpdate("inst-b");
  EXPECT_EQ(std::vector<std::string>{"1"}, Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY));
  EXPECT_TRUE(Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS).empty()) << "108728 is ignored while updates wait";
  STridora21ProgressUpdate update;
  ASSERT_TRUE(wheel->GetProgressStep(1, update));
  EXPECT_EQ("inst-a", std::string(update.instance.c_str()));
  EXPECT_EQ(1, update.winToken);
  EXPECT_EQ(5, update.dailyAttemptsLimit);
  EXPECT_FALSE(wheel->GetProgressUpdate(3, update));

  EXPECT_FALSE(wheel->ConsumeProgressUpdate(1));
  EXPECT_EQ(9, wheel->GetCollectedMultiplier());
  EXPECT_EQ(std::vector<int32_t>{4}, wheel->GetRecentMultipliers());
  EXPECT_EQ(2, wheel->GetDailyAttempts().done);
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY));
  EXPECT_EQ(1u, Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS).size());

  // Nobody consumes the second: its time-out, 2.7 s configured, runs after 2 s.
  m_h.Mark();
  m_h.data.juggler.AdvanceTime(1999);
  EXPECT_TRUE(Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS).empty());
  m_h.data.juggler.AdvanceTime(1);
  EXPECT_EQ(1u, Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS).size());
  EXPECT_FALSE(wheel->GetProgressUpdate(2, update));
  EXPECT_EQ(std::vector<int32_t>{}, wheel->GetRecentMultipliers()) << "the last one gone: the table's values again";
}

TEST_F(PromoGamesProviderTest, AnOpenTableHoldsItsUpdateUntilItIsReadyOrTheStartGuardRunsOut) {
  withTables = false;  // without a tables manager every table counts as open
  ASSERT_TRUE(Begin());
  Describe("tridora21");
  IPromotionProviderItemTridora21* wheel = Wheel();
  ASSERT_NE(nullptr, wheel);
  m_h.Mark();
  CampaignUpdate("inst-a", R"(, "winToken": 0)");
  EXPECT_TRUE(Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY).empty());
  m_h.data.juggler.AdvanceTime(4999);
  EXPECT_TRUE(Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY).empty());
  m_h.data.juggler.AdvanceTime(1);
  EXPECT_EQ(std::vector<std::string>{"1"}, Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY))
      << "the start guard";
  EXPECT_TRUE(wheel->NotifyInstanceReady("inst-a")) << "an announced update keeps its time-out";
  m_h.data.juggler.AdvanceTime(5999);
  EXPECT_TRUE(Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS).empty());
  m_h.data.juggler.AdvanceTime(1);
  EXPECT_EQ(1u, Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS).size()) << "6 s with a win token";

  // Ready before its update arrives: announced at once, and only once.
  EXPECT_FALSE(wheel->TrackTableInstance("inst-b"));
  m_h.Mark();
  CampaignUpdate("inst-b");
  EXPECT_EQ(std::vector<std::string>{"2"}, Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY));
  wheel->ConsumeProgressUpdate(2);

  // A table that closed first takes its readiness with it.
  EXPECT_FALSE(wheel->NotifyInstanceReady("inst-c"));
  m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant("inst-c"));
  m_h.Mark();
  CampaignUpdate("inst-c");
  EXPECT_TRUE(Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY).empty());
  EXPECT_FALSE(wheel->NotifyInstanceReady(""));
}

TEST_F(PromoGamesProviderTest, MalformedOrForeignUpdatesAreIgnoredAndTheQueueIsBounded) {
  ASSERT_TRUE(Begin());
  Describe("tridora21");
  IPromotionProviderItemTridora21* wheel = Wheel();
  m_h.Mark();
  Push("campaignUpdate", R"({"tridora21": {"customData": {"instance": ""}}})");
  Push("campaignUpdate", R"({"tridora21": {"customData": ["inst"]}})");
  Push("campaignUpdate", R"({"other": {"customData": {"instance": "x"}}})");
  Push("promoInfo", R"({"tridora21": {"customData": {"instance": "x"}}})");
  m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                   testing::ServerMessage(R"({"tags": ["campaignUpdate"], "payLoad": {"tridora21": {"customData":
                       {"instance": "x"}}}})",
                                          true));
  EXPECT_TRUE(Posts(VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY).empty());

  CampaignUpdate("first", R"(, "dailyAttempts": [1, 2, 3])");
  STridora21ProgressUpdate update;
  ASSERT_TRUE(wheel->GetProgressUpdate(1, update));
  EXPECT_EQ(0, update.dailyAttemptsDone) << "three elements";
  EXPECT_EQ(0, update.dailyAttemptsLimit);
  for (size_t i = 1; i < CPromotionProviderItemTridora21::kMaxPendingUpdates; ++i) CampaignUpdate("next");
  EXPECT_TRUE(wheel->GetProgressUpdate(1, update)) << "64 pending fit";
  CampaignUpdate("one too many");
  EXPECT_FALSE(wheel->GetProgressUpdate(1, update)) << "the oldest is applied when full";
  EXPECT_EQ(std::vector<int32_t>{4}, wheel->GetRecentMultipliers());
  EXPECT_TRUE(wheel->GetProgressUpdate(2, update));
}

TEST_F(PromoGamesProviderTest, AttemptsNeedTheOptInDoneAndDailyAttemptsLeft) {
  // The session says opt-ins apply to this player.
  m_h.store.Login(R"({"tokendata": {"bonusoptout": false}})");
  ASSERT_TRUE(Begin());
  Describe("tridora21");
  IPromotionProviderItemTridora21* wheel = Wheel();
  Push("campaignUpdate", R"({"tridora21": {"customData": {"dailyAttempts": [2, 5]}}})");
  EXPECT_TRUE(wheel->HasAttemptsLeft());
  OptIns(R"({"optableIn": ["tridora21"]})");
  EXPECT_FALSE(wheel->CanPlayToday()) << "opt-in still possible";
  OptIns(R"({"optedIn": ["tridora21"]})");
  EXPECT_TRUE(wheel->HasOpenProgress());
  Push("campaignUpdate", R"({"tridora21": {"customData": {"dailyAttempts": [5, 5]}}})");
  EXPECT_FALSE(wheel->HasAttemptsLeft());
}

TEST_F(PromoGamesProviderTest, AnItemWhoseGameLeftStaysValidForTheViewHoldingItUntilStop) {
  ASSERT_TRUE(Begin());
  Describe("tridora21");
  Describe("penalty2");
  IPromotionProviderItem* held = Provider()->FindItem("penalty2");
  ASSERT_NE(nullptr, held);
  m_container.Clear();
  m_h.Mark();
  m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED, ParseJson(R"(["penalty2"])"));
  EXPECT_EQ(std::vector<std::string>{R"({"active":false,"id":"promogames"})"},
            Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  EXPECT_EQ(nullptr, Provider()->FindItem("penalty2"));
  TTndString<char> id;
  EXPECT_TRUE(held->GetId(id)) << "retired, not destroyed";
  EXPECT_EQ("penalty2", std::string(id.c_str()));
  held->IsAvailable(nullptr);
  m_hub->Stop();
}

// Pushes on the message thread, the juggler on a second thread and the
// getters on a view thread at once; ASan and UBSan watch.
TEST_F(PromoGamesProviderTest, PushesTimersAndViewsRunTogether) {
  ASSERT_TRUE(Begin());
  Describe("tridora21");
  IPromotionProviderItemTridora21* wheel = Wheel();
  std::atomic<bool> done{false};
  std::thread timers([&] {
    while (!done.load()) m_h.data.juggler.AdvanceTime(500);
  });
  std::thread view([&] {
    STridora21ProgressUpdate update;
    while (!done.load()) {
      wheel->GetProgressUpdate(1, update);
      wheel->GetRecentMultipliers();
      wheel->HasAttemptsLeft();
      wheel->IsActivated();
      wheel->NotifyInstanceReady("inst-1");
      std::vector<IPromotionProviderItem*> items;
      Provider()->GetItems(nullptr, false, items);
    }
  });
  for (int i = 0; i < 200; ++i) {
    CampaignUpdate("inst-" + std::to_string(i % 3));
    if (i % 7 == 0) wheel->ConsumeProgressUpdate(static_cast<uint64_t>(i));
  }
  done = true;
  timers.join();
  view.join();
  m_hub->Stop();
}

}  // namespace
}  // namespace tndpokerlib

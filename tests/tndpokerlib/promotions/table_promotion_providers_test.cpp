#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/data/poker_db_high_hand_promo_table.h"
#include "tndpokerlib/data/poker_db_leaderboards_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/providers/promotion_provider_leaderboards.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::HttpCall;
using testing::ParseJson;
using testing::WaitUntil;

// Hands the table's posts with `id` made since the first `since` to the
// hub, as the container hands the main window's messages on.
void Deliver(CPromotionsHubHarness& h, uint32_t id, size_t since) {
  const std::vector<testing::SPosted> posted = h.data.poster.Posted();
  for (size_t i = since; i < posted.size(); ++i)
    if (posted[i].id == id) h.hub->OnMessage(nullptr, id, posted[i].data);
}

class BestHandsProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_table.SetChangeMessageId(VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED);
    m_h.store.tables[kHighHandPromoTableGuid] = static_cast<ITndPokerDBHighHandPromoTable*>(&m_table);
    const int64_t now = platform::clock::WallUnixSeconds();
    m_h.store.Login(R"({"jurisdiction": "DK", "tokendata": {"bonusoptout": false, "promopriority": {"besthand": 3}},
        "promoeligibility": {"besthand": {"start": )" +
                    std::to_string(now - 100) + R"(, "stop": )" + std::to_string(now + 1000) +
                    R"(, "cg": {"gameids": [5]}}, "besthands": {"cg": {"gameids": [6]}}}})");
    m_hub = m_h.MakeHub();
    ASSERT_TRUE(m_hub->Init(
        CPromotionsHubHarness::Configuration(R"([{"id": "besthands", "icon": "bh", "statusMessages": [108711]}])")));
  }
  void TearDown() override { TndSetServerClockOffset(0); }

  // A "besthandspromo" push applied by the table, and its change message delivered.
  void Push(const std::string& payload) {
    const size_t since = m_h.data.poster.Posted().size();
    m_table.ApplyPromotion(ParseJson(payload));
    Deliver(m_h, VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED, since);
  }

  CPromotionsHubHarness m_h;
  CTndPokerDBHighHandPromoTable m_table{&m_h.store, &m_h.data.poster};
  CPromotionsHelperService* m_hub = nullptr;
};

TEST_F(BestHandsProviderTest, AnnouncesEachChangeOfTheRunningStateOnceEvenBeforeStart) {
  m_h.Mark();
  Push(R"({"campaignType": "texasHighHand", "lead": {"handName": "Flush"}})");
  Push(R"({"campaignType": "texasHighHand", "lead": {"handName": "Quads"}})");
  EXPECT_EQ(std::vector<std::string>{R"({"active":true,"id":"besthands"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
  m_h.Mark();
  TndSetServerClockOffset(2000);
  Push(R"({"campaignType": "texasHighHand", "lead": {"handName": "Straight"}})");
  Push(R"({"campaignType": "texasHighHand", "lead": {"handName": "Pair"}})");
  EXPECT_EQ(std::vector<std::string>{R"({"active":false,"id":"besthands"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
}

TEST_F(BestHandsProviderTest, EligibilityAndOptInsUseTheTablesKindNotTheProviderId) {
  ASSERT_TRUE(m_hub->Start());
  m_h.Push(R"({"tags": ["getoptins", "ok"], "payLoad": {"optableIn": ["besthand"], "optedIn": ["besthands"]}})");
  IPromotionProviderItem* item = m_hub->FindItem("besthands", true);
  ASSERT_NE(nullptr, item);
  const SPromotionTableFilter listed{0, 5};
  const SPromotionTableFilter providerIdsGame{0, 6};
  EXPECT_TRUE(item->IsAvailable(&listed));
  EXPECT_FALSE(item->IsAvailable(&providerIdsGame));
  EXPECT_TRUE(item->CanOptIn("", false));
  EXPECT_EQ(3, item->GetPriority()) << "\"promopriority\" of the kind";
  m_h.Push(R"({"tags": ["getoptins", "ok"], "payLoad": {"optableIn": ["besthand"], "optedIn": ["other"]}})");
  m_h.TakeSent();
  EXPECT_TRUE(item->OptIn(""));
  EXPECT_EQ(std::vector<std::string>{"selectoptin besthand true"}, m_h.TakeSent());
  std::vector<IPromotionProviderItem*> all;
  EXPECT_FALSE(m_hub->GetProvider("besthands", false)->GetAllItems(all)) << "the item is listed by availability only";
}

TEST_F(BestHandsProviderTest, WithoutItsTableTheProviderIsNeverMade) {
  m_h.store.tables.erase(kHighHandPromoTableGuid);
  auto* hub = m_h.MakeHub();
  EXPECT_FALSE(hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "besthands", "icon": "bh"}])")));
}

constexpr const char* kListPath = "poker/leaderboard/myleaderboards";

// The leaderboards provider over the real leaderboards table, which fetches
// its list from the loopback server.
class LeaderboardsProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.IsRunning());
    ASSERT_TRUE(m_h.config.Update(R"({"pokercapi": ")" + m_server.Url("/canned") + R"("})"));
    m_h.store.Login(R"({"jurisdiction": "DK", "xmpp": {"username": "p17", "password": "tok"},
        "tokendata": {"bonusoptout": false}})");
    STndDataStoreContext context = m_h.data.Context();
    context.httpPool = &m_h.pool;
    m_table = std::make_unique<CTndPokerDBLeaderboardsTable>(&m_h.store, context);
    m_table->SetChangeMessageId(VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED);
    m_h.store.tables[kLeaderboardsTableGuid] = static_cast<ITndPokerDBLeaderboardsTable*>(m_table.get());
    m_hub = m_h.MakeHub();
    ASSERT_TRUE(m_hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "leaderboard", "icon": "lb",
        "statusMessages": [108706], "subscribeUpdateListMessages": [210500],
        "unsubscribeUpdateListMessages": [210501]}])")));
  }
  void TearDown() override {
    m_h.hub->Shutdown();
    m_table.reset();
    TndReleasePokerServiceContainer();
  }

  void SetList(const std::string& leaderboards) {
    ASSERT_EQ("set\n", HttpCall(m_server.Url(std::string("/canned-reply/") + kListPath),
                                R"({"status": "ok", "leaderboards": [)" + leaderboards + "]}", true));
  }
  std::string Running(const std::string& id, int64_t end, const std::string& category = "") {
    return R"({"id": ")" + id + R"(", "name": "Board", "start": )" + std::to_string(TndGetServerTime() - 100) +
           R"(, "end": )" + std::to_string(end) + R"(, "optInCategory": ")" + category + R"("})";
  }
  // The list fetched through the provider's subscription, its change delivered.
  void Fetch() {
    const size_t since = m_h.data.poster.Posted().size();
    m_hub->OnMessage(reinterpret_cast<libvint::IDisplayObject*>(this), 210500, CTndVariant());
    ASSERT_TRUE(WaitUntil([this] { return m_table->IsIdleForTests(); }));
    Deliver(m_h, VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED, since);
  }
  size_t ListRequests() {
    const CTndVariant requests =
        ParseJson(HttpCall(m_server.Url(std::string("/canned-requests/") + kListPath + "?count=0&timeout_ms=0")));
    return requests.GetType() == CTndVariant::TYPE_VECTOR ? requests.GetVector().size() : 0;
  }

  CTestHttpServer m_server;
  CPromotionsHubHarness m_h;
  std::unique_ptr<CTndPokerDBLeaderboardsTable> m_table;
  CPromotionsHelperService* m_hub = nullptr;
};

TEST_F(LeaderboardsProviderTest, TheEarliestEndOfTheRunningLeaderboardsAndOneAnnouncementPerChange) {
  const int64_t now = TndGetServerTime();
  SetList(Running("a", now + 5000) + ", " + Running("b", now + 3000));
  m_hub->OnMessage(reinterpret_cast<libvint::IDisplayObject*>(this), 210500, CTndVariant());
  EXPECT_EQ(0u, ListRequests()) << "an inactive provider subscribes nothing";
  ASSERT_TRUE(m_hub->Start());
  m_h.Mark();
  Fetch();
  IPromotionProviderItem* item = m_hub->FindItem("leaderboard", false);
  ASSERT_NE(nullptr, item);
  EXPECT_EQ(now + 3000, item->GetEndTime());
  EXPECT_TRUE(item->IsAvailable(nullptr));
  const SPromotionTableFilter sitAndGo{2, 0};
  EXPECT_FALSE(item->IsAvailable(&sitAndGo)) << "no leaderboard of that game type runs";
  Fetch();
  EXPECT_EQ(std::vector<std::string>{R"({"active":true,"id":"leaderboard"})"},
            m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED));
}

TEST_F(LeaderboardsProviderTest, NoRunningLeaderboardMeansNothingAvailableNoEndAndNoOptIn) {
  ASSERT_TRUE(m_hub->Start());
  m_h.Push(R"({"tags": ["getoptins", "ok"], "payLoad": {"optableIn": ["lb-a"]}})");
  SetList("");
  Fetch();
  IPromotionProviderItem* item = m_hub->FindItem("leaderboard", false);
  ASSERT_NE(nullptr, item);
  EXPECT_FALSE(item->IsAvailable(nullptr));
  EXPECT_EQ(0, item->GetEndTime());
  EXPECT_FALSE(item->IsOptInAllowed());
}

TEST_F(LeaderboardsProviderTest, OptInsGoByEachRunningLeaderboardsCategory) {
  ASSERT_TRUE(m_hub->Start());
  m_h.Push(R"({"tags": ["getoptins", "ok"], "payLoad": {"optableIn": ["lb-b-x"], "optedIn": ["lb-a"]}})");
  const int64_t end = TndGetServerTime() + 3000;
  SetList(Running("a", end, "lb-a") + ", " + Running("lb-b", end));
  Fetch();
  IPromotionProviderItem* item = m_hub->FindItem("leaderboard", false);
  ASSERT_NE(nullptr, item);
  EXPECT_TRUE(item->IsOptInAllowed());
  EXPECT_TRUE(item->CanOptIn("", true)) << "\"lb-b\" has no category of its own: the hub's \"lb-b-x\"";
  EXPECT_FALSE(item->CanOptIn("", false)) << "the flag is needed for the empty category";
  EXPECT_FALSE(item->CanOptIn("lb-a", false));
  EXPECT_TRUE(item->CanOptIn("lb-b-x", false));
  m_h.TakeSent();
  EXPECT_FALSE(item->OptIn("lb-a"));
  EXPECT_TRUE(item->OptIn("lb-b-x"));
  EXPECT_EQ(std::vector<std::string>{"selectoptin lb-b-x true"}, m_h.TakeSent());
}

TEST_F(LeaderboardsProviderTest, TheConfiguredMessagesSubscribeAndUnsubscribeTheLists) {
  const int64_t end = TndGetServerTime() + 3000;
  SetList(Running("a", end));
  ASSERT_TRUE(m_hub->Start());
  Fetch();
  EXPECT_EQ(1u, ListRequests());
  m_hub->OnMessage(nullptr, 210501, CTndVariant());
  EXPECT_FALSE(m_table->UnsubscribeListUpdates(CPromotionProviderLeaderboards::kSubscriberKey))
      << "the unsubscription went first";
}

}  // namespace
}  // namespace tndpokerlib

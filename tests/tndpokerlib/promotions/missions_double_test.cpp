#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "tests/support/operator_double.h"
#include "tests/support/time_lengths.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/data/ipoker_promo_eligibility_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/promotions/ipromotion_provider_days_of_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::SPosted;
using testing::ToJson;

using tndtest::kDay;

constexpr const char* kMissionKinds[] = {"teamcollector", "daysOfChristmas", "daysofpromo", "missions"};

// The hub's configuration with the double's four mission providers as its
// served configuration names them, so that the test sees the status
// messages the client gets.
CTndVariant ServedMissionConfiguration(const COperatorDouble& double_) {
  const CTndVariant served = testing::ParseJson(testing::HttpCall(double_.ConfigUrl()));
  CTndVariant providers;
  for (const TndVariantPtr& entry :
       TndRecord::Elements(TndRecord::Member(TndRecord::Member(served, "promotionsService"), "promotionProviders"))) {
    const std::string id = entry != nullptr ? TndRecord::TextMember(*entry, "id").c_str() : "";
    for (const char* kind : kMissionKinds)
      if (id == kind) providers.PushBack(*entry);
  }
  CTndVariant service(TndVariantMap{});
  service.SetKey("promotionProviders", providers);
  CTndVariant configuration(TndVariantMap{});
  configuration.SetKey("promotionsService", service);
  return configuration;
}

// The missions and mission campaign providers against the operator double
// over prosody: a real data store applies the double's "getmissions" and
// "campaignUpdate" pushes, and the test hands the hub the store's change
// messages on its own thread, as the main window would.
class MissionsDoubleTest : public ::testing::Test {
 protected:
  MissionsDoubleTest() : m_double({"--promotions", "--missions-view"}) {}

  void SetUp() override {
    ASSERT_TRUE(m_double.IsRunning());
    m_h.data.poster.onPost = [this](const SPosted& post) { Keep(post); };
    m_store = std::make_unique<CTalmirDB>(m_h.data.Context());
    m_xmppPoster->onPost = [this](const SPosted& post) {
      if (post.id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) m_store->OnMessage(nullptr, post.id, post.data);
    };
    ASSERT_NO_FATAL_FAILURE(Connect());
    m_h.now = static_cast<int64_t>(std::time(nullptr));
    m_h.adjustContext = [this](STndClientServicesContext& context) {
      context.store = [this] { return static_cast<ITndPokerAppDB*>(m_store.get()); };
    };
    m_hub = m_h.MakeHub();
    const CTndVariant configuration = ServedMissionConfiguration(m_double);
    ASSERT_EQ(TndRecord::Elements(
                  TndRecord::Member(TndRecord::Member(configuration, "promotionsService"), "promotionProviders"))
                  .size(),
              std::size(kMissionKinds));
    ASSERT_TRUE(m_hub->Init(configuration));
    ASSERT_TRUE(m_hub->Start());
  }
  void TearDown() override {
    if (m_xmpp) m_xmpp->Shutdown();
    TndSetXmppConnectionManager(nullptr);
    // The providers hold the store's tables: they go first.
    if (m_h.hub) m_h.hub->Shutdown();
    m_h.hub.reset();
    m_store.reset();
    m_h.data.poster.onPost = nullptr;
  }

  void Connect() {
    auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
    CTndPlatformLogin login(loginPoster, std::make_shared<CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitForPost(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    const CTndVariant reply = loginPoster->PostsOf(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED).front().data;
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
    auto session = std::make_shared<CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(reply));
    // The campaigns' "today" is the wall clock's, as the double's is.
    TndSetServerClockOffset(0);
    m_xmpp = std::make_shared<CXmppConnectionManager>(m_xmppPoster, session);
    TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    ASSERT_TRUE(m_xmppPoster->WaitFor([](const SPosted& post) {
      return post.id == VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE && TndRecord::Member(post.data, "state").ToInt32() == 3;
    }));
  }

  // Waits for the store's `count` posts of the id and hands the hub those
  // it was not handed yet.
  bool Forward(uint32_t id, size_t count) {
    std::vector<CTndVariant> posts;
    {
      std::unique_lock lock(m_postsMutex);
      if (!m_posted.wait_for(lock, std::chrono::seconds(30), [&] { return m_posts[id].size() >= count; })) return false;
      posts = m_posts[id];
    }
    size_t& handed = m_handed[id];
    for (; handed < posts.size(); ++handed) m_hub->OnMessage(nullptr, id, posts[handed]);
    return true;
  }
  // The store's posts as they come, on its worker's thread.
  void Keep(const SPosted& post) {
    {
      const std::lock_guard lock(m_postsMutex);
      m_posts[post.id].push_back(post.data);
    }
    m_posted.notify_all();
  }

  IPromotionProviderItem* Item(const char* id) { return m_hub->FindItem(id, false); }
  static std::string Text(IPromotionProviderItem* item, bool (IPromotionProviderItem::*get)(TTndString<char>&)) {
    TTndString<char> text;
    return item != nullptr && (item->*get)(text) ? text.c_str() : "-";
  }
  static std::string Progress(IPromotionProviderItem* item) {
    const SPromotionProgress progress = item->GetProgress();
    return std::to_string(progress.done) + "/" + std::to_string(progress.total);
  }

  COperatorDouble m_double;
  // The hub's harness also gives the store its home and poster: the store's
  // and the hub's posts land in one list.
  CPromotionsHubHarness m_h;
  std::unique_ptr<CTalmirDB> m_store;
  std::shared_ptr<testing::CRecordingPoster> m_xmppPoster = std::make_shared<testing::CRecordingPoster>();
  std::shared_ptr<CXmppConnectionManager> m_xmpp;
  CPromotionsHelperService* m_hub = nullptr;
  std::mutex m_postsMutex;
  std::condition_variable m_posted;
  std::map<uint32_t, std::vector<CTndVariant>> m_posts;
  std::map<uint32_t, size_t> m_handed;
};

// The first look at the opt-ins brings the missions and the three
// campaigns; a phase done at the double and a second look change them.
TEST_F(MissionsDoubleTest, TheDoublesMissionsAndCampaignsReachTheProviders) {
  m_h.Mark();
  ASSERT_TRUE(TndSendGetOptIns());
  ASSERT_TRUE(Forward(VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, 1));
  // One announcement per campaign: the collector's, the calendar's and the days-of promotion's.
  ASSERT_TRUE(Forward(VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, 3));
  const int64_t now = static_cast<int64_t>(std::time(nullptr));

  std::vector<IPromotionProviderItem*> all;
  IPromotionProvider* missions = m_hub->GetProvider("missions", false);
  ASSERT_NE(missions, nullptr);
  ASSERT_TRUE(missions->GetAllItems(all));
  ASSERT_EQ(all.size(), 1u) << "mission 12 is the collector's, of a type no entry describes";
  IPromotionProviderItem* weekly = missions->FindItem("missions13");
  ASSERT_EQ(weekly, all.front());
  EXPECT_EQ(Text(weekly, &IPromotionProviderItem::GetServerId), "13");
  EXPECT_EQ(Text(weekly, &IPromotionProviderItem::GetReadMoreLinkId), "missionsReadMore");
  EXPECT_EQ(weekly->GetPriority(), 4) << "the session's priority of \"weeklymissions\"";
  EXPECT_EQ(Progress(weekly), "1/3") << "phase 2, one of its three steps done";
  auto* eligibility = FindTable<ITndPokerPromoEligibilityTable>(m_store.get(), kPromoEligibilityTableGuid);
  ASSERT_NE(eligibility, nullptr);
  EXPECT_EQ(weekly->GetEndTime(), static_cast<int64_t>(eligibility->GetEndTime("weeklymissions")))
      << "the special mission's window ends it, not its phase";
  EXPECT_GT(weekly->GetEndTime(), now + 2 * kDay);
  EXPECT_TRUE(weekly->IsAvailable(nullptr));
  // The days-of promotion reads the campaigns table's message for its cache alone.
  EXPECT_EQ(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED),
            (std::vector<std::string>{R"({"active":true,"id":"missions"})", R"({"active":true,"id":"daysOfChristmas"})",
                                      R"({"active":true,"id":"teamcollector"})"}));

  struct SCampaign {
    const char* id;
    int32_t priority;
    const char* serverId;
    const char* progress;
    bool availableAfterStop;
  };
  const SCampaign campaigns[] = {
      // Phase 2 of mission 12's three under way; its mission alone decides its availability.
      {"teamcollector", 1, "12", "1/3", true},
      // Today's mission is no listed mission: the campaign's steps count.
      {"daysOfChristmas", 2, "daysOfChristmas", "3/24", false},
      {"daysofpromo", 3, "daysofpromo", "2/7", false},
  };
  for (const SCampaign& c : campaigns) {
    IPromotionProviderItem* item = Item(c.id);
    ASSERT_NE(item, nullptr) << c.id;
    EXPECT_TRUE(item->IsAvailable(nullptr)) << c.id;
    EXPECT_TRUE(item->IsMission()) << c.id;
    EXPECT_EQ(item->GetPriority(), c.priority) << c.id;
    EXPECT_EQ(Text(item, &IPromotionProviderItem::GetServerId), c.serverId) << c.id;
    EXPECT_EQ(Progress(item), c.progress) << c.id;
  }
  EXPECT_EQ(Text(Item("teamcollector"), &IPromotionProviderItem::GetTitle), "teamCollector.title.12");

  void* found = nullptr;
  ASSERT_TRUE(Item("daysofpromo")->QueryInterface(kDaysOfPromoItemInterfaceId, &found));
  auto* daysOf = static_cast<IPromotionProviderDaysOfPromo*>(found);
  EXPECT_EQ(daysOf->GetCurrentMissionId(), 302) << "today the second day";
  EXPECT_EQ(daysOf->GetCompletedMissionsCount(), 2);
  ASSERT_NE(daysOf->GetCampaignData(), nullptr);
  EXPECT_EQ(daysOf->GetCampaignData()->Count(), 2u) << "its missions and end";

  // The second phase done at the double: its next "getmissions" moves the collector on.
  m_h.Mark();
  ASSERT_NE(m_double.Control("POST", "dashboard", R"({"push": "phaseDone"})").find("ok"), std::string::npos);
  ASSERT_TRUE(Forward(VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED, 2));
  EXPECT_EQ(Progress(Item("teamcollector")), "2/3");
  EXPECT_EQ(missions->FindItem("missions13"), weekly) << "refreshed in place";
  EXPECT_EQ(m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED),
            std::vector<std::string>{R"({"active":true,"id":"missions"})"});

  // A second look at the opt-ins replaces every campaign: each announced as updated.
  ASSERT_TRUE(TndSendGetOptIns());
  ASSERT_TRUE(Forward(VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED, 6));
  std::vector<std::string> updated;
  for (const SPosted& post : m_h.data.poster.PostedWithId(VRM_TNDPOKERLIB_DB_MISSIONS_CAMPAIGNS_UPDATED))
    updated.push_back(ToJson(post.data));
  EXPECT_EQ(std::vector<std::string>(updated.begin() + 3, updated.end()),
            (std::vector<std::string>{R"({"daysOfChristmas":{"updated":true}})", R"({"daysofpromo":{"updated":true}})",
                                      R"({"teamcollector":{"updated":true}})"}));
  EXPECT_EQ(daysOf->GetCompletedMissionsCount(), 2);

  m_hub->Stop();
  for (const SCampaign& c : campaigns) EXPECT_EQ(Item(c.id)->IsAvailable(nullptr), c.availableAfterStop) << c.id;
  all.clear();
  EXPECT_FALSE(missions->GetAllItems(all)) << "the items go at Stop";
}

}  // namespace
}  // namespace tndpokerlib

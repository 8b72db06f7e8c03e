#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/data/promotion_types.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/promotions/ipromotion_provider.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/register_promotions_framework.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::HttpCall;
using testing::ParseJson;

constexpr const char* kLogin = R"({"jurisdiction": "DK", "country": "DK",
    "xmpp": {"username": "p17", "password": "tok/en=="},
    "tokendata": {"bonusoptout": false},
    "promoeligibility": {"vpromo": {"start": 900, "stop": 5000}, "other": {"start": 900, "stop": 5000}}})";

TTndString<char> IconOf(IPromotionProvider* provider) {
  TTndString<char> icon;
  if (provider != nullptr) provider->GetIcon(icon);
  return icon;
}

// A provider that takes every server message for itself.
class CConsumingProvider : public IPromotionProvider {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    return id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED ? 0 : -1;
  }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return false; }
  bool GetId(TTndString<char>& out) override { return out = "besthands", true; }
  bool GetIcon(TTndString<char>&) override { return false; }
  bool HasItems(const SPromotionTableFilter*) override { return false; }
  bool GetItems(const SPromotionTableFilter*, bool, std::vector<IPromotionProviderItem*>&) override { return false; }
  IPromotionProviderItem* FindItem(const TTndString<char>&) override { return nullptr; }
  bool HasActivatedItems() override { return false; }
  bool GetAllItems(std::vector<IPromotionProviderItem*>&) override { return false; }
};

class CHubWithConsumer : public CPromotionsHelperService {
 public:
  using CPromotionsHelperService::CPromotionsHelperService;
  IPromotionProvider* CreateBestHandsProvider() override { return new CConsumingProvider(); }
};

class PromotionsHubTest : public ::testing::Test {
 protected:
  // A started hub with one virtual promotion and the player's opt-ins known.
  CPromotionsHelperService* StartedHub(const std::string& extra = "") {
    m_h.store.Login(kLogin);
    auto* hub = m_h.MakeHub();
    EXPECT_TRUE(
        hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "vpromo", "icon": "v", "virtual": true}])", extra)));
    EXPECT_TRUE(hub->Start());
    EXPECT_EQ(std::vector<std::string>{"getoptins"}, m_h.TakeSent());
    return hub;
  }

  CPromotionsHubHarness m_h;
};

TEST_F(PromotionsHubTest, BuildsOneProviderPerUsableEntryOfARealConfiguration) {
  m_h.store.Login(kLogin);
  auto* hub = m_h.MakeHub();
  ASSERT_TRUE(hub->Init(CPromotionsHubHarness::Configuration(R"([
      "not an object",
      {"id": "vpromo", "icon": "first", "virtual": true},
      {"id": "vpromo", "virtual": true},
      {"id": "other", "icon": "one", "virtual": true},
      {"id": "other", "icon": "two", "virtual": true},
      {"id": "textfalse", "icon": "i", "virtual": "false"},
      {"id": "textempty", "icon": "i", "virtual": ""},
      {"id": "novirtual", "icon": "i"},
      {"id": 7, "icon": "i", "virtual": true},
      {"id": "Leaderboard", "icon": "i"}
  ])")));
  EXPECT_EQ("first", std::string(IconOf(hub->GetProvider("vpromo", false)).c_str()))
      << "a duplicate whose Init fails replaces nothing";
  EXPECT_EQ("two", std::string(IconOf(hub->GetProvider("other", false)).c_str()))
      << "a duplicate whose Init succeeds replaces the first";
  EXPECT_EQ(nullptr, hub->GetProvider("textfalse", false)) << "\"false\" converts to false";
  EXPECT_NE(nullptr, hub->GetProvider("textempty", false)) << "an empty text converts to true";
  EXPECT_EQ(nullptr, hub->GetProvider("novirtual", false));
  EXPECT_EQ(nullptr, hub->GetProvider("Leaderboard", false)) << "kind names are compared with their case";
  void* item = nullptr;
  EXPECT_TRUE(hub->QueryItemInterface(kVirtualPromoItemInterfaceId, false, &item));
}

TEST_F(PromotionsHubTest, InitFailsWithoutASectionOrWithoutAnyProvider) {
  const char* const configurations[] = {
      R"({})",
      R"({"promotionsService": {}})",
      R"({"promotionsService": {"promotionProviders": []}})",
      R"({"promotionsService": {"promotionProviders": [{"id": "unknown", "icon": "i"}]}})",
      R"({"promotionsService": {"promotionProviders": [{"id": "vpromo", "virtual": true}]}})",
  };
  for (const char* configuration : configurations) {
    auto* hub = m_h.MakeHub();
    EXPECT_FALSE(hub->Init(ParseJson(configuration))) << configuration;
    EXPECT_FALSE(hub->Start()) << configuration;
  }
  auto* hub = m_h.MakeHub();
  ASSERT_TRUE(hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "vpromo", "icon": "i", "virtual": true}])")));
  EXPECT_FALSE(hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "x", "icon": "i", "virtual": true}])")))
      << "a hub is configured once";
}

TEST_F(PromotionsHubTest, TheRegistrationMakesTheHubOnTheStartupLanguageStep) {
  CTndPokerServiceFactories factories;
  RegisterPromotionsFramework(m_h.Context(), factories);
  const std::vector<STndPokerServiceFactoryEntry> entries =
      factories.ForTrigger(ETndServiceTrigger::StartupLanguageFiles);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(kPromotionsHelperServiceGuid, entries.front().guid);
  EXPECT_NE(nullptr, dynamic_cast<CPromotionsHelperService*>(entries.front().create().get()));
}

TEST_F(PromotionsHubTest, OptInRepliesDriveTheStatesAsOneTableOfCases) {
  auto* hub = StartedHub();
  m_h.Mark();
  m_h.Push(R"({"tags": ["getoptins", "ok"], "payLoad": {
      "optedIn": ["daily", "both", "promoA-1"],
      "optableIn": ["both", "promoA-2", "promoB"],
      "reOptableIn": ["again"]}})");
  EXPECT_EQ(1u, m_h.Posts(VRM_TNDPOKERLIB_PROMOTIONS_UPDATED).size());

  struct SCase {
    const char* category;
    int32_t state;
    const char* found;
  };
  const SCase cases[] = {
      {"daily", 0, "daily"},
      {"both", 1, "both"},  // a later list overwrites an earlier one
      {"again", 1, "again"},
      {"promoA", 1, "promoA-2"},    // the greater of two suffixes
      {"promoA-1", 0, "promoA-1"},  // an exact category before the prefix search
      {"promoB", 1, "promoB"},
      {"promo", 1, "promoB"},
      {"promoC", 0, ""},
      {"dail", 0, "daily"},
      {"dailyX", 0, ""},  // a proper prefix of the id is no match
      {"", 0, ""},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(c.state, hub->GetOptInState(c.category)) << c.category;
    TTndString<char> found = "untouched";
    const bool has = hub->FindOptInCategory(c.category, found);
    EXPECT_EQ(c.found[0] != '\0', has) << c.category;
    EXPECT_EQ(has ? c.found : "untouched", std::string(found.c_str())) << c.category;
  }

  EXPECT_TRUE(hub->SelectOptIn("promoB", true));
  EXPECT_FALSE(hub->SelectOptIn("promoB", false)) << "already opted out";
  EXPECT_FALSE(hub->SelectOptIn("daily", true)) << "already opted in";
  EXPECT_TRUE(hub->SelectOptIn("daily", false));
  EXPECT_FALSE(hub->SelectOptIn("promoA", true)) << "the selection takes the exact category only";
  EXPECT_EQ((std::vector<std::string>{"selectoptin promoB true", "selectoptin daily false"}), m_h.TakeSent());
  EXPECT_EQ(1, hub->GetOptInState("promoB")) << "the state changes only with the reply";
}

TEST_F(PromotionsHubTest, BonusStatesOverrideTheCategoryStates) {
  auto* hub = StartedHub();
  m_h.Push(R"({"tags": ["getoptins", "ok"], "payLoad": {"optedIn": ["in"], "optableIn": ["open"],
      "newbonusblock": true}})");
  EXPECT_EQ(3, hub->GetOptInState("open")) << "a possible opt-in is blocked";
  EXPECT_EQ(0, hub->GetOptInState("in"));
  EXPECT_EQ(3, hub->GetOptInState("unknown"));
  EXPECT_EQ(3, hub->GetOptInState(""));
  m_h.Push(R"({"tags": ["getoptins"], "payLoad": {"optedIn": ["in"], "optableIn": ["open"],
      "customerBonusOptOut": true}})");
  for (const char* category : {"open", "in", "unknown", ""}) EXPECT_EQ(2, hub->GetOptInState(category)) << category;
}

TEST_F(PromotionsHubTest, SelectOptInRepliesAnnounceOnlyAChange) {
  auto* hub = StartedHub();
  m_h.Push(R"({"tags": ["getoptins", "ok"], "payLoad": {"optableIn": ["cat"]}})");
  struct SStep {
    const char* reply;
    size_t posts;
    int32_t state;
  };
  const SStep steps[] = {
      {R"({"tags": ["selectoptin", "ok"], "payLoad": {"optInCategory": "cat", "optInChoice": false}})", 0, 1},
      {R"({"tags": ["selectoptin", "ok"], "payLoad": {"optInCategory": "cat", "optInChoice": true}})", 1, 0},
      {R"({"tags": ["selectoptin", ""], "payLoad": {"optInCategory": "cat", "optInChoice": "true"}})", 0, 0},
      {R"({"tags": ["selectoptin", "error"], "payLoad": {"optInCategory": "cat", "optInChoice": false}})", 0, 0},
      {R"({"tags": ["selectoptin", "ok"], "payLoad": {"optInCategory": "cat"}})", 0, 0},
      {R"({"tags": ["selectoptin", "ok"], "payLoad": {"optInCategory": "new", "optInChoice": false}})", 1, 0},
  };
  for (const SStep& step : steps) {
    m_h.Mark();
    m_h.Push(step.reply);
    EXPECT_EQ(step.posts, m_h.Posts(VRM_TNDPOKERLIB_PROMOTIONS_UPDATED).size()) << step.reply;
    EXPECT_EQ(step.state, hub->GetOptInState("cat")) << step.reply;
  }
  EXPECT_EQ(1, hub->GetOptInState("new"));
}

TEST_F(PromotionsHubTest, OptInsAreOffWithoutABoolInTheLoginTokenData) {
  m_h.store.Login(R"({"tokendata": {"bonusoptout": "false"},
      "promoeligibility": {"vpromo": {"start": 900, "stop": 5000}}})");
  auto* hub = m_h.MakeHub();
  ASSERT_TRUE(hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "vpromo", "icon": "v", "virtual": true}])")));
  ASSERT_TRUE(hub->Start());
  EXPECT_TRUE(m_h.TakeSent().empty());
  m_h.Push(R"({"tags": ["getoptins", "ok"], "payLoad": {"optableIn": ["cat"]}})");
  EXPECT_FALSE(hub->AreOptInsKnown());
  EXPECT_EQ(0, hub->GetOptInState("cat"));
  EXPECT_FALSE(hub->SelectOptIn("cat", true));
  TTndString<char> found;
  EXPECT_FALSE(hub->FindOptInCategory("cat", found));
}

TEST_F(PromotionsHubTest, StartTakesTheBonusStateOfTheLogin) {
  struct SCase {
    const char* tokenData;
    int32_t state;
    bool asks;
  };
  const SCase cases[] = {
      {R"({"bonusoptout": true})", 2, false},
      {R"({"bonusoptout": false, "newbonusblock": true})", 3, true},
      {R"({"bonusoptout": false})", 0, true},
  };
  for (const SCase& c : cases) {
    CPromotionsHubHarness h;
    h.store.Login(std::string(R"({"promoeligibility": {"vpromo": {"start": 900, "stop": 5000}}, "tokendata": )") +
                  c.tokenData + "}");
    auto* hub = h.MakeHub();
    ASSERT_TRUE(hub->Init(CPromotionsHubHarness::Configuration(R"([{"id": "vpromo", "icon": "v", "virtual": true}])")));
    ASSERT_TRUE(hub->Start());
    EXPECT_EQ(c.state, hub->GetOptInState("")) << c.tokenData;
    EXPECT_EQ(c.asks, !h.TakeSent().empty()) << c.tokenData;
    ASSERT_TRUE(hub->Stop());
    EXPECT_EQ(0, hub->GetOptInState("")) << "Stop forgets the login";
    EXPECT_FALSE(hub->AreOptInsKnown());
  }
}

TEST_F(PromotionsHubTest, AProviderThatConsumesAServerMessageKeepsItFromTheHub) {
  m_h.store.Login(kLogin);
  auto* hub = m_h.MakeHub<CHubWithConsumer>();
  ASSERT_TRUE(hub->Init(CPromotionsHubHarness::Configuration(
      R"([{"id": "besthands", "icon": "b"}, {"id": "vpromo", "icon": "v", "virtual": true}])")));
  ASSERT_TRUE(hub->Start());
  m_h.Mark();
  m_h.Push(R"({"tags": ["getoptins", "ok"], "payLoad": {"optableIn": ["cat"]}})");
  EXPECT_EQ(0, hub->GetOptInState("cat"));
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTIONS_UPDATED).empty());
}

TEST_F(PromotionsHubTest, AnInterventionOpensItsViewOnceThroughTheDeepLinkService) {
  m_h.StartDeeplinks();
  auto* hub = StartedHub();
  m_h.Mark();
  m_h.Push(R"({"tags": ["notify", "nlintervention"], "payLoad": {"view": "rg/limits", "newBonusBlock": true}})");
  EXPECT_EQ(std::vector<std::string>{"getdeeplink rg/limits"}, m_h.TakeSent());
  EXPECT_EQ(3, hub->GetOptInState(""));
  EXPECT_EQ(1u, m_h.Posts(VRM_TNDPOKERLIB_PROMOTIONS_UPDATED).size());
  hub->OnMessage(nullptr, VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant("t1"));
  EXPECT_TRUE(m_h.TakeSent().empty()) << "the view was taken";
  m_h.Push(R"({"tags": ["notify", "intervention"], "payLoad": {"bonusoptout": false}})");
  EXPECT_TRUE(m_h.TakeSent().empty()) << "no view, nothing to open";
}

TEST_F(PromotionsHubTest, AnInterventionWaitsForTheDeepLinkServiceUntilATableCloses) {
  m_h.StartDeeplinks();
  m_h.withDeeplinks = false;
  auto* hub = StartedHub();
  m_h.Push(R"({"tags": ["notify", "intervention"], "payLoad": {"view": "rg/check"}})");
  EXPECT_TRUE(m_h.TakeSent().empty());
  hub->OnMessage(nullptr, VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant("t1"));
  EXPECT_TRUE(m_h.TakeSent().empty());
  m_h.withDeeplinks = true;
  hub->OnMessage(nullptr, VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant("t1"));
  EXPECT_EQ(std::vector<std::string>{"getdeeplink rg/check"}, m_h.TakeSent());
  hub->OnMessage(nullptr, VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED, CTndVariant("t1"));
  EXPECT_TRUE(m_h.TakeSent().empty());
}

TEST_F(PromotionsHubTest, MonetaryFollowsThePlayersJurisdictionAndTheListedOnes) {
  ASSERT_TRUE(m_h.config.Update(R"({"promotionsNonMonetaryJurisdictions": ["DK", "FR"]})"));
  auto* hub = StartedHub();
  EXPECT_FALSE(hub->IsMonetary(""));
  EXPECT_FALSE(hub->IsMonetary("DK"));
  EXPECT_FALSE(hub->IsMonetary("FR"));
  EXPECT_TRUE(hub->IsMonetary("SE"));
  hub->Stop();
  EXPECT_TRUE(hub->IsMonetary("")) << "Stop makes promotions monetary again";
}

// The bonus-information request against the loopback server: the reply set
// for the canned path is what the endpoint answers.
class PromotionsHubBonusInfoTest : public PromotionsHubTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.IsRunning());
    ASSERT_TRUE(m_h.config.Update(R"({"pokercapi": ")" + m_server.Url("/canned/capi") + R"("})"));
  }
  void Reply(const std::string& body, int status = 200, const std::string& hold = "") {
    std::string url = m_server.Url("/canned-reply/capi/poker/token/getnlbonusinfo?status=" + std::to_string(status));
    if (!hold.empty()) url += "&hold=" + hold;
    ASSERT_EQ("set\n", HttpCall(url, body, true));
  }
  // The listened message, then the one "getoptins" every outcome ends with.
  void Notify(CPromotionsHelperService* hub) {
    hub->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, CTndVariant());
    ASSERT_TRUE(m_h.WaitForSent(1));
    EXPECT_EQ(std::vector<std::string>{"getoptins"}, m_h.TakeSent());
  }
  CPromotionsHelperService* Hub() {
    return StartedHub(R"(, "listenNotifyMessageToRequestOptIns": [108694, "108694", 1, "x"])");
  }

  CTestHttpServer m_server;
};

TEST_F(PromotionsHubBonusInfoTest, PostsExactlyThePlayerAndTokenAndAppliesAnOkReplyOnce) {
  auto* hub = Hub();
  Reply(R"({"status": "ok", "customerBonusOptOut": true})");
  m_h.Mark();
  Notify(hub);
  EXPECT_EQ(2, hub->GetOptInState("any"));
  EXPECT_EQ(1u, m_h.Posts(VRM_TNDPOKERLIB_PROMOTIONS_UPDATED).size());
  const CTndVariant requests = ParseJson(HttpCall(m_server.Url("/canned-requests/capi/poker/token/getnlbonusinfo")));
  ASSERT_EQ(CTndVariant::TYPE_VECTOR, requests.GetType());
  EXPECT_EQ(R"({"playerid":"p17","tandutoken":"tok/en=="})",
            std::string(TndRecord::Text(TndRecord::Member(TndRecord::Element(requests, 0), "body")).c_str()));
  EXPECT_EQ("POST", std::string(TndRecord::Text(TndRecord::Member(TndRecord::Element(requests, 0), "method")).c_str()));

  m_h.Mark();
  Notify(hub);
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_PROMOTIONS_UPDATED).empty()) << "the same state again posts nothing";
}

TEST_F(PromotionsHubBonusInfoTest, AFailedOrRefusedReplyLeavesTheStateAndStillAsksForTheOptIns) {
  auto* hub = Hub();
  struct SCase {
    const char* body;
    int status;
  };
  const SCase cases[] = {
      {R"({"status": "ok", "bonusoptout": true})", 500},
      {R"({"status": "ok", "bonusoptout": tru)", 200},
      {R"({"status": "error", "bonusoptout": true})", 200},
      {R"({"status": "OK", "bonusoptout": true})", 200},
      {R"(["status", "ok"])", 200},
  };
  for (const SCase& c : cases) {
    Reply(c.body, c.status);
    Notify(hub);
    EXPECT_EQ(0, hub->GetOptInState("")) << c.body;
  }
}

TEST_F(PromotionsHubBonusInfoTest, AReplacedRequestsLateReplyIsDropped) {
  auto* hub = Hub();
  Reply(R"({"status": "ok", "bonusoptout": true})", 200, "first");
  hub->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, CTndVariant());
  ASSERT_NE("<failed>", HttpCall(m_server.Url("/canned-requests/capi/poker/token/getnlbonusinfo?count=1")));
  Reply(R"({"status": "ok", "newbonusblock": true})", 200, "second");
  hub->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, CTndVariant());
  ASSERT_NE("<failed>", HttpCall(m_server.Url("/canned-requests/capi/poker/token/getnlbonusinfo?count=2")));

  // While the second request is out, a completion of another listener changes nothing.
  std::shared_ptr<CTndHttpListener2> stale = m_h.pool.GetListener();
  hub->OnHttpOperationCompleted(stale.get(), 200);
  hub->OnHttpOperationFailed(stale.get(), 7, 0);
  EXPECT_TRUE(m_h.TakeSent().empty());

  ASSERT_EQ("marked\n", HttpCall(m_server.Url("/mark/second")));
  ASSERT_TRUE(m_h.WaitForSent(1));
  EXPECT_EQ(std::vector<std::string>{"getoptins"}, m_h.TakeSent());
  EXPECT_EQ(3, hub->GetOptInState(""));
  ASSERT_EQ("marked\n", HttpCall(m_server.Url("/mark/first")));
  // The first reply reached a listener nobody holds any more: one more round
  // trip shows it changed nothing meanwhile.
  Reply(R"({"status": "error"})");
  Notify(hub);
  EXPECT_EQ(3, hub->GetOptInState(""));
}

TEST_F(PromotionsHubBonusInfoTest, PlainHttpToAnotherHostIsNeverAsked) {
  ASSERT_TRUE(m_h.config.Update(R"({"pokercapi": "http://bonus.example.com/capi"})"));
  auto* hub = Hub();
  hub->OnMessage(nullptr, VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, CTndVariant());
  EXPECT_EQ(std::vector<std::string>{"getoptins"}, m_h.TakeSent()) << "asked at once, without the bonus request";
}

}  // namespace
}  // namespace tndpokerlib

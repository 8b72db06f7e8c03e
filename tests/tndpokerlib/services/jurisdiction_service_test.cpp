#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/animation/juggler.h"
#include "libvint/core/boss.h"
#include "tests/support/json_variant.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_jurisdiction_service.h"

namespace tndpokerlib {
namespace {

using testing::HttpCall;
using testing::ParseJson;

constexpr const char* kToken = "S3SS10NT0KEN";

// Keeps the lines the engine hands to the client log.
class CRecordingLog : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_text += line;
    m_text += "\n";
  }
  std::string Text() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
  }

 private:
  std::mutex m_mutex;
  std::string m_text;
};

// The service on a real data store whose token carries the jurisdiction,
// an HTTP client pool, a juggler the test drives and the loopback server
// answering "poker/token/getrcinfo" under "<server>/canned".
class JurisdictionServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_server.IsRunning()); }
  void TearDown() override {
    m_service.reset();
    if (m_pool) m_pool->Shutdown();
  }

  // A new store and service; the link, then each key of `appConfig` go into
  // the configuration table. False when Init refused.
  bool Make(const std::string& section, const std::string& appConfig = "{}", const char* jurisdiction = "NL",
            const std::string& link = "", int32_t uiViewType = 0) {
    m_service.reset();
    m_store = std::make_unique<CTalmirDB>(m_harness.Context());
    CTndVariant reply = ParseJson(std::string(R"({"status": "ok", "xmpp": {"username": "u1", "password": ")") + kToken +
                                  R"("}, "jurisdiction": ")" + jurisdiction + R"("})");
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
    auto* config = FindTable<ITndCommonDBAppConfigTable>(m_store.get(), kAppConfigTableGuid);
    CTndVariant url;
    url.SetString(link.empty() ? m_server.Url("/canned") : link);
    config->SetValue("pokercapi", url);
    const CTndVariant values = ParseJson(appConfig);
    for (const auto& [key, value] : values.GetMap()) config->SetValue(key.c_str(), *value);
    STndTableServicesContext context;
    context.store = [this] { return static_cast<ITndPokerAppDB*>(m_store.get()); };
    context.poster = m_poster.get();
    context.juggler = [this] { return &m_juggler; };
    context.findService = [this](const char* guid) -> ITndPokerLibService* {
      return std::string(guid) == kHttpListenerPoolServiceGuid ? m_pool.get() : nullptr;
    };
    m_service = std::make_unique<CTndPokerJurisdictionService>(context, [uiViewType] { return uiViewType; });
    return m_service->Init(ParseJson(R"({"jurisdictionService": )" + section + "}"));
  }
  void SetReply(const std::string& body, int status = 200, const std::string& hold = "") {
    std::string url = "/canned-reply/poker/token/getrcinfo?status=" + std::to_string(status);
    if (!hold.empty()) url += "&hold=" + hold;
    ASSERT_EQ("set\n", HttpCall(m_server.Url(url), body, true));
  }
  CTndVariant Requests(size_t count, int timeoutMs = 5000) {
    return ParseJson(HttpCall(m_server.Url("/canned-requests/poker/token/getrcinfo?count=" + std::to_string(count) +
                                           "&timeout_ms=" + std::to_string(timeoutMs))));
  }
  bool WaitPost(uint32_t id, int64_t requestId) {
    return m_poster->WaitForPost(id, [requestId](const CTndVariant& data) { return data.ToInt64() == requestId; });
  }
  size_t CountPosts(uint32_t id) { return m_poster->PostsOf(id).size(); }
  void AdvanceMinutes(int64_t minutes) {
    for (int64_t ms = minutes * 60000; ms > 0; ms -= 1000) m_juggler.AdvanceTime(std::min<int64_t>(1000, ms));
  }

  CTestHttpServer m_server;
  testing::CDataStoreHarness m_harness;
  std::unique_ptr<CTalmirDB> m_store;
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<CHttpListenerPoolService> m_pool = std::make_shared<CHttpListenerPoolService>();
  libvint::CJuggler m_juggler;
  std::unique_ptr<CTndPokerJurisdictionService> m_service;
};

TEST_F(JurisdictionServiceTest, InitAndStartReadTheLinkTheForcedJurisdictionAndTheComplianceBar) {
  struct SCase {
    const char* name;
    const char* link;
    const char* section;
    const char* appConfig;
    const char* tokenJurisdiction;
    bool initialised;
    const char* requestUrl;
    const char* jurisdiction;
    bool barActive;
    bool barOnTables;
    float ratio1;
    float ratio2;
  };
  const SCase cases[] = {
      {"link of 9 characters", "http://ab", "{}", "{}", "NL", false, "", "", false, false, 0, 0},
      {"link of 10 characters", "http://abc", "{}", "{}", "NL", true, "http://abc/poker/token/getrcinfo", "NL", false,
       false, 0, 0},
      {"trailing slash kept", "http://abc/", "{}", "{}", "NL", true, "http://abc/poker/token/getrcinfo", "NL", false,
       false, 0, 0},
      {"forced NL over SE", "http://abc", "{}", R"({"appForceConstantJurisdiction": "NL"})", "SE", true, nullptr, "NL",
       false, false, 0, 0},
      {"three letters do not force", "http://abc", "{}", R"({"appForceConstantJurisdiction": "NLD"})", "SE", true,
       nullptr, "SE", false, false, 0, 0},
      {"bar with the default ratios", "http://abc", R"({"complianceBarRequiredJurisdiction": ["FR"]})", "{}", "FR",
       true, nullptr, "FR", true, true, 0.1f, 0.1f},
      {"one ratio in a list", "http://abc", R"({"complianceBarRequiredJurisdiction": ["FR"],
        "complianceBarHeightRatio": [0.05]})",
       "{}", "FR", true, nullptr, "FR", true, true, 0.05f, 0.05f},
      {"two ratios", "http://abc", R"({"complianceBarRequiredJurisdiction": ["FR"],
        "complianceBarHeightRatio": [0.05, 0.08]})",
       R"({"showComplianceBarOnTableMultipleWindows": false})", "FR", true, nullptr, "FR", true, false, 0.05f, 0.08f},
      {"one number", "http://abc", R"({"complianceBarRequiredJurisdiction": ["FR"], "complianceBarHeightRatio": 0.07})",
       "{}", "FR", true, nullptr, "FR", true, true, 0.07f, 0.07f},
      {"a text leaves the ratios", "http://abc",
       R"({"complianceBarRequiredJurisdiction": ["FR"], "complianceBarHeightRatio": "0.2"})", "{}", "FR", true, nullptr,
       "FR", true, true, 0.1f, 0.1f},
      {"ratios of an inactive bar", "http://abc",
       R"({"complianceBarRequiredJurisdiction": ["FR"], "complianceBarHeightRatio": 0.07})", "{}", "SE", true, nullptr,
       "SE", false, false, 0, 0},
      {"bar disabled", "http://abc", R"({"complianceBarRequiredJurisdiction": ["FR"]})",
       R"({"disableComplianceBar": true})", "FR", true, nullptr, "FR", false, false, 0, 0},
  };
  for (const SCase& c : cases) {
    m_poster->Clear();
    ASSERT_EQ(c.initialised, Make(c.section, c.appConfig, c.tokenJurisdiction, c.link)) << c.name;
    if (!c.initialised) continue;
    if (c.requestUrl) {
      EXPECT_EQ(c.requestUrl, m_service->GetRequestUrl()) << c.name;
    }
    EXPECT_TRUE(m_service->Start()) << c.name;
    EXPECT_EQ(c.jurisdiction, m_service->GetJurisdiction()) << c.name;
    EXPECT_EQ(1u, CountPosts(VRM_TNDPOKERLIB_JURISDICTION_CONFIG_UPDATED)) << c.name;
    EXPECT_EQ(c.barActive, m_service->IsComplianceBarActive()) << c.name;
    EXPECT_EQ(c.barActive ? 1u : 0u, CountPosts(VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED)) << c.name;
    EXPECT_EQ(c.barOnTables, m_service->ShowsComplianceBarOnTableWindows()) << c.name;
    EXPECT_FLOAT_EQ(c.ratio1, m_service->GetComplianceBarHeightRatio(1)) << c.name;
    EXPECT_FLOAT_EQ(c.ratio2, m_service->GetComplianceBarHeightRatio(2)) << c.name;
    EXPECT_FLOAT_EQ(c.ratio2, m_service->GetJurisdictionBarHeightRatio(2)) << c.name;
  }
}

TEST_F(JurisdictionServiceTest, WithoutPoolOrTokenJurisdictionTheServiceStaysOff) {
  ASSERT_TRUE(Make("{}", "{}", ""));
  EXPECT_FALSE(m_service->Start()) << "no jurisdiction";
  EXPECT_FALSE(m_service->IsActive());
  EXPECT_TRUE(m_service->IsStarted());
  EXPECT_EQ(0u, CountPosts(VRM_TNDPOKERLIB_JURISDICTION_CONFIG_UPDATED));
  m_pool->Shutdown();
  m_pool.reset();
  EXPECT_FALSE(Make("{}")) << "no HTTP client pool";
}

TEST_F(JurisdictionServiceTest, BuyInCheckStateFollowsOkAndErrorRepliesUntilStop) {
  ASSERT_TRUE(Make(R"({"mandatoryRealityCheckBeforeBuyIn": ["NL"]})"));
  ASSERT_TRUE(m_service->Start());
  EXPECT_EQ(1, m_service->GetBuyInRealityCheckState(0));
  SetReply(R"({"status": "ok", "rcinfo": {"session": 12}})");
  const int64_t ok = m_service->RequestBuyInRealityCheck();
  ASSERT_GT(ok, 0);
  ASSERT_TRUE(WaitPost(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY, ok));
  EXPECT_EQ(0, m_service->GetBuyInRealityCheckState(ok));
  EXPECT_EQ(1, m_service->GetBuyInRealityCheckState(0)) << "the caller's id 0 has no reply";
  const std::shared_ptr<CTndVariant> result = m_service->GetRealityCheckResult(ok);
  ASSERT_NE(nullptr, result);
  EXPECT_EQ(R"({"rcinfo":{"session":12},"status":"ok"})", testing::ToJson(*result));
  const CTndVariant sent = Requests(1);
  ASSERT_EQ(1u, sent.Count());
  EXPECT_EQ("application/json", TndRecord::Text(TndRecord::Member(*sent.GetVector()[0], "contentType")));
  EXPECT_EQ(std::string(R"({"playerid":"u1","tandutoken":")") + kToken + R"("})",
            testing::ToJson(ParseJson(TndRecord::Text(TndRecord::Member(*sent.GetVector()[0], "body")))));

  SetReply(R"({"status": "error", "errorcode": 7})");
  const int64_t failed = m_service->RequestBuyInRealityCheck();
  ASSERT_GT(failed, 0);
  ASSERT_TRUE(WaitPost(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR, failed));
  EXPECT_EQ(-1, m_service->GetBuyInRealityCheckState(0));
  EXPECT_EQ(-1, m_service->GetBuyInRealityCheckState(failed)) << "an error reply is no answer";
  EXPECT_EQ(nullptr, m_service->GetRealityCheckResult(failed));
  EXPECT_EQ(0, m_service->GetBuyInRealityCheckState(ok)) << "an answered request stays answered";
  EXPECT_TRUE(m_service->AcknowledgeRealityCheck(ok));
  EXPECT_TRUE(WaitPost(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED, ok));

  EXPECT_TRUE(m_service->Stop());
  EXPECT_FALSE(m_service->IsStarted());
  ASSERT_TRUE(m_service->Start());
  EXPECT_EQ(1, m_service->GetBuyInRealityCheckState(0)) << "Stop made the check available again";
  SetReply("status 500", 500);
  const int64_t serverError = m_service->RequestBuyInRealityCheck();
  ASSERT_TRUE(WaitPost(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR, serverError));
  EXPECT_EQ(-1, m_service->GetBuyInRealityCheckState(serverError));
}

TEST_F(JurisdictionServiceTest, AJurisdictionWithoutTheBuyInCheckSendsNothing) {
  ASSERT_TRUE(Make(R"({"mandatoryRealityCheckBeforeBuyIn": ["NL"]})", "{}", "SE"));
  ASSERT_TRUE(m_service->Start());
  EXPECT_EQ(0, m_service->GetBuyInRealityCheckState(0));
  EXPECT_EQ(0, m_service->RequestBuyInRealityCheck());
  EXPECT_EQ(0u, Requests(1, 300).Count());
}

TEST_F(JurisdictionServiceTest, ACancelledOrStoppedRequestPostsNothing) {
  ASSERT_TRUE(Make(R"({"mandatoryRealityCheckBeforeBuyIn": ["NL"]})"));
  ASSERT_TRUE(m_service->Start());
  SetReply(R"({"status": "ok"})", 200, "release");
  const int64_t cancelled = m_service->RequestBuyInRealityCheck();
  ASSERT_EQ(1u, Requests(1).Count()) << "the request reached the server";
  CTndVariant asText;
  asText.SetString(std::to_string(cancelled));
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_CANCEL, asText);
  const int64_t stopped = m_service->RequestBuyInRealityCheck();
  ASSERT_EQ(2u, Requests(2).Count());
  EXPECT_TRUE(m_service->Stop());
  HttpCall(m_server.Url("/mark/release"));
  ASSERT_TRUE(m_service->Start());
  SetReply(R"({"status": "ok"})");
  const int64_t after = m_service->RequestBuyInRealityCheck();
  ASSERT_TRUE(WaitPost(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY, after));
  for (const auto& post : m_poster->Posts()) {
    if (post.id != VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY &&
        post.id != VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR)
      continue;
    EXPECT_NE(cancelled, post.data.ToInt64()) << post.id;
    EXPECT_NE(stopped, post.data.ToInt64()) << post.id;
  }
  EXPECT_EQ(1, m_service->GetBuyInRealityCheckState(cancelled)) << "forgotten, and the check still available";
}

TEST_F(JurisdictionServiceTest, AnAnswerThatComesAtOnceFindsItsRequestRecorded) {
  ASSERT_TRUE(Make(R"({"mandatoryRealityCheckBeforeBuyIn": ["NL"]})"));
  ASSERT_TRUE(m_service->Start());
  SetReply(R"({"status": "ok"})");
  for (int i = 0; i < 20; ++i) {
    const int64_t id = m_service->RequestBuyInRealityCheck();
    ASSERT_TRUE(WaitPost(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY, id)) << i;
    EXPECT_EQ(0, m_service->GetBuyInRealityCheckState(id)) << i;
  }
}

TEST_F(JurisdictionServiceTest, ThePeriodicCheckRunsEveryIntervalUnlessTheViewTypeIsListed) {
  const char* section = R"({"periodicRealityCheckRequest": {"NL": {"interval": 15, "disabledInUIViewTypes": [3],
      "messages": {"success": 110400, "error": 110401}}}})";
  ASSERT_TRUE(Make(section));
  ASSERT_TRUE(m_service->Start());
  EXPECT_TRUE(m_service->IsPeriodicCheckConfigured());
  SetReply(R"({"status": "ok"})");
  AdvanceMinutes(14);
  EXPECT_EQ(0u, Requests(1, 300).Count()) << "none before the first interval";
  AdvanceMinutes(1);
  ASSERT_EQ(1u, Requests(1).Count());
  ASSERT_TRUE(m_poster->WaitForPost(110400));
  SetReply("{}");
  AdvanceMinutes(15);
  ASSERT_EQ(2u, Requests(2).Count());
  ASSERT_TRUE(m_poster->WaitForPost(110401)) << "a reply without \"ok\" fails the periodic check";
  EXPECT_EQ(0, m_service->GetBuyInRealityCheckState(0)) << "no buy-in check here, failed or not";
  EXPECT_TRUE(m_service->Stop());
  AdvanceMinutes(30);
  EXPECT_EQ(2u, Requests(3, 300).Count()) << "Stop ends the periodic check";

  ASSERT_TRUE(Make(section, "{}", "NL", "", 3));
  ASSERT_TRUE(m_service->Start());
  EXPECT_FALSE(m_service->IsPeriodicCheckConfigured());
  AdvanceMinutes(30);
  EXPECT_EQ(2u, Requests(3, 300).Count()) << "a listed UI view type runs none";
}

TEST_F(JurisdictionServiceTest, AnAcknowledgedPeriodicCheckIsForgottenAndABuyInCheckKept) {
  ASSERT_TRUE(Make(R"({"mandatoryRealityCheckBeforeBuyIn": ["NL"],
                       "periodicRealityCheckRequest": {"NL": {"interval": 1}}})"));
  SetReply(R"({"status": "ok"})");
  EXPECT_EQ(-1, m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_CANCEL, CTndVariant()))
      << "inactive: nothing to cancel";
  EXPECT_FALSE(m_service->AcknowledgeRealityCheck(1)) << "no check applies before Start";
  ASSERT_TRUE(m_service->Start());
  const int64_t buyIn = m_service->RequestBuyInRealityCheck();
  ASSERT_TRUE(WaitPost(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY, buyIn));
  AdvanceMinutes(1);
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC));
  const int64_t periodic = m_poster->PostsOf(VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC)[0].data.ToInt64();
  ASSERT_NE(nullptr, m_service->GetRealityCheckResult(periodic));
  EXPECT_TRUE(m_service->AcknowledgeRealityCheck(periodic));
  EXPECT_EQ(nullptr, m_service->GetRealityCheckResult(periodic)) << "a periodic check is forgotten";
  EXPECT_FALSE(m_service->AcknowledgeRealityCheck(periodic));
  EXPECT_TRUE(m_service->AcknowledgeRealityCheck(buyIn));
  EXPECT_NE(nullptr, m_service->GetRealityCheckResult(buyIn)) << "a buy-in check stays until Stop";
  EXPECT_EQ(nullptr, m_service->GetRealityCheckResult(987654321));
  EXPECT_EQ(2u, CountPosts(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED));
}

TEST_F(JurisdictionServiceTest, AForcedJurisdictionOutlivesStopButIsStartedDoesNot) {
  ASSERT_TRUE(Make(R"({"mandatoryRealityCheckBeforeBuyIn": ["NL"], "complianceBarRequiredJurisdiction": ["NL"]})",
                   R"({"appForceConstantJurisdiction": "NL"})", "SE"));
  ASSERT_TRUE(m_service->Start());
  EXPECT_TRUE(m_service->IsStarted());
  EXPECT_FALSE(m_service->Stop()) << "a forced jurisdiction keeps its rules";
  EXPECT_FALSE(m_service->IsStarted());
  EXPECT_TRUE(m_service->IsActive());
  EXPECT_TRUE(m_service->IsComplianceBarActive());
  EXPECT_EQ(1, m_service->GetBuyInRealityCheckState(0));
  EXPECT_FALSE(m_service->Start()) << "the token carries a jurisdiction: nothing to do again";
  EXPECT_TRUE(m_service->IsStarted());

  ASSERT_TRUE(Make(R"({"complianceBarRequiredJurisdiction": ["NL"]})"));
  ASSERT_TRUE(m_service->Start());
  m_poster->Clear();
  EXPECT_TRUE(m_service->Stop());
  EXPECT_FALSE(m_service->IsActive());
  EXPECT_FALSE(m_service->IsComplianceBarActive());
  EXPECT_EQ(1u, CountPosts(VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED));
}

TEST_F(JurisdictionServiceTest, TheSessionTokenNeverReachesTheLog) {
  CRecordingLog log;
  libvint::CBoss::GetInstance()->SetExternalLog(&log);
  ASSERT_TRUE(Make(R"({"mandatoryRealityCheckBeforeBuyIn": ["NL"]})"));
  ASSERT_TRUE(m_service->Start());
  SetReply("status 500", 500);
  const int64_t id = m_service->RequestBuyInRealityCheck();
  ASSERT_TRUE(WaitPost(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR, id));
  libvint::CBoss::GetInstance()->SetExternalLog(nullptr);
  libvint::CBoss::Shutdown();
  EXPECT_NE(std::string::npos, log.Text().find("[CTndPokerJurisdictionService::OnHttpOperationCompleted]"))
      << log.Text();
  EXPECT_EQ(std::string::npos, log.Text().find(kToken));
}

}  // namespace
}  // namespace tndpokerlib

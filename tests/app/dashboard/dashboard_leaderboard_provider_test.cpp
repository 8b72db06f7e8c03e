#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dashboard/dashboard_widget_provider_leaderboard.h"
#include "tests/app/dashboard/dashboard_fixture.h"
#include "tests/support/test_http_server.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/server_time.h"

namespace dashboardtest {
namespace {

constexpr const char* kListPath = "poker/leaderboard/myleaderboards";

// Opt-in states by category, known from the start.
class COptInHub : public CMarketHub {
 public:
  bool AreOptInsKnown() override { return true; }
  int32_t GetOptInState(const TTndString<char>& category) override {
    const auto found = states.find(category);
    return found != states.end() ? found->second : 0;
  }
  std::map<std::string, int32_t> states;
};

// A real data store whose leaderboards table fetches from the loopback
// server, which counts the requests.
class CLeaderboardProviderTest : public CDashboardTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.IsRunning());
    m_pool.Init(CTndVariant());
    tndpokerlib::STndDataStoreContext context = harness.Context();
    context.httpPool = &m_pool;
    store = std::make_unique<tndpokerlib::CTalmirDB>(context);
    auto* config =
        tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(store.get(), tndpokerlib::kAppConfigTableGuid);
    ASSERT_TRUE(config->Update(R"({"pokercapi": ")" + m_server.Url("/canned") + R"("})"));
    Login("DK");
  }
  void TearDown() override {
    // The window's thread ends first: it may still hand the helper a message.
    window.StopAndJoinThreads();
    if (helper) helper->Shutdown();
    helper.reset();
    m_pool.Shutdown();
  }

  STndDashboardContext WithHub() {
    STndDashboardContext context = Context();
    context.findService = [this](const char*) -> tndpokerlib::ITndPokerLibService* { return &optIns; };
    return context;
  }

  // A list whose next update is long due, so that every new subscription fetches.
  void Reply(const std::string& leaderboards) {
    ASSERT_EQ("set\n", tndpokerlib::testing::HttpCall(
                           m_server.Url(std::string("/canned-reply/") + kListPath),
                           R"({"status": "ok", "nextupdate": 1, "leaderboards": [)" + leaderboards + "]}", true));
  }

  static std::string Board(const std::string& id, int position, int size, const std::string& category = "") {
    const int64_t now = tndpokerlib::TndGetServerTime();
    return R"({"id": ")" + id + R"(", "name": "Board )" + id + R"(", "start": )" + std::to_string(now - 100) +
           R"(, "end": )" + std::to_string(now + 5000) + R"(, "points": 1)" +
           (position > 0 ? R"(, "position": )" + std::to_string(position) : "") + R"(, "size": )" +
           std::to_string(size) + R"(, "optInCategory": ")" + category + R"("})";
  }

  // The list requests the server has seen, once there are `count`.
  size_t ListRequests(int count) {
    const CTndVariant requests = ParseJson(tndpokerlib::testing::HttpCall(
        m_server.Url(std::string("/canned-requests/") + kListPath + "?count=" + std::to_string(count))));
    return requests.Count();
  }

  // The table's next standing update, handed to the helper as the main window would.
  void Deliver() {
    const size_t standings = ++m_standings;
    ASSERT_TRUE(tndpokerlib::testing::WaitUntil([&] {
      return harness.poster.PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED).size() >= standings;
    }));
    poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED, CTndVariant());
    Drain();
  }

  std::string Entries(CDashboardWidgetProviderLeaderboard& provider) {
    std::vector<SDashboardLeaderboardEntry> entries;
    if (!provider.GetEntries(entries)) return "none";
    std::string text;
    for (const auto& entry : entries) {
      text += std::string(entry.id) + ":" + std::to_string(entry.rank) + ":" + std::string(entry.optInCategory) + " ";
    }
    return text;
  }

  CDashboardWidgetProviderLeaderboard* Started(const std::string& extra = "") {
    auto made = std::make_shared<CTndPokerDashboardViewHelperService>(WithHub());
    EXPECT_TRUE(made->Init(
        Configuration(R"([{"widgetType": 9, "tileArea": 1, "priority": 5, "optInPriority": 1)" + extra + "}]")));
    helper = made;
    window.RemoveMessageCallback(recorder);
    window.AddMessageCallback(helper);
    window.AddMessageCallback(recorder);
    window.StartMessageThread();
    EXPECT_TRUE(StartOnWindow(*made));
    return dynamic_cast<CDashboardWidgetProviderLeaderboard*>(made->GetProviders().at(1).get());
  }

  COptInHub optIns;
  size_t m_standings = 0;
  CTestHttpServer m_server;
  tndpokerlib::CHttpListenerPoolService m_pool;
};

TEST_F(CLeaderboardProviderTest, SubscriptionsAreRequestsAtTheServer) {
  Reply(Board("a", 4, 10) + ", " + Board("b", 1, 10));
  auto* provider = Started(R"(, "maxRecords": 1)");
  ASSERT_NE(nullptr, provider);
  EXPECT_EQ(1u, ListRequests(1)) << "one on start";
  EXPECT_FALSE(provider->IsReady()) << "not before the first update";
  Deliver();
  EXPECT_TRUE(provider->IsReady());
  EXPECT_EQ("b:1: ", Entries(*provider)) << "the best rank, cut to maxRecords";
  EXPECT_EQ(5, provider->GetPriority());
  helper->OnDashboardViewShown();
  EXPECT_EQ(2u, ListRequests(2)) << "one per dashboard showing";
  Deliver();
  helper->OnDashboardViewShown();
  EXPECT_EQ(3u, ListRequests(3)) << "the showing's subscription ended with the update";
  Deliver();
  provider->OnWidgetShown();
  provider->OnWidgetShown();
  EXPECT_EQ(4u, ListRequests(4)) << "one while shown, however often shown";
  provider->OnWidgetHidden();
  EXPECT_EQ(4u, ListRequests(4));
}

TEST_F(CLeaderboardProviderTest, EntriesByOptInState) {
  optIns.states = {{"lbOptIn", 1}, {"lbOut", 2}};
  const struct {
    std::string boards;
    const char* entries;
    bool canOptIn;
    const char* why;
  } cases[] = {
      {Board("a", 0, 10, "lbOptIn") + ", " + Board("b", 0, 10, "lbOptIn"), "a:0:lbOptIn b:0:lbOptIn ", true,
       "ranked nowhere: the leaderboards open to opt-in"},
      {Board("a", 3, 10, "lbOut"), "none", false, "bonuses opted out: no entry"},
      {Board("a", 12, 10), "none", false, "a rank beyond the size is not shown"},
      {Board("a", 10, 10), "a:10: ", false, "the last position is"},
      {Board("a", 2, 10) + ", " + Board("b", 0, 10, "lbOptIn"), "a:2: ", false, "a rank comes before an invitation"},
  };
  Reply("");
  auto* provider = Started();
  ASSERT_NE(nullptr, provider);
  Deliver();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Reply(c.boards);
    // Shown, the widget subscribes and the table fetches the new list.
    provider->OnWidgetShown();
    Deliver();
    provider->OnWidgetHidden();
    EXPECT_EQ(c.entries, Entries(*provider));
    EXPECT_EQ(c.canOptIn, provider->CanOptIn());
    EXPECT_EQ(c.canOptIn ? 1 : 5, provider->GetPriority()) << "the opt-in priority while an opt-in is possible";
  }
}

}  // namespace
}  // namespace dashboardtest

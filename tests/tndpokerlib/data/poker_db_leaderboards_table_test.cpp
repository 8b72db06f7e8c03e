#include "tndpokerlib/data/poker_db_leaderboards_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "tests/support/null_promotions_hub.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/data/daily_specials_item_stub.h"
#include "tests/tndpokerlib/data/promotion_test_support.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::CPromotionStore;
using testing::HttpCall;
using testing::ParseJson;
using testing::WaitUntil;

constexpr const char* kListPath = "poker/leaderboard/myleaderboards";
constexpr const char* kDetailsPath = "poker/leaderboard/get";

// The daily-specials item as its provider runs it: the answer is given under
// the provider's lock, and the provider calls into the leaderboards table
// while holding that lock (here from a second thread, waited for), which
// deadlocks when the table asks the item with its own mutex held.
class CDailySpecialsItem : public testing::CDailySpecialsItemStub {
 public:
  bool GetTodayLeaderboard(TTndString<char>& id, TTndString<char>& title) override {
    std::lock_guard<std::mutex> lock(providerLock);
    if (table != nullptr) {
      auto call = std::async(std::launch::async, [this] { return table->GetLeaderboards(-1).size(); });
      callbackFinished = call.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }
    ++asked;
    if (currentId.empty()) return false;
    id = currentId;
    title = currentTitle;
    return true;
  }

  std::mutex providerLock;
  ITndPokerDBLeaderboardsTable* table = nullptr;
  std::string currentId;
  std::string currentTitle;
  bool callbackFinished = false;
  int asked = 0;
};

class CPromotionsHub : public tndtest::CNullPromotionsHub {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return 0; }
  bool QueryItemInterface(const char* interfaceId, bool, void** out) override {
    if (std::string(interfaceId) != kDailySpecialsPromotionProviderItemId) return false;
    *out = static_cast<IDailySpecialsPromotionProviderItem*>(&item);
    return true;
  }

  CDailySpecialsItem item;
};

class LeaderboardsTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.IsRunning());
    m_store.tables[kAppConfigTableGuid] = static_cast<ITndCommonDBAppConfigTable*>(&m_config);
    ASSERT_TRUE(m_config.Update(R"({"pokercapi": ")" + m_server.Url("/canned") + R"("})"));
    m_store.Login(R"({"jurisdiction": "DK", "xmpp": {"username": "p17", "password": "tok/en=="}})");
    m_context.httpPool = &m_pool;
    m_table = std::make_unique<CTndPokerDBLeaderboardsTable>(&m_store, m_context);
    m_table->SetChangeMessageId(VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED);
  }

  void TearDown() override {
    m_table.reset();
    TndSetServerClockOffset(0);
    TndReleasePokerServiceContainer();
  }

  void SetReply(const std::string& path, const std::string& body) {
    ASSERT_EQ("set\n", HttpCall(m_server.Url("/canned-reply/" + path), body, true));
  }

  // The requests the path received, once there are `count` of them.
  CTndVariant Requests(const std::string& path, int count) {
    return ParseJson(HttpCall(m_server.Url("/canned-requests/" + path + "?count=" + std::to_string(count))));
  }

  void WaitForReplies() {
    ASSERT_TRUE(WaitUntil([this] { return m_table->IsIdleForTests(); }));
  }

  // Time passes for the main juggler and the server clock alike.
  void Elapse(int64_t milliseconds) {
    m_offsetSeconds += static_cast<int32_t>(milliseconds / 1000);
    TndSetServerClockOffset(m_offsetSeconds);
    m_harness.Advance(milliseconds);
  }

  std::string ListReply(const std::string& leaderboards, const std::string& extra = "") {
    return R"({"status": "ok", "leaderboards": [)" + leaderboards + "]" + extra + "}";
  }

  std::string Running(const std::string& id, int points) {
    const int64_t now = TndGetServerTime();
    return R"({"id": ")" + id + R"(", "name": "Board )" + id + R"(", "start": )" + std::to_string(now - 100) +
           R"(, "end": )" + std::to_string(now + 5000) + R"(, "points": )" + std::to_string(points) + "}";
  }

  size_t Standings() { return m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED).size(); }

  CTestHttpServer m_server;
  CHttpListenerPoolService m_pool;
  CDataStoreHarness m_harness;
  STndDataStoreContext m_context = m_harness.Context();
  CPromotionStore m_store;
  CTndCommonDBAppConfigTable m_config{&m_store, m_context};
  std::unique_ptr<CTndPokerDBLeaderboardsTable> m_table;
  int32_t m_offsetSeconds = 0;
};

TEST_F(LeaderboardsTableTest, ListReplyFillsTheRecordsWithTheTokenOnlyInTheBody) {
  SetReply(kListPath,
           ListReply(Running("b", 7) + R"(, {"id": ""}, 5, )" + Running("a", 3) +
                     R"(, {"id": "c", "start": 1, "end": 2, "position": 4, "size": 9, "optInCategory": "x"})"));
  ASSERT_TRUE(m_table->SubscribeListUpdates("lobby"));
  WaitForReplies();

  const CTndVariant requests = Requests(kListPath, 1);
  ASSERT_EQ(1u, requests.Count());
  const CTndVariant& request = *requests.GetVector()[0];
  EXPECT_EQ("POST", testing::MemberText(request, "method"));
  EXPECT_EQ("", testing::MemberText(request, "query"));
  EXPECT_EQ("application/json", testing::MemberText(request, "contentType"));
  const CTndVariant body = ParseJson(testing::MemberText(request, "body"));
  EXPECT_EQ("p17", testing::MemberText(body, "playerid"));
  EXPECT_EQ("tok/en==", testing::MemberText(body, "tandutoken"));
  EXPECT_EQ(2u, body.Count());

  const std::vector<STndPokerDBLeaderboardRecord> running = m_table->GetLeaderboards(-1);
  ASSERT_EQ(2u, running.size()) << "c has ended";
  EXPECT_EQ("b", running[0].id);
  EXPECT_EQ(0, running[0].order);
  EXPECT_EQ(7u, running[0].points);
  EXPECT_EQ(-1, running[0].position);
  EXPECT_EQ(0, running[0].size) << "the number of players held";
  EXPECT_EQ("a", running[1].id);
  EXPECT_EQ(3, running[1].order) << "indexes count every element";
  STndPokerDBLeaderboardRecord ended;
  ASSERT_TRUE(m_table->GetLeaderboard("c", ended));
  EXPECT_EQ(3, ended.position);
  EXPECT_EQ(9, ended.size);
  EXPECT_EQ("x", ended.optInCategory);
  EXPECT_EQ(3u, m_table->GetActiveLeaderboardsCount(0));
  EXPECT_TRUE(m_table->IsRunning());
  EXPECT_EQ(running[0].end, m_table->GetEndTime());
  ASSERT_EQ(1u, Standings());
  EXPECT_TRUE(m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED)[0].data.HasKey(
      "hasActiveLeaderboards"));
  EXPECT_TRUE(m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED)[0]
                  .data.GetMap()
                  .begin()
                  ->second->ToBool());

  EXPECT_EQ(0u, m_table->GetActiveLeaderboardsCount(2));
  EXPECT_FALSE(m_table->HasActiveLeaderboards(2));
  EXPECT_TRUE(m_table->GetLeaderboards(2).empty());
}

TEST_F(LeaderboardsTableTest, FreshListsWaitForTheirNextUpdatePlusTwoSeconds) {
  const int64_t now = TndGetServerTime();
  SetReply(kListPath,
           ListReply(R"({"id": "a", "nextupdate": 0}, {"id": "b", "nextupdate": )" + std::to_string(now + 10) + "}, " +
                     R"({"id": "c", "nextupdate": )" + std::to_string(now + 500) + "}"));
  ASSERT_TRUE(m_table->SubscribeListUpdates("lobby"));
  WaitForReplies();
  EXPECT_TRUE(m_table->SubscribeListUpdates("lobby")) << "a known name";
  EXPECT_FALSE(m_table->SubscribeListUpdates("page")) << "a timer is pending";
  EXPECT_TRUE(m_table->IsListTimerPendingForTests());

  // The server clock counts whole seconds and may tick between `now` and the
  // reply: the request is due 11 to 12 s on, never by 10 s without the two.
  Elapse(10000);
  EXPECT_EQ(0u, m_table->GetPendingRequestCountForTests());
  Elapse(3000);
  EXPECT_EQ(2u, Requests(kListPath, 2).Count()) << "the first non-zero entry's nextupdate counts";
  WaitForReplies();
}

TEST_F(LeaderboardsTableTest, AFailedListIsRetriedAfterOneInterval) {
  SetReply(kListPath, R"({"status": "error"})");
  ASSERT_TRUE(m_table->SubscribeListUpdates("lobby"));
  WaitForReplies();
  EXPECT_TRUE(m_table->IsListTimerPendingForTests());
  SetReply(kListPath, ListReply(Running("a", 1)));
  Elapse(301000);
  EXPECT_EQ(0u, m_table->GetPendingRequestCountForTests());
  Elapse(1000);
  EXPECT_EQ(2u, Requests(kListPath, 2).Count());
  WaitForReplies();
  EXPECT_EQ(1u, m_table->GetLeaderboards(-1).size());
  EXPECT_EQ(1u, Standings()) << "only a batch that changed something posts";
}

TEST_F(LeaderboardsTableTest, ATransportFailureArmsNoTimer) {
  ASSERT_TRUE(m_config.Update(R"({"pokercapi": "http://127.0.0.1:1/"})"));
  CTndPokerDBLeaderboardsTable table(&m_store, m_context);
  ASSERT_TRUE(table.SubscribeListUpdates("lobby"));
  ASSERT_TRUE(WaitUntil([&] { return table.GetPendingRequestCountForTests() == 0; }));
  EXPECT_FALSE(table.IsListTimerPendingForTests());
  EXPECT_TRUE(table.SubscribeListUpdates("page")) << "the next subscription fetches again";
}

TEST_F(LeaderboardsTableTest, RequestsNeedAnAddressAPoolAndASession) {
  CPromotionStore bare;
  bare.tables[kAppConfigTableGuid] = static_cast<ITndCommonDBAppConfigTable*>(&m_config);
  bare.withSession = false;
  CTndPokerDBLeaderboardsTable noSession(&bare, m_context);
  EXPECT_FALSE(noSession.SubscribeListUpdates("lobby"));
  CTndPokerDBLeaderboardsTable noPool(&m_store, m_harness.Context());
  EXPECT_FALSE(noPool.SubscribeListUpdates("lobby"));
  ASSERT_TRUE(m_config.Update(R"({"other": 1})"));
  CTndPokerDBLeaderboardsTable noAddress(&m_store, m_context);
  EXPECT_FALSE(noAddress.SubscribeListUpdates("lobby"));
  EXPECT_FALSE(noAddress.SubscribeLeadeboardDetailsUpdate("a", "page", 1));
}

TEST_F(LeaderboardsTableTest, DetailsOfAPlaceholderNameTheDailySpecialsEventOutsideTheTableMutex) {
  auto hub = std::make_shared<CPromotionsHub>();
  hub->item.table = m_table.get();
  hub->item.currentId = "ds1";
  hub->item.currentTitle = "Sunday Special";
  ASSERT_TRUE(TndGetPokerServiceContainer()->RegisterService(kPromotionsHelperServiceGuid, hub));

  EXPECT_FALSE(m_table->SubscribeLeadeboardDetailsUpdate("unknown", "page", 0));
  SetReply(kDetailsPath, R"({"status": "ok", "points": 40, "position": 2, "leaderboard": {"id": "ds1",
      "updated": "1700000000", "unit": "pts", "players": [{"alias": "ann", "initials": "A", "amount": 90},
      {"alias": "bob", "amount": "x"}, 3]}})");
  ASSERT_TRUE(m_table->SubscribeLeadeboardDetailsUpdate("ds1", "page", 1));
  WaitForReplies();
  EXPECT_TRUE(hub->item.callbackFinished) << "the item was asked while the table mutex was held";

  const CTndVariant body = ParseJson(testing::MemberText(*Requests(kDetailsPath, 1).GetVector()[0], "body"));
  EXPECT_EQ("ds1", testing::MemberText(body, "leaderboardid"));
  EXPECT_EQ("tok/en==", testing::MemberText(body, "tandutoken"));

  STndPokerDBLeaderboardRecord record;
  ASSERT_TRUE(m_table->GetLeaderboard("ds1", record));
  EXPECT_EQ("Sunday Special", record.name);
  EXPECT_EQ(3, record.flags);
  EXPECT_EQ(40u, record.points);
  EXPECT_EQ(1, record.position);
  EXPECT_EQ(1700000000, record.updated);
  EXPECT_EQ("pts", record.unit);
  ASSERT_EQ(3u, record.players.size());
  EXPECT_EQ(3, record.size);
  EXPECT_EQ(1, record.players[0].rank);
  EXPECT_EQ("ann", record.players[0].alias);
  EXPECT_EQ(90u, record.players[0].amount);
  EXPECT_EQ(0u, record.players[1].amount);
  EXPECT_EQ("", record.players[2].alias);
  ASSERT_EQ(1u, m_table->GetLeaderboards(-1).size()) << "the daily-specials placeholder runs";
  EXPECT_EQ(1u, m_table->GetActiveLeaderboardsCount(-1));
  EXPECT_EQ(1u, Standings());
  EXPECT_TRUE(m_table->SubscribeLeadeboardDetailsUpdate("ds1", "page", 1)) << "a known name sends nothing";
  EXPECT_EQ(0u, m_table->GetPendingRequestCountForTests());
}

TEST_F(LeaderboardsTableTest, DetailsWithTheSameStampChangeNothing) {
  SetReply(kListPath, ListReply(Running("a", 1)));
  ASSERT_TRUE(m_table->SubscribeListUpdates("lobby"));
  WaitForReplies();
  // Details already older than an interval are fetched at once.
  SetReply(kDetailsPath, R"({"status": "ok", "points": 5, "leaderboard": {"id": "a", "updated": 100}})");
  ASSERT_TRUE(m_table->SubscribeLeadeboardDetailsUpdate("a", "page", 0));
  WaitForReplies();
  STndPokerDBLeaderboardRecord record;
  ASSERT_TRUE(m_table->GetLeaderboard("a", record));
  EXPECT_EQ(5u, record.points);
  ASSERT_TRUE(m_table->UnsubscribeLeadeboardDetailsUpdate("a", "page"));
  EXPECT_FALSE(m_table->UnsubscribeLeadeboardDetailsUpdate("a", "page"));
  SetReply(kDetailsPath, R"({"status": "ok", "points": 99, "leaderboard": {"id": "a", "updated": 100}})");
  ASSERT_TRUE(m_table->SubscribeLeadeboardDetailsUpdate("a", "other", 0));
  WaitForReplies();
  ASSERT_TRUE(m_table->GetLeaderboard("a", record));
  EXPECT_EQ(5u, record.points) << "an equal stamp is not applied";
}

TEST_F(LeaderboardsTableTest, SubscribedDetailsAreFetchedAgainOnceTheyAgeOut) {
  SetReply(kDetailsPath, R"({"status": "ok", "leaderboard": {"id": "d", "updated": )" +
                             std::to_string(TndGetServerTime() - 100) + "}}");
  ASSERT_TRUE(m_table->SubscribeLeadeboardDetailsUpdate("d", "page", 1));
  WaitForReplies();
  // Due at updated + 300 + 2 s, 201 to 202 s on: the server clock may tick
  // between the stamp written above and the reply.
  Elapse(200000);
  EXPECT_EQ(0u, m_table->GetPendingRequestCountForTests());
  Elapse(3000);
  EXPECT_EQ(2u, Requests(kDetailsPath, 2).Count());
  WaitForReplies();

  ASSERT_TRUE(m_table->UnsubscribeLeadeboardDetailsUpdate("d", "page"));
  Elapse(400000);
  EXPECT_EQ(0u, m_table->GetPendingRequestCountForTests()) << "the last subscriber took the timer along";
  EXPECT_EQ(2u, Requests(kDetailsPath, 3).Count());
}

TEST_F(LeaderboardsTableTest, AListReplyDropsUnlistedRecordsButKeepsSubscribedAndPlaceholders) {
  SetReply(kListPath, ListReply(Running("a", 1) + ", " + Running("b", 1) + ", " + Running("c", 1)));
  ASSERT_TRUE(m_table->SubscribeListUpdates("lobby"));
  WaitForReplies();
  SetReply(kDetailsPath, R"({"status": "error"})");
  ASSERT_TRUE(m_table->SubscribeLeadeboardDetailsUpdate("b", "page", 0));
  ASSERT_TRUE(m_table->SubscribeLeadeboardDetailsUpdate("p", "page", 1));
  WaitForReplies();
  ASSERT_TRUE(m_table->UnsubscribeLeadeboardDetailsUpdate("b", "page"));

  // The last list subscriber leaving drops the timer; a new one fetches again.
  EXPECT_FALSE(m_table->UnsubscribeListUpdates("nobody"));
  EXPECT_TRUE(m_table->UnsubscribeListUpdates("lobby"));
  EXPECT_FALSE(m_table->IsListTimerPendingForTests());
  SetReply(kListPath, ListReply(R"({"id": "p"})"));
  // The list is still fresh: its age passes a whole interval.
  m_offsetSeconds = 400;
  TndSetServerClockOffset(m_offsetSeconds);
  EXPECT_TRUE(m_table->SubscribeListUpdates("lobby"));
  WaitForReplies();

  STndPokerDBLeaderboardRecord record;
  EXPECT_FALSE(m_table->GetLeaderboard("a", record));
  EXPECT_FALSE(m_table->GetLeaderboard("c", record));
  EXPECT_TRUE(m_table->GetLeaderboard("b", record)) << "a details entry without subscribers keeps it";
  ASSERT_TRUE(m_table->GetLeaderboard("p", record));
  EXPECT_EQ(0, record.flags) << "listed now, no longer a placeholder";
  EXPECT_EQ(0u, record.start);
  const std::vector<STndPokerDBLeaderboardRecord> running = m_table->GetLeaderboards(-1);
  ASSERT_EQ(1u, running.size()) << "p's period is 0 to 0";
  EXPECT_EQ("b", running[0].id);
}

TEST_F(LeaderboardsTableTest, WithoutRecordsOrListSubscribersTheLoginFeedsCount) {
  const int64_t now = TndGetServerTime();
  m_store.Login(R"({"jurisdiction": "DK", "leaderboards": {"feeds": [
      "plain", [1, 2], [1, 2, )" +
                std::to_string(now - 10) + ", " + std::to_string(now + 10) + R"(, ["SE"]],
      [1, 2, )" +
                std::to_string(now + 10) + R"(], [1, 2, 0, )" + std::to_string(now - 10) + R"(],
      [1, 2, 0, )" +
                std::to_string(now + 10) + R"(, ["DK"]]]}})");
  EXPECT_EQ(3u, m_table->GetActiveLeaderboardsCount(-1));
  EXPECT_TRUE(m_table->IsRunning());
}

TEST_F(LeaderboardsTableTest, AReplyAfterClearFindsNoPendingRequest) {
  ASSERT_EQ("set\n", HttpCall(m_server.Url(std::string("/canned-reply/") + kListPath + "?hold=release-list"),
                              ListReply(Running("a", 1)), true));
  ASSERT_TRUE(m_table->SubscribeListUpdates("lobby"));
  EXPECT_EQ(1u, Requests(kListPath, 1).Count());
  m_table->Clear();
  EXPECT_EQ(0u, m_table->GetPendingRequestCountForTests());
  HttpCall(m_server.Url("/mark/release-list"));
  EXPECT_TRUE(m_table->GetLeaderboards(-1).empty());
  EXPECT_EQ(0u, Standings());
  EXPECT_EQ("leaderboards", m_table->GetKind());
}

}  // namespace
}  // namespace tndpokerlib

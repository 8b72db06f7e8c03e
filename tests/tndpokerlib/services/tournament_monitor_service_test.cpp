#include "tndpokerlib/services/poker_tournament_monitor_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/services/account_services_fixture.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;
using testing::ToJson;

constexpr const char* kListPath = "/tourlists/mtt.json";
constexpr const char* kMonitorPath = "/tourmon/";
constexpr int64_t kListTime = 1767000000;

const CTndVariant& Unshared(const CTndVariant& value) {
  return value.GetType() == CTndVariant::TYPE_SHARED ? *value.GetShared() : value;
}

class TournamentMonitorTest : public testing::CAccountServicesTest {
 protected:
  void TearDown() override {
    if (m_monitor) m_monitor->Shutdown();
    m_monitor.reset();
    CAccountServicesTest::TearDown();
  }

  CTndPokerTournamentMonitorService& Make(const STndTournamentMonitorSettings& settings = {}) {
    m_monitor = std::make_unique<CTndPokerTournamentMonitorService>(m_context, settings);
    EXPECT_TRUE(m_monitor->Init(CTndVariant()));
    return *m_monitor;
  }
  bool ServeList(int count, const std::string& etag, int64_t updateTime = kListTime, const char* path = kListPath,
                 int maxAge = 0) {
    std::string quoted;
    for (const char c : etag) quoted += c == '"' ? std::string("%22") : std::string(1, c);
    return Control("tournament-list?path=" + std::string(path) + "&count=" + std::to_string(count) + "&updatetime=" +
                   std::to_string(updateTime) + "&etag=" + quoted + "&maxage=" + std::to_string(maxAge));
  }
  // Hands the monitor its own 109014 and 109015 posts, as the main window
  // would, until it announces 109034; the number of 109015 handled.
  int DeliverUntilListUpdated() {
    int applied = 0;
    size_t seen = 0;
    for (;;) {
      if (!m_poster->WaitFor([&](const auto& posts) { return posts.size() > seen; })) return -1;
      const auto posts = m_poster->Posts();
      for (; seen < posts.size(); ++seen) {
        const uint32_t id = posts[seen].id;
        if (id == VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED) {
          m_poster->Clear();
          return applied;
        }
        if (id == VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_PARSED) ++applied;
        if (id == VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_DOWNLOADED || id == VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_PARSED)
          m_monitor->OnMessage(nullptr, id, posts[seen].data);
      }
    }
  }
  ITndPokerDBTournamentsDataTable* Tournaments() {
    return FindTable<ITndPokerDBTournamentsDataTable>(m_store.get(), kTournamentsDataTableGuid);
  }
  uint32_t TournamentCount() { return Tournaments()->GetTournaments(CTndVariant(), nullptr); }
  size_t ListRequests(const char* path = kListPath) { return CountReceived(std::string("kind=http&path=") + path); }
  bool WaitListDone() {
    return testing::WaitUntil([&] { return !m_monitor->IsListDownloadPending(); });
  }

  std::unique_ptr<CTndPokerTournamentMonitorService> m_monitor;
};

TEST_F(TournamentMonitorTest, AChangedListIsAppliedFromItsEndThenMttIsSubscribedFromTheListsTime) {
  SetLink("tourupdates", m_double.Url(kListPath));
  ASSERT_TRUE(ServeList(3, "\"v1\""));
  Connect();
  Make();
  ASSERT_FALSE(m_monitor->IsHttpMonitorMode());
  ASSERT_TRUE(m_monitor->Start());
  EXPECT_EQ(R"({"lastupdatetime":0,"level":2,"type":"SNGQueue"})", ParamsOf("lobby_subscribe", 0, 1));
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_DOWNLOADED));
  m_monitor->OnMessage(nullptr, VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_DOWNLOADED, CTndVariant());
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_PARSED));
  m_monitor->OnMessage(nullptr, VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_PARSED, CTndVariant());
  CTndVariant record;
  EXPECT_TRUE(Tournaments()->GetTournament(1002, record)) << "the last update first";
  EXPECT_FALSE(Tournaments()->GetTournament(1000, record));
  m_poster->Clear();
  m_monitor->OnMessage(nullptr, VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_PARSED, CTndVariant());
  EXPECT_EQ(1, DeliverUntilListUpdated()) << "one update per message";
  EXPECT_EQ(3u, TournamentCount());
  ASSERT_TRUE(Tournaments()->GetTournament(1000, record));
  EXPECT_EQ("Tournament 1000 NL Holdem", ParseJson(ToJson(record)).GetMap().at("tname")->ToString());
  EXPECT_EQ(R"({"lastupdatetime":1767000000,"level":2,"type":"MTT"})", ParamsOf("lobby_subscribe", 1, 2))
      << "at the double, over prosody";

  // Unchanged: the same ETag is answered 304 and nothing is parsed.
  m_monitor->Stop();
  ASSERT_TRUE(m_monitor->Start());
  ASSERT_EQ(2u, Received(std::string("kind=http&path=") + kListPath, 2).Count());
  ASSERT_TRUE(WaitListDone());
  EXPECT_TRUE(m_poster->PostsOf(VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_DOWNLOADED).empty());
}

TEST_F(TournamentMonitorTest, WhatCouldNotBeSentIsSentOnceTheMonitorConnectionIsUp) {
  Login();
  Make();
  EXPECT_FALSE(m_monitor->Start()) << "no list to download";
  m_monitor->SubscribeTournamentDetails(77);
  ConnectXmpp();
  EXPECT_EQ(0u, CountReceived("kind=xmpp&action=getregistrations"));
  for (const auto& post : m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_MONITOR_CONNECTION_STATE))
    m_monitor->OnMessage(nullptr, post.id, post.data);
  EXPECT_EQ(R"({"include_details":true})", ParamsOf("getregistrations", 0, 1));
  EXPECT_EQ(R"({"lastupdatetime":0,"level":2,"type":"SNGQueue"})", ParamsOf("lobby_subscribe", 0, 1));
  EXPECT_EQ(R"({"id":77,"limitplayerupdates":true,"type":"MTT"})", ParamsOf("details_subscribe", 0, 1));
}

TEST_F(TournamentMonitorTest, RepliesFromTheMonitorAreRememberedAndCashGameListsResubscribeTheCashLobby) {
  Connect();
  Make();
  m_monitor->Start();
  ASSERT_EQ(1u, Received("kind=xmpp&action=lobby_subscribe", 1).Count());
  m_now = 1767001234;
  const std::string reply = R"({"tags": ["lobby_subscribe", "ok"], "payLoad": {"type": ")";
  ASSERT_TRUE(m_double.SendToClient("monitor@poker.localhost/r1", reply + R"(MTT", "level": 2}})"));
  ASSERT_TRUE(m_double.SendToClient("monitor@poker.localhost", reply + R"(Level1", "level": 1}})"));
  ASSERT_TRUE(m_double.SendToClient("status@poker.localhost", reply + R"(Other", "level": 2}})"));
  ASSERT_TRUE(m_double.SendToClient("status@poker.localhost", R"({"tags": ["getcashgames", "error"], "payLoad": {}})"));
  // The double's own answers come too: the last push sent marks the end.
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, [](const CTndVariant& data) {
    return ToJson(Unshared(data)).find("getcashgames") != std::string::npos;
  }));
  for (const auto& post : m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED))
    m_serverMessages.Dispatch(post.data);
  const CTndVariant cash = Received("kind=xmpp&action=lobby_subscribe&to=cashmon@poker.localhost", 1);
  ASSERT_EQ(1u, cash.Count()) << "a cash games reply of any status";
  for (const auto& post : m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_MONITOR_CONNECTION_STATE))
    m_monitor->OnMessage(nullptr, post.id, post.data);
  const CTndVariant all = Received("kind=xmpp&action=lobby_subscribe&to=monitor@poker.localhost", 2);
  std::string kinds;
  for (size_t i = 1; i < all.Count(); ++i) kinds += ToJson(*all.GetVector()[i]->GetMap().at("params")) + " ";
  EXPECT_EQ(R"({"lastupdatetime":1767001234,"level":2,"type":"MTT"} )", kinds)
      << "the kind of the monitor's level-2 reply; level 1, other senders and sent kinds are not kept";
}

TEST_F(TournamentMonitorTest, FourFailuresAreRetriedThreeTimesThenTheWholeListIsAskedOfTheServer) {
  SetLink("tourupdates", m_double.Url(kListPath));
  ASSERT_TRUE(ServeList(2, "\"v1\""));
  ASSERT_TRUE(m_double.FailNext(kListPath, 500, 4));
  Connect();
  Make();
  ASSERT_TRUE(m_monitor->Start());
  for (size_t attempt = 1; attempt <= 3; ++attempt) {
    ASSERT_TRUE(testing::WaitUntil([&] { return m_monitor->IsRetryPending(); })) << attempt;
    EXPECT_EQ(attempt, ListRequests());
    Advance(2900);
    EXPECT_EQ(attempt, ListRequests()) << "3 s apart";
    Advance(100);
    ASSERT_EQ(attempt + 1, Received(std::string("kind=http&path=") + kListPath, attempt + 1).Count());
  }
  EXPECT_EQ(R"({"lastupdatetime":0,"level":2,"type":"MTT"})", ParamsOf("lobby_subscribe", 1, 2));
  EXPECT_FALSE(m_monitor->IsRetryPending());
  Advance(10000);
  EXPECT_EQ(4u, ListRequests());
}

TEST_F(TournamentMonitorTest, StopCancelsAPendingRetryAndAnOversizeListFails) {
  SetLink("tourupdates", m_double.Url(kListPath));
  ASSERT_TRUE(ServeList(40, "\"big\""));
  Connect();
  STndTournamentMonitorSettings small;
  small.maxListBytes = 4000;
  Make(small);
  ASSERT_TRUE(m_monitor->Start());
  ASSERT_TRUE(testing::WaitUntil([&] { return m_monitor->IsRetryPending(); })) << "the oversize list failed";
  EXPECT_TRUE(m_poster->PostsOf(VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_DOWNLOADED).empty());
  m_monitor->Stop();
  EXPECT_FALSE(m_monitor->IsRetryPending());
  Advance(10000);
  EXPECT_EQ(1u, ListRequests());
}

TEST_F(TournamentMonitorTest, AnEmptyOrUnreadableListChangesNothingAndEndsItsDownload) {
  SetLink("tourupdates", m_double.Url(kListPath));
  ASSERT_TRUE(Control(std::string("cached?path=") + kListPath + "&etag=%22e%22", ""));
  Connect();
  Make();
  ASSERT_TRUE(m_monitor->Start());
  ASSERT_EQ(1u, Received(std::string("kind=http&path=") + kListPath, 1).Count());
  EXPECT_TRUE(WaitListDone()) << "an empty body ends the download too";
  EXPECT_FALSE(m_monitor->IsRetryPending());
  EXPECT_TRUE(m_poster->PostsOf(VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_DOWNLOADED).empty());

  ASSERT_TRUE(Control(std::string("cached?path=") + kListPath + "&etag=%22f%22", R"({"updatetime": 5, "updates": [)"));
  m_monitor->Stop();
  ASSERT_TRUE(m_monitor->Start());
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_DOWNLOADED));
  m_monitor->OnMessage(nullptr, VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_DOWNLOADED, CTndVariant());
  m_monitor->Shutdown();
  EXPECT_TRUE(m_poster->PostsOf(VRM_TNDPOKERLIB_TOURNAMENTS_CACHE_PARSED).empty()) << "a broken list is dropped";
  EXPECT_EQ(0u, TournamentCount());
}

TEST_F(TournamentMonitorTest, AListOfFiveThousandTournamentsReachesTheTable) {
  SetLink("tourupdates", m_double.Url(kListPath));
  ASSERT_TRUE(ServeList(5000, "\"v5000\""));
  Connect();
  Make();
  ASSERT_TRUE(m_monitor->Start());
  EXPECT_EQ(5000, DeliverUntilListUpdated());
  EXPECT_EQ(5000u, TournamentCount());
}

class TournamentMonitorPollTest : public TournamentMonitorTest {
 protected:
  void StartPolling(const std::string& base) {
    SetLink("httptourmon", base);
    Connect();
    STndTournamentMonitorSettings fast;
    fast.pollPeriodMs = 5;
    Make(fast);
    ASSERT_TRUE(m_monitor->IsHttpMonitorMode());
    ASSERT_TRUE(m_monitor->Start());
  }
  // Waits for two more ticks, so that one ran wholly after the caller's change.
  bool TwoTicks() {
    const uint64_t start = m_monitor->GetPollTickCount();
    return testing::WaitUntil([&] { return m_monitor->GetPollTickCount() >= start + 2; });
  }
};

TEST_F(TournamentMonitorPollTest, TheMonitorListFollowsItsMaxAgeAndThePollThreadPausesAndResumes) {
  ASSERT_TRUE(ServeList(2, "\"m1\"", kListTime, kMonitorPath, 30));
  m_now = kListTime + 5;
  StartPolling(m_double.Url("/tourmon"));
  EXPECT_EQ(2, DeliverUntilListUpdated());
  EXPECT_EQ(30, m_monitor->GetMonitorRefreshInterval());
  EXPECT_EQ(R"({"lastupdatetime":1767000000,"level":2,"type":"MTT"})", ParamsOf("lobby_subscribe", 1, 2));
  m_now = kListTime + 29;
  ASSERT_TRUE(TwoTicks());
  EXPECT_EQ(1u, ListRequests(kMonitorPath)) << "due 30 s after the list's own time";
  m_now = kListTime + 30;
  ASSERT_EQ(2u, Received(std::string("kind=http&path=") + kMonitorPath, 2).Count());

  m_monitor->OnAppPause();
  EXPECT_FALSE(m_monitor->IsPollThreadRunning());
  m_monitor->OnAppResume();
  EXPECT_TRUE(m_monitor->IsPollThreadRunning());
  m_monitor->Stop();
  m_monitor->OnAppResume();
  EXPECT_FALSE(m_monitor->IsPollThreadRunning()) << "not after Stop";
}

TEST_F(TournamentMonitorPollTest, DetailSubscriptionsAreCountedAndAChangedFileBecomesATournamentUpdate) {
  ASSERT_TRUE(ServeList(1, "\"m1\"", kListTime, kMonitorPath, 600));
  ASSERT_TRUE(Control("cached?path=/tourmon/1000/players&etag=%22p1%22&maxage=20",
                      R"({"trid": 1000, "tournamentType": "MTT", "players": [[1, 0, "ann"]]})"));
  m_now = kListTime + 5;
  StartPolling(m_double.Url(kMonitorPath));
  EXPECT_EQ(1, DeliverUntilListUpdated());

  m_monitor->SubscribeTournamentDetails(1000);
  m_monitor->SubscribeTournamentDetails(1000);
  EXPECT_EQ(R"({"id":1000,"limitplayerupdates":true,"type":"MTT"})", ParamsOf("details_subscribe", 0, 1));
  ASSERT_EQ(1u, Received("kind=http&path=/tourmon/1000/players", 1).Count());
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, [](const CTndVariant& data) {
    return ToJson(Unshared(data)).find("trnupdate") != std::string::npos;
  }));
  CTndVariant update;
  for (const auto& post : m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED))
    if (ToJson(Unshared(post.data)).find("trnupdate") != std::string::npos) update = post.data;
  const CTndVariant& record = Unshared(update);
  EXPECT_EQ(R"({"fromjid":"monitor@poker.localhost","payLoad":{"players":[[1,0,"ann"]],"tournamentType":"MTT",)"
            R"("trid":1000},"tags":["trnupdate","players"]})",
            ToJson(*record.GetMap().at("data")));
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, update);
  ASSERT_TRUE(testing::WaitUntil([&] {
    CTndVariant tournament;
    return Tournaments()->GetTournament(1000, tournament) && ToJson(tournament).find("ann") != std::string::npos;
  })) << "the data store applies it";
  EXPECT_TRUE(testing::WaitUntil([&] { return m_monitor->GetDetailsRefreshInterval(1000, "players") == 20; }));
  ASSERT_EQ(1u, Received("kind=http&path=/tourmon/1000/status", 1).Count());
  EXPECT_EQ(10, m_monitor->GetDetailsRefreshInterval(1000, "status"));
  m_now += 10;
  EXPECT_EQ(2u, Received("kind=http&path=/tourmon/1000/status", 2).Count())
      << "a file answered 404 is tried again after its interval";

  EXPECT_TRUE(m_monitor->UnsubscribeTournamentDetails(1000));
  EXPECT_EQ(0u, CountReceived("kind=xmpp&action=details_unsubscribe"));
  EXPECT_TRUE(m_monitor->UnsubscribeTournamentDetails(1000));
  EXPECT_EQ(R"({"ids":[1000]})", ParamsOf("details_unsubscribe", 0, 1));
  EXPECT_FALSE(m_monitor->UnsubscribeTournamentDetails(1000));
}

TEST_F(TournamentMonitorPollTest, AFailedMonitorListFallsBackToTheCachedList) {
  ASSERT_TRUE(ServeList(2, "\"m1\"", kListTime, kMonitorPath, 30));
  ASSERT_TRUE(ServeList(3, "\"c1\"", kListTime + 1));
  ASSERT_TRUE(m_double.FailNext(kMonitorPath, 500, 1));
  SetLink("tourupdates", m_double.Url(kListPath));
  StartPolling(m_double.Url(kMonitorPath));
  EXPECT_EQ(3, DeliverUntilListUpdated()) << "the cached list's updates";
  EXPECT_EQ(1u, ListRequests(kMonitorPath));
  EXPECT_EQ(1u, ListRequests());
}

TEST_F(TournamentMonitorPollTest, ADetailFileWhoseHostCannotBeResolvedWaits300Seconds) {
  StartPolling("https://tournament-monitor.invalid/tourmon/");
  m_monitor->SubscribeTournamentDetails(77);
  EXPECT_TRUE(testing::WaitUntil([&] { return m_monitor->GetDetailsRefreshInterval(77, "players") == 300; }));
  EXPECT_TRUE(testing::WaitUntil([&] { return m_monitor->GetDetailsRefreshInterval(77, "status") == 300; }));
}

}  // namespace
}  // namespace tndpokerlib

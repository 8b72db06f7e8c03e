#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/record_members.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_player_profile_table.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::MarkerMessage;
using testing::ParseJson;
using testing::ServerMessage;
using testing::ToJson;

// What reached the test window's message thread, with the thread it ran on.
class CWindowRecorder : public libvint::IWindowMessageCallback {
 public:
  struct SMessage {
    uint32_t id;
    CTndVariant data;
    std::thread::id thread;
  };

  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_messages.push_back({id, CTndVariant().DeepCopyFrom(data), std::this_thread::get_id()});
    }
    m_changed.notify_all();
    return 0;
  }

  // Waits until a 108708 carrying the marker arrived; false after a generous time-out.
  bool WaitForMarker(const std::string& marker) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(30), [&] {
      for (const SMessage& message : m_messages)
        if (message.id == VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED && message.data.ToString() == marker) return true;
      return false;
    });
  }

  // Takes the messages received so far, the drain markers left out.
  std::vector<SMessage> Take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SMessage> taken;
    for (SMessage& message : m_messages)
      if (message.id != VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED) taken.push_back(std::move(message));
    m_messages.clear();
    return taken;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<SMessage> m_messages;
};

// Posts the store's numbered messages to a real window, whose message
// thread hands them to the recorder.
class CWindowPoster : public ITndNetMessagePoster {
 public:
  explicit CWindowPoster(libvint::IWindow* window) : m_window(window) {}
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override {
    return m_window->PostMessage(nullptr, id, data) == 0;
  }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return PostToAllWindows(id, data); }

 private:
  libvint::IWindow* m_window;
};

// Maps as JSON, arrays element by element, other values as text.
std::string Json(const CTndVariant& value) {
  if (value.GetType() != CTndVariant::TYPE_VECTOR) return ToJson(value);
  std::string text;
  for (const TndVariantPtr& element : value.GetVector()) text += (text.empty() ? "" : ",") + Json(*element);
  return "[" + text + "]";
}

// The store fed server messages as real message texts through 108996, its
// tables posting to a test window.
class TalmirDBLobbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_window.AttachDriver());
    ASSERT_TRUE(m_window.Create());
    m_window.Show(true);
    m_window.AddMessageCallback(m_recorder);
    STndDataStoreContext context = m_harness.Context();
    context.poster = &m_poster;
    m_store = std::make_unique<CTalmirDB>(context);
  }
  void TearDown() override {
    m_store.reset();
    m_window.StopAndJoinThreads();
  }

  template <typename T>
  T* Table(const char* guid) {
    void* found = nullptr;
    EXPECT_TRUE(m_store->QueryTable(guid, &found));
    return static_cast<T*>(found);
  }

  // Sends the messages, then a marker behind them, and returns what the
  // window received until the marker.
  std::vector<CWindowRecorder::SMessage> Exchange(const std::vector<std::string>& bodies) {
    for (const std::string& body : bodies)
      m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, ServerMessage(body));
    const std::string marker = "marker-" + std::to_string(++m_markers);
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, MarkerMessage(marker));
    EXPECT_TRUE(m_recorder->WaitForMarker(marker));
    std::vector<CWindowRecorder::SMessage> messages = m_recorder->Take();
    for (const auto& message : messages) EXPECT_NE(std::this_thread::get_id(), message.thread);
    return messages;
  }

  static std::string Summary(const std::vector<CWindowRecorder::SMessage>& messages) {
    std::string text;
    for (const auto& message : messages)
      text += std::to_string(message.id) +
              (message.data.GetType() == CTndVariant::TYPE_EMPTY ? "" : "=" + Json(message.data)) + " ";
    return text;
  }

  CDataStoreHarness m_harness;
  libvint_test::CTestWindow m_window{nullptr};
  std::shared_ptr<CWindowRecorder> m_recorder = std::make_shared<CWindowRecorder>();
  CWindowPoster m_poster{&m_window};
  std::unique_ptr<CTalmirDB> m_store;
  int m_markers = 0;
};

TEST_F(TalmirDBLobbyTest, QueryTableAnswersTheLobbyTablesWithStablePointers) {
  const char* guids[] = {"df32b539-1e1d-4071-bc65-675d48012c0f", "8a3ed1ab-c1ef-4fb7-97eb-de586ddfe844",
                         "f9dca3c3-9c7c-47d7-95da-aa8f1c30b878", "8cf936ee-b8a1-4a39-acd5-c27a3cd6d828",
                         "000cce6d-d3fc-4659-852a-39d5dcddfaf5", "56370d6c-dbf7-4cc9-bcc2-761012fc9dbc",
                         "eb89de93-9c4e-499e-b195-29687f617f09", "23d84705-b0a4-4169-8aef-76f952c8967d"};
  std::vector<void*> first;
  for (const char* guid : guids) {
    void* found = nullptr;
    ASSERT_TRUE(m_store->QueryTable(guid, &found)) << guid;
    EXPECT_EQ(first.end(), std::find(first.begin(), first.end(), found)) << guid;
    first.push_back(found);
  }
  for (size_t i = 0; i < first.size(); ++i) {
    void* again = nullptr;
    ASSERT_TRUE(m_store->QueryTable(guids[i], &again));
    EXPECT_EQ(first[i], again);
  }
  CTndVariant record;
  EXPECT_FALSE(static_cast<ITndPokerDBTournamentsDataTable*>(first[0])->GetTournament(1, record));
  EXPECT_EQ(13, static_cast<ITndPokerDBPlayerProfileTable*>(first[4])->GetBackgroundId());
}

TEST_F(TalmirDBLobbyTest, TournamentRegistrationCancellationAndWatchedUpdates) {
  auto* tournaments = Table<ITndPokerDBTournamentsDataTable>(kTournamentsDataTableGuid);
  tournaments->WatchTournament(12);
  EXPECT_EQ(
      "108722=12 ",
      Summary(Exchange(
          {R"({"tags": ["trnupdate"], "payLoad": {"trid": 11, "tname": "Main Event", "tournamentType": "MTT"}})",
           R"({"tags": ["trnupdate", "players"], "payLoad": {"trid": 12, "tname": "Turbo", "tournamentType": "MTT",
                                                        "players": [[1, 0, "ann"]]}})"})));
  EXPECT_EQ(
      "108744={\"id\":11,\"tname\":\"Main Event\"} 108715={\"instance\":\"reg-11\",\"trid\":11} "
      "108716={\"errorcode\":\"FULL\",\"trid\":12} ",
      Summary(Exchange({R"({"tags": ["addPlayer", "ok"], "payLoad": {"trid": 11, "instance": "reg-11"}})",
                        R"({"tags": ["addPlayer", "error"], "payLoad": {"trid": 12, "errorcode": "FULL"}})"})));
  EXPECT_EQ(
      "108720=11 108719=12 108722=12 ",
      Summary(Exchange({R"({"tags": ["trnupdate"], "payLoad": {"trid": 11, "tournamentStatus": "CANCELLED"}})",
                        R"({"tags": ["trnupdate"], "payLoad": {"trid": 12, "tournamentStatus": "CANCELLED"}})",
                        R"({"tags": ["trnupdate"], "payLoad": {"trid": 11, "tournamentStatus": "CANCELLED"}})"})));
  EXPECT_EQ("108721=12 ", Summary(Exchange({R"({"tags": ["getregistrations", "ok"], "payLoad": [[12, "reg-12", -1]]})",
                                            R"({"tags": ["leave", "error"], "payLoad": {"instance": "reg-12"}})",
                                            R"({"tags": ["leave", "ok"], "payLoad": {"instance": "reg-12"}})"})));
  EXPECT_EQ(
      "108722=12 ",
      Summary(Exchange(
          {R"({"tags": ["notify", "tour"], "payLoad": {"type": "rebuystaken", "instance": "reg-12", "addonstaken": 1}})"})));

  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  CTndVariant record;
  EXPECT_FALSE(tournaments->GetTournament(11, record)) << "a disconnection empties the table";
}

TEST_F(TalmirDBLobbyTest, TicketsQueuesCashGamesAndProfileReachTheirTables) {
  EXPECT_EQ(
      "108699 108699 108743=[{\"amount\":5,\"created\":2,\"expires\":9,\"id\":4,\"name\":\"New\"}] ",
      Summary(Exchange(
          {R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [[3, "Old", 9, 5, {}, "active", 1]]}})",
           R"({"tags": ["gettourtickets", "error"], "payLoad": {"tourtickets": []}})",
           R"({"tags": ["notify", "tourticketupdate"], "payLoad": {"tourtickets": [[3, "Old", 9, 6, {}, "active", 1],
                                                                                        [4, "New", 9, 5, {}, "active", 2]]}})"})));
  EXPECT_EQ(
      "109217 109229=8 ",
      Summary(Exchange(
          {R"({"tags": ["getcgtickets", "ok"], "payLoad": {"cgtickets": [[8, "C", 1, 9, 9, 100, 0, 5, {}, "active", 1, 0]]}})",
           R"({"tags": ["getcgtickets", "error"], "payLoad": {"cgtickets": []}})",
           R"({"tags": ["notify", "cgtbalance"], "payLoad": {"cgtbalance": {"ticketid": 8, "cgtbalance": 40}}})"})));
  EXPECT_EQ(
      "108758 108737=21 108697=21 108738=20 108697=20 ",
      Summary(Exchange(
          {R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [{"sngId": 20, "rules": {"tournamentType": "JPSNG"}}]}})",
           R"({"tags": ["sngupdate", "rules"], "payLoad": {"sngid": 21, "rules": {"tournamentType": "JPSNG", "buyIn": 5}}})",
           R"({"tags": ["sngupdate", "removed"], "payLoad": {"sngid": 20}})"})));
  EXPECT_EQ(
      "108713 108714=[7] ",
      Summary(Exchange(
          {R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [[7, "T", "trad", "HoldEm", "NL", 1, 2, 40, 200, 2, "", 0]]}})",
           R"({"tags": ["cgupdate", "pools"], "payLoad": [[7, 3, 2, 0, 0]]})",
           R"({"tags": ["cgupdate", "other"], "payLoad": [[7, 9, 9, 9, 9]]})"})));
  EXPECT_EQ(
      "108695 ",
      Summary(Exchange(
          {R"({"tags": ["getplayerprofile", "error"], "payLoad": {"profile": [["hero", 3], [], 0, 2, [], []]}})"})));

  EXPECT_TRUE(Table<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid)->HasTickets());
  EXPECT_NE(nullptr, Table<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid)->GetQueue(21));
  __SCashGameDBTableRecord__ game;
  ASSERT_TRUE(Table<ITndPokerDBCashGamesTable>(kCashGamesTableGuid)->GetCashGame(7, game));
  EXPECT_EQ(3, game.pools[0]);
  EXPECT_EQ("hero", Table<ITndPokerDBPlayerProfileTable>(kPlayerProfileTableGuid)->GetAlias());

  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(Table<ITndPokerDBTournamentTicketsTable>(kTournamentTicketsTableGuid)->HasTickets());
  EXPECT_EQ(nullptr, Table<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid)->GetQueue(21));
  EXPECT_FALSE(Table<ITndPokerDBCashGamesTable>(kCashGamesTableGuid)->HasCashGames());
  EXPECT_EQ(500, Table<ITndPokerDBPlayerProfileTable>(kPlayerProfileTableGuid)->GetAvatarId());
}

TEST_F(TalmirDBLobbyTest, SngQueueConfigurationComesFromTheDatabaseConfiguration) {
  ASSERT_TRUE(m_store->ApplyDatabaseConfiguration(
      ParseJson(R"({"tablesConfiguration": {"sngQueues": {"tridoraSubVariantsTags": ["x10"]}}})")));
  Exchange({R"({"tags": ["getjpsngs"], "payLoad": {"games": [{"sngid": 5, "rules": {"tournamentType": "JPSNG",
                                                                                     "tournamentTags": ["a", "x10"]}}]}})"});
  EXPECT_EQ("x10", Table<ITndPokerDBSNGQueuesTable>(kSngQueuesTableGuid)->GetQueue(5)->GetMatchedTag());
}

TEST_F(TalmirDBLobbyTest, AJackpotQueueArrivingSendsTheLaunchPromotionsOwedReport) {
  const int64_t now = TndGetServerTime();
  m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                     ParseJson(R"({"tokendata": {"promopriority": {"tridorapromo": 4}},
      "promoeligibility": {"tridorapromo": {"start": )" +
                               std::to_string(now - 1000) + R"(, "stop": )" + std::to_string(now + 100000) + "}}}"));
  const std::string withoutQueue =
      R"({"tridorapromo": {"mystery": false, "nextRoundStarts": 1700000000, "active": true, "updated": false,
                           "priority": 4, "stepsCompleted": 1, "stepsTotal": 2}})";
  EXPECT_EQ("108700=" + ToJson(ParseJson(withoutQueue)) + " ",
            Summary(Exchange({
                R"({"tags": ["tridorapromo"], "payLoad": {"nextRoundStarts": 1700000000, "phases": [
          {"sngId": 5, "hitTime": 100}, {"sngId": 6, "active": true, "tournamentsPlayed": 2, "maxRounds": 5}]}})"})));

  // A list reply stores the queue without telling the promotion; the next push does.
  EXPECT_EQ("108758 ", Summary(Exchange({R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
      {"sngId": 6, "rules": {"tournamentType": "JPSNG", "buyIn": 10, "maxMultiplier": 0}}]}})"})));
  EXPECT_EQ("108697=5 ", Summary(Exchange({R"({"tags": ["sngupdate"], "payLoad": {"sngid": 5,
      "rules": {"tournamentType": "JPSNG", "buyIn": 2}}})"})))
      << "not the active phase's queue";
  const std::string withQueue =
      R"({"tridorapromo": {"mystery": false, "nextRoundStarts": 1700000000, "active": true,
                           "activeData": {"sngId": 6, "gamesLeft": 3, "buyInValue": 10, "prizepoolValue": 10000},
                           "updated": false, "priority": 4, "stepsCompleted": 1, "stepsTotal": 2}})";
  auto pushSix = [](int playing) {
    return R"({"tags": ["sngupdate"], "payLoad": {"sngid": 6, "playing": )" + std::to_string(playing) +
           R"(, "rules": {"tournamentType": "JPSNG", "buyIn": 10, "maxMultiplier": 0}}})";
  };
  EXPECT_EQ("108697=6 108700=" + ToJson(ParseJson(withQueue)) + " ", Summary(Exchange({pushSix(3)})));
  EXPECT_EQ("108697=6 ", Summary(Exchange({pushSix(4)}))) << "the owed report goes once";
}

}  // namespace
}  // namespace tndpokerlib

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "foundation/path_resolver.h"
#include "platform/clock.h"
#include "tests/tndpokerlib/services/tables_manager_fixture.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/valid_user_startup_service.h"
#include "tndpokerlib/services/poker_tables_priority_queue.h"

namespace tndpokerlib {
namespace {

using testing::CTablesManagerTest;
using testing::CTestTableModule;
using testing::ParseJson;
using testing::ToJson;

constexpr const char* kStatus = "status.poker.test";
const std::vector<uint32_t> kOpenMessages = {
    VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, VRM_TNDPOKERLIB_OPEN_MTT_TABLE,      VRM_TNDPOKERLIB_OPEN_SNG_TABLE,
    VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE,  VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE, VRM_TNDPOKERLIB_OPEN_JACKPOT_SNG_TABLE};

std::string BuyIns(const std::string& entries) {
  return R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": [)" + entries + "]}}";
}
// [instance, _, _, kind, tid, reference id, resume hand, table jid, hand jid, _, _, sng id, _, mystery]
const char* kCashEntry = R"(["cgaaa001", 0, 0, 0, 11, 5, 0, "t11@cgctrl.poker.test", "h11@cgctrl.poker.test", 0, 0])";
const char* kMttEntry =
    R"(["tt77", 0, 0, "1", 12, 77, 900, "t12@cgctrl.poker.test", "h12@cgctrl.poker.test", 0, 0, 0, 0, true])";
const char* kSngEntry = R"(["sgbbb002", 0, 0, 2, 13, 300, 0, "t13@tourctrl.poker.test", "h13", 0, 0, 31])";
const char* kJackpotEntry = R"(["sgccc003", 0, 0, 3, 14, 301, 0, "t14@tourctrl.poker.test", "h14", 0, 0, 41])";

class TablesManagerResumptionTest : public CTablesManagerTest {
 protected:
  void TearDown() override {
    CTablesManagerTest::TearDown();
    platform::clock::UseSystemWallSource();
  }
  // The open messages posted so far are handled as the lobby does; each
  // table made is readied. The instances opened, in order.
  std::vector<std::string> OpenPosted() {
    std::vector<std::string> opened;
    const auto posts = m_poster.Posted();
    for (size_t i = m_handledOpens; i < posts.size(); ++i) {
      const int32_t kind = posts[i].id == VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE     ? kTndOpenKindCash
                           : posts[i].id == VRM_TNDPOKERLIB_OPEN_MTT_TABLE         ? kTndOpenKindMtt
                           : posts[i].id == VRM_TNDPOKERLIB_OPEN_SNG_TABLE         ? kTndOpenKindSng
                           : posts[i].id == VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE    ? kTndOpenKindRail
                           : posts[i].id == VRM_TNDPOKERLIB_OPEN_JACKPOT_SNG_TABLE ? kTndOpenKindJackpotSng
                                                                                   : -1;
      if (kind < 0) continue;
      const size_t before = CreatedCount();
      if (m_manager->OpenTableByKind(kind, posts[i].data) != kTndOpenLoading || CreatedCount() == before) continue;
      CTestTableModule* module = m_created.back().module;
      module->Ready();
      opened.push_back(std::string(module->GetInstanceId()));
    }
    m_handledOpens = posts.size();
    return opened;
  }
  void UseWallClock() {
    platform::clock::UseWallSourceForTests([this] { return m_wall.load(); });
  }
  void AdvanceBoth(int64_t seconds) {
    for (int64_t s = 0; s < seconds; ++s) {
      ++m_wall;
      Advance(1000);
    }
  }

  size_t m_handledOpens = 0;
  std::atomic<int64_t> m_wall{1'800'000'000};
};

TEST_F(TablesManagerResumptionTest, TheBuyInsReplyRecordsAndReopensWithinTheFreeTables) {
  Start();
  TakePosts({});
  Receive(
      BuyIns(std::string(kCashEntry) + ", " + kMttEntry +
             R"(, ["short", 0, 0, 0], ["sgshort", 0, 0, 2, 1, 1, 0, "t", "h"], )" + kSngEntry + ", " + kJackpotEntry),
      kStatus);
  EXPECT_EQ(
      "109049:5 "
      R"(111192{"cashGameId":5,"handJid":"h11@cgctrl.poker.test","instance":"cgaaa001","resumeHandId":0,"resumeInstance":"cgaaa001","tableId":11,"tableJid":"t11@cgctrl.poker.test"} )"
      "109049:77 "
      R"(111193{"handJid":"h12@cgctrl.poker.test","instance":"tt77","mttTournamentId":77,"mysteryProgressive":true,"resumeHandId":900,"resumeInstance":"tt77","tableId":12,"tableJid":"t12@cgctrl.poker.test"} )"
      "109049:31 "
      R"(111194{"handJid":"h13","instance":"sgbbb002","resumeHandId":0,"resumeInstance":"sgbbb002","sngId":31,"sngTournamentId":300,"tableId":13,"tableJid":"t13@tourctrl.poker.test"} )"
      "109049:41 "
      R"(111197{"handJid":"h14","instance":"sgccc003","resumeHandId":0,"resumeInstance":"sgccc003","sngId":41,"sngTournamentId":301,"tableId":14,"tableJid":"t14@tourctrl.poker.test"} )"
      "109050",
      TakePosts({VRM_TNDPOKERLIB_SERVER_BUYIN_REPORTED, VRM_TNDPOKERLIB_SERVER_BUYINS_COMPLETE,
                 VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, VRM_TNDPOKERLIB_OPEN_MTT_TABLE, VRM_TNDPOKERLIB_OPEN_SNG_TABLE,
                 VRM_TNDPOKERLIB_OPEN_JACKPOT_SNG_TABLE}));
  EXPECT_EQ((std::vector<std::string>{"cgaaa001", "tt77", "sgbbb002", "sgccc003"}), OpenPosted());
  EXPECT_EQ("cash=5 table=11", "cash=" + std::to_string(Module("cgaaa001")->GetTableParameters()->cashGameId) +
                                   " table=" + std::to_string(Module("cgaaa001")->GetTableParameters()->tableId));
  EXPECT_EQ(0, m_manager->GetPendingTablesCount());
  const std::string pending = TakePosts({VRM_TNDPOKERLIB_PENDING_TABLES_CHANGED});
  EXPECT_EQ("111199:false", pending.substr(pending.size() - 12)) << "none waits once all four are open";
}

TEST_F(TablesManagerResumptionTest, WithoutFreeTablesBuyInsWaitAndReopenAsTablesClose) {
  Start();
  for (int i = 0; i < 20; ++i) OpenReady(kTndOpenKindCash, R"({"cashGameId": 5})");
  const std::string first = std::string(m_created.front().module->GetInstanceId());
  TakePosts({});
  Receive(BuyIns(std::string(kCashEntry) + ", " + kSngEntry), kStatus);
  EXPECT_EQ((std::vector<std::string>{"cgaaa001"}), OpenPosted()) << "one table was free";
  EXPECT_EQ(1, m_manager->GetPendingTablesCount());
  Close(first);
  EXPECT_EQ((std::vector<std::string>{"sgbbb002"}), OpenPosted()) << "the closed table made room";
  EXPECT_EQ(0, m_manager->GetPendingTablesCount());
}

TEST_F(TablesManagerResumptionTest, AQueueNoticeBeforeTheReplyIsAppliedAfterIt) {
  Start();
  const std::string notice = R"({"tags": ["notify", "queue"], "payLoad": {"instance": "cgq", "games": [[5, 1], []]}})";
  Receive(notice, "cgctrl.poker.test");
  EXPECT_EQ("", TakePosts(kOpenMessages)) << "deferred";
  Receive(BuyIns(""), kStatus);
  EXPECT_EQ(R"(111192{"cashGameId":5,"resumeInstance":"cgq"})", TakePosts(kOpenMessages));
  EXPECT_EQ(1, m_manager->GetPendingTablesCount());
  Receive(R"({"tags": ["notify", "queue"], "payLoad": {"instance": "cgq", "games": []}})", "cgctrl.poker.test");
  EXPECT_EQ(0, m_manager->GetPendingTablesCount()) << "an empty list removes the record";
  Receive(R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sgq", "queues": [[41, 0, 0, 3], [9, 0]]}})",
          "tourctrl.poker.test");
  EXPECT_EQ(R"(111197{"resumeInstance":"sgq","sngId":41})", TakePosts(kOpenMessages));
  Receive(R"({"tags": ["queue"], "payLoad": {"instance": "cgz", "games": [[5]]}})", "cgctrl.poker.test");
  EXPECT_EQ("", TakePosts(kOpenMessages)) << "a notice needs exactly two tags";
}

TEST_F(TablesManagerResumptionTest, GreetingsLeavesAndRailInformation) {
  Start();
  TakePosts({});
  const std::string hello =
      R"({"tags": ["hello", "init"], "payLoad": {"instance": "tt90", "tabletype": 1, "tid": 21, "refid": 90, "background": 3}})";
  Receive(hello);
  EXPECT_EQ(
      R"(111193{"instance":"tt90","mttBackgroundId":3,"mttTournamentId":90,"resumeInstance":"tt90","tableId":21,"tableJid":"t12@cgctrl.poker.test"})",
      TakePosts(kOpenMessages));
  Receive(hello);
  EXPECT_EQ("", TakePosts(kOpenMessages)) << "once per instance";
  Receive(R"({"tags": ["hello", "init"], "payLoad": {"instance": "cg1", "tabletype": 0, "tid": 22, "refid": 5}})");
  Receive(R"({"tags": ["hello", "ok"], "payLoad": {"instance": "tt91", "tabletype": 1, "tid": 23, "refid": 91}})");
  EXPECT_EQ("", TakePosts(kOpenMessages)) << "cash greetings are only recorded; \"ok\" is no greeting";
  EXPECT_EQ(2, m_manager->GetPendingTablesCount());

  ASSERT_EQ("cg1", OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "cg1"})"));
  TakePosts({});
  Receive(R"({"tags": ["leave"], "payLoad": {"instance": "cg1", "n": 1}})");
  EXPECT_EQ((std::vector<std::string>{"hello", "leave#1"}), Module("cg1")->Received())
      << "the greeting was held for it; the leave reached the table first";
  EXPECT_EQ(R"(109238{"instance":"cg1","n":1})", TakePosts({VRM_TNDPOKERLIB_TABLE_LEFT}));
  EXPECT_FALSE(m_manager->HasServerTableRecord("cg1"));

  Receive(R"({"tags": ["getrailinfo", "ok"], "payLoad": {"rail": false, "tid": 8, "tourid": 90, "tbotjid": "t8@x"}})",
          kStatus);
  Receive(R"({"tags": ["getrailinfo", "ok"], "payLoad": {"rail": true, "tid": 8, "tourid": 90}})", kStatus);
  Receive(R"({"tags": ["getrailinfo", "ok"], "payLoad": {"rail": true, "tid": 0, "tourid": 90}})", kStatus);
  EXPECT_EQ(R"(111193{"instance":"tt90","mttTournamentId":90,"resumeInstance":"tt90","tableId":8,"tableJid":"t8@x"} )"
            R"(111196{"instance":"rl8m90","mttTournamentId":90,"resumeInstance":"rl8m90","tableId":8})",
            TakePosts(kOpenMessages));
  Receive(R"({"tags": ["rail", "ok"], "payLoad": {"instance": "rl8m90"}})");
  EXPECT_TRUE(m_manager->HasServerTableRecord("rl8m90"));
  Receive(R"({"tags": ["unrail"], "payLoad": {"instance": "rl8m90"}})");
  EXPECT_FALSE(m_manager->HasServerTableRecord("rl8m90"));
}

TEST_F(TablesManagerResumptionTest, AfterAReconnectionTheReplyWakesListedTablesAndClosesTheOthers) {
  Start();
  Receive(BuyIns(""), kStatus);
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "cgaaa001", "tableId": 11})");
  OpenReady(kTndOpenKindMtt, R"({"mttTournamentId": 77, "resumeInstance": "tt77"})");
  OpenReady(kTndOpenKindSng, R"({"sngId": 31, "instance": "sgbbb002", "tableId": 13})");
  OpenReady(kTndOpenKindJackpotSng, R"({"sngId": 41, "instance": "sgccc003", "tableId": 14})");
  OpenReady(kTndOpenKindJackpotSng, R"({"sngId": 42, "instance": "sgrefuse", "tableId": 15})");
  Module("sgrefuse")->closeWhenUnknown = false;
  TakeCommands();
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, ParseJson(R"({"state": 4})"));
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  EXPECT_EQ("getcashgames | getsngs | getjpsngs | getbonuses | getbuyins | refreshQueues | refreshSNGQueues",
            TakeCommands());
  Receive(BuyIns(std::string(kSngEntry) + ", " + kJackpotEntry), kStatus);
  EXPECT_EQ("imback 14 sgccc003 t14@tourctrl.poker.test", TakeCommands());
  const auto sngBodies = Module("sgbbb002")->Bodies();
  ASSERT_EQ(1u, sngBodies.size());
  EXPECT_EQ(
      R"({"payLoad":{"instance":"sgbbb002","refid":300,"sngid":31,"tabletype":2,"tid":13},"tags":["hello","ok"]})",
      sngBodies[0]);
  EXPECT_TRUE(Module("sgccc003")->Bodies().empty());
  EXPECT_EQ(5u, OpenPosted().size() + 5) << "nothing reopened: every listed table is open";

  Advance(1999);
  EXPECT_EQ(0, Module("cgaaa001")->closeRequests.load()) << "the settle step comes 2000 ms after the reply";
  Advance(1);
  EXPECT_TRUE(testing::WaitUntil([&] {
    return Module("cgaaa001")->closeRequests == 1 && Module("tt77")->closeRequests == 1;
  })) << "108196 reaches the unlisted tables on their windows";
  EXPECT_EQ(0, Module("sgrefuse")->closeRequests.load()) << "a jackpot table that refuses stays";
  EXPECT_EQ(0, Module("sgbbb002")->closeRequests.load());
  EXPECT_EQ(0, Module("sgccc003")->closeRequests.load());

  // The flags went with the settle step: the next reply wakes nobody.
  Receive(BuyIns(kJackpotEntry), kStatus);
  EXPECT_EQ("", TakeCommands());
}

TEST_F(TablesManagerResumptionTest, TheStartUpGateDefersTheServerTables) {
  CTndPokerValidUserStartupService gate(m_context);
  ASSERT_TRUE(gate.Init(ParseJson(R"({"userStartupService": {"waitMessages": [[108713, null, 10]]}})")));
  m_services[kValidUserStartupServiceGuid] = &gate;
  Start();
  ASSERT_TRUE(gate.Start());
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_CONNECTED, CTndVariant());
  EXPECT_EQ("getcashgames | getsngs | getjpsngs | getbonuses", TakeCommands());
  m_masterLoggedIn = false;
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE, CTndVariant());
  EXPECT_EQ("", TakeCommands()) << "only while the master connection is logged in";
  m_masterLoggedIn = true;
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE, CTndVariant());
  EXPECT_EQ("getbuyins | refreshQueues | refreshSNGQueues", TakeCommands());
  libvint::CDisplayObject sender;
  m_manager->OnMessage(&sender, VRM_TNDPOKERLIB_VALID_USER_STARTUP_DONE, CTndVariant());
  EXPECT_EQ("", TakeCommands()) << "messages with a sender are not the manager's";
  gate.Stop();
  m_services.clear();
}

TEST_F(TablesManagerResumptionTest, PauseLeavesWaitingTablesAndResumeSaysSoOnce) {
  Start();
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "waiting"})");
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "seated", "tableId": 3})");
  TakePosts({});
  m_boss->ApplicationPaused();
  EXPECT_EQ(1, Module("waiting")->exitRequests.load());
  EXPECT_EQ(0, Module("seated")->exitRequests.load());
  m_boss->ApplicationResumed();
  EXPECT_EQ(R"(110212{"idBody":6,"idSubject":55,"placeHolders":["text of common.text.queueS"]})",
            TakePosts({VRM_TNDPOKERLIB_SHOW_NOTIFICATION}));
  m_boss->ApplicationResumed();
  EXPECT_EQ("", TakePosts({VRM_TNDPOKERLIB_SHOW_NOTIFICATION}));
}

TEST_F(TablesManagerResumptionTest, TopScoresAreRequestedAFullPeriodApart) {
  UseWallClock();
  struct SCase {
    const char* name;
    // Seconds since the previous request when the subscription comes; -1: none before.
    int64_t sincePrevious;
    int64_t firstAfterSeconds;
  };
  const SCase cases[] = {
      {"no request before", -1, 0},
      {"20 s after the previous one", 20, 40},
      {"a full period after", 60, 0},
      {"longer after", 75, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    if (c.sincePrevious >= 0) {
      ASSERT_TRUE(m_manager->SubscribeCashGamesTopScoresUpdate("earlier"));
      ASSERT_TRUE(m_manager->UnsubscribeCashGamesTopScoresUpdate("earlier"));
      AdvanceBoth(c.sincePrevious);
    }
    TakeCommands();
    ASSERT_TRUE(m_manager->SubscribeCashGamesTopScoresUpdate("page"));
    ASSERT_TRUE(m_manager->SubscribeCashGamesTopScoresUpdate("page")) << "a second time: still one subscriber";
    if (c.firstAfterSeconds > 0) {
      AdvanceBoth(c.firstAfterSeconds - 1);
      EXPECT_EQ("", TakeCommands());
      AdvanceBoth(1);
    }
    EXPECT_EQ("gettopstacklist", TakeCommands());
    AdvanceBoth(59);
    EXPECT_EQ("", TakeCommands());
    AdvanceBoth(1);
    EXPECT_EQ("gettopstacklist", TakeCommands()) << "then every period";
    EXPECT_FALSE(m_manager->UnsubscribeCashGamesTopScoresUpdate("nobody"));
    ASSERT_TRUE(m_manager->UnsubscribeCashGamesTopScoresUpdate("page"));
    AdvanceBoth(180);
    EXPECT_EQ("", TakeCommands()) << "the last unsubscription stops the requests";
    m_manager->Shutdown();
    m_manager.reset();
  }
}

TEST_F(TablesManagerResumptionTest, TheConfiguredPeriodAndTheReplies) {
  UseWallClock();
  Start(R"({"pokerTablesManager": {"timeCashGamesTopScoresUpdateRequestRepeatTime": "5"}})");
  m_manager->SubscribeCashGamesTopScoresUpdate("a");
  m_manager->SubscribeCashGamesTopScoresUpdate("b");
  ASSERT_TRUE(m_manager->UnsubscribeCashGamesTopScoresUpdate("a"));
  EXPECT_EQ("gettopstacklist", TakeCommands());
  AdvanceBoth(5);
  EXPECT_EQ("gettopstacklist", TakeCommands()) << "one subscriber left keeps them";
  TakePosts({});
  Receive(
      R"({"tags": ["gettopstacklist", "ok"], "payLoad": {"topstacklist": {"12": [100, "250", 3.9, true, {}], "0": [1], "x": [2]}}})",
      kStatus);
  EXPECT_EQ("109040", TakePosts({VRM_TNDPOKERLIB_TOP_STACK_LIST_UPDATED}));
  std::vector<int64_t> values;
  ASSERT_TRUE(m_manager->GetTopStackList(12, values));
  EXPECT_EQ((std::vector<int64_t>{100, 250, 3, 1, 0}), values);
  EXPECT_FALSE(m_manager->GetTopStackList(0, values));
  Receive(R"({"tags": ["gettopstacklist", "ok"], "payLoad": {"topstacklist": {}}})", kStatus);
  EXPECT_EQ("109040", TakePosts({VRM_TNDPOKERLIB_TOP_STACK_LIST_UPDATED})) << "an empty list is news too";
  EXPECT_FALSE(m_manager->GetTopStackList(12, values));
  Receive(R"({"tags": ["gettopstacklist", "ok"], "payLoad": {}})", kStatus);
  EXPECT_EQ("", TakePosts({VRM_TNDPOKERLIB_TOP_STACK_LIST_UPDATED}));
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  AdvanceBoth(20);
  EXPECT_EQ("", TakeCommands()) << "Stop ends the subscription";
}

CTndVariant SettingsFile(testing::CDataStoreHarness& harness) {
  harness.Advance(CTndCommonDBUserSettingsTable::kSaveDelayMs);
  CTndVariant file;
  file.Deserialize(CTndPathResolver::GetInstance()->GetCacheRoot() + "settings.dat");
  CTndVariant* stored = nullptr;
  return file.TryGet(CTndPokerTablesManager::kStoredBuyInsKey, &stored) ? *stored : CTndVariant();
}

TEST_F(TablesManagerResumptionTest, InitialBuyInsLiveInTheUserSettingsFile) {
  Start();
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "cgaaa001"})");
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "cgclosed"})");
  m_manager->StoreCashGameInitialBuyIn("cgaaa001", 5000);
  m_manager->StoreCashGameInitialBuyIn("cgclosed", 7000);
  m_manager->StoreCashGameInitialBuyIn("cgstale", 9000);
  EXPECT_EQ(R"({"cgaaa001":5000,"cgclosed":7000,"cgstale":9000})", ToJson(SettingsFile(m_harness)));
  EXPECT_EQ(5000, m_manager->GetInitialBuyIn("cgaaa001"));
  EXPECT_EQ(0, m_manager->GetCashGameInitialBuyIn("unknown"));

  Close("cgclosed");
  EXPECT_EQ(R"({"cgaaa001":5000,"cgstale":9000})", ToJson(SettingsFile(m_harness)))
      << "a closed cash table's entry goes";

  Receive(BuyIns(kCashEntry), kStatus);
  Advance(2000);
  EXPECT_EQ(R"({"cgaaa001":5000})", ToJson(SettingsFile(m_harness))) << "pruned at the settle step";

  // A new run reads what the file kept.
  m_manager->Shutdown();
  m_manager.reset();
  m_store = std::make_unique<CTalmirDB>(m_harness.Context());
  Start();
  EXPECT_EQ(5000, m_manager->GetCashGameInitialBuyIn("cgaaa001"));
}

TEST_F(TablesManagerResumptionTest, ThePriorityQueueBringsTablesForwardInTurn) {
  Start();
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "A", "tableId": 1})");
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "B", "tableId": 2})");
  CPokerTablesPriorityQueue* queue = m_manager->GetTablesPriorityQueue();
  ASSERT_NE(queue, nullptr);
  CTestTableModule* a = Module("A");
  CTestTableModule* b = Module("B");
  a->needsPlayer = b->needsPlayer = true;
  queue->Push("A");
  queue->Push("A");
  queue->Push("B");
  queue->Push("A");
  EXPECT_EQ((std::deque<TTndString<char>>{"A", "B", "A"}), queue->GetTableIds()) << "a repeat only right after itself";
  queue->ActivateNext();
  EXPECT_EQ(1, a->broughtForward.load());
  a->needsPlayer = false;
  queue->ActivateNext();
  EXPECT_EQ(1, b->broughtForward.load()) << "A's turn ended";
  EXPECT_EQ((std::deque<TTndString<char>>{"B", "A"}), queue->GetTableIds());
  Close("B");
  queue->ActivateNext();
  EXPECT_TRUE(queue->GetTableIds().empty()) << "a closed table and one no longer waiting are dropped";
  EXPECT_EQ(1, a->broughtForward.load());

  queue->Push("A");
  queue->Remove("A");
  EXPECT_TRUE(queue->GetTableIds().empty());
  queue->Push("A");
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_BLOCK_UI, ParseJson(R"({"block": true})"));
  queue->Push("A");
  EXPECT_EQ(1u, queue->GetTableIds().size()) << "nothing is queued while switching is blocked";
  a->needsPlayer = true;
  queue->ActivateNext();
  EXPECT_TRUE(queue->GetTableIds().empty()) << "and the list empties";
  EXPECT_EQ(1, a->broughtForward.load());
}

// The router hands messages to tables while a counting thread asks the
// manager (which asks the tables under their own locks) and a table's own
// thread calls the manager while holding its lock: none waits for another.
TEST_F(TablesManagerResumptionTest, NoDeadlockBetweenDeliveriesCountsAndTables) {
  Start();
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "a"})");
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "b"})");
  CTestTableModule* a = Module("a");
  a->slowQueue = true;
  std::atomic<int> finished{0};
  constexpr int kRounds = 400;
  std::thread router([&] {
    for (int n = 0; n < kRounds; ++n) {
      Receive(R"({"tags": ["tupdate"], "payLoad": {"instance": "a", "n": 1}})");
      Receive(R"({"tags": ["notify"], "payLoad": {"n": 2}})", "notify.poker.test");
    }
    ++finished;
  });
  std::thread counter([&] {
    for (int n = 0; n < kRounds; ++n) {
      m_manager->GetOpenedTablesCount(true, true);
      m_manager->IsAnyTableBusy();
    }
    ++finished;
  });
  std::thread table([&] {
    for (int n = 0; n < kRounds; ++n) a->WithLock([&] { m_manager->GetOpenedTablesCount(true, true); });
    ++finished;
  });
  if (!testing::WaitUntil([&] { return finished == 3; })) {
    ADD_FAILURE() << "deadlock";
    std::abort();
  }
  router.join();
  counter.join();
  table.join();
  EXPECT_EQ(size_t(2 * kRounds), a->Received().size());
  EXPECT_EQ(size_t(kRounds), Module("b")->Received().size());
}

}  // namespace
}  // namespace tndpokerlib

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/path_resolver.h"
#include "tests/tndpokerlib/services/tables_manager_fixture.h"
#include "tndpokerlib/services/ipoker_hand_history_export_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"
#include "tndpokerlib/services/ipoker_tournament_monitor_service.h"
#include "tndpokerlib/services/register_table_services.h"
#include "tndpokerlib/services/valid_user_startup_service.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"
#include "tndpokerlib/services/poker_tables_priority_queue.h"

namespace tndpokerlib {
namespace {

using testing::CTablesManagerTest;
using testing::CTestTableModule;
using testing::ParseJson;

std::string Hand(const std::string& instance, int n, const std::string& tag = "act") {
  return R"({"tags": [")" + tag + R"("], "payLoad": {"p": [")" + instance + R"(", 3], "n": )" + std::to_string(n) +
         "}}";
}
std::string TableMessage(const std::string& tag, const std::string& instance, int n) {
  return R"({"tags": [")" + tag + R"("], "payLoad": {"instance": ")" + instance + R"(", "n": )" + std::to_string(n) +
         "}}";
}
constexpr const char* kHandJid = "hand7@cgctrl.poker.test/h";

std::string Describe(const ITndPokerTable::CPokerTableParameters& p) {
  std::ostringstream text;
  text << "cash=" << p.cashGameId << " sng=" << p.sngId << " queued=" << p.queueSngId << " mtt=" << p.mttTournamentId
       << " sngt=" << p.extraTournamentId << " table=" << p.tableId << " hand=" << p.replayHandId
       << " resume=" << std::string(p.resumeInstance) << " rail=" << p.rail << " bg=" << p.mttBackgroundId
       << " mp=" << p.mysteryProgressive;
  return text.str();
}

class TablesManagerTest : public CTablesManagerTest {};

TEST_F(TablesManagerTest, OpensEveryKindAsConfigured) {
  Start();
  struct SCase {
    int32_t kind;
    const char* request;
    int32_t result;
    const char* instance;
    const char* module;
    const char* parameters;
  };
  const SCase cases[] = {
      {kTndOpenKindCash, R"({"cashGameId": 5})", 0, "cg*", "tndpokerplaytable",
       "cash=5 sng=0 queued=0 mtt=0 sngt=0 table=0 hand=0 resume= rail=0 bg=0 mp=0"},
      {kTndOpenKindCash, R"({"cashGameId": 5})", 0, "cg*", "tndpokerplaytable",
       "cash=5 sng=0 queued=0 mtt=0 sngt=0 table=0 hand=0 resume= rail=0 bg=0 mp=0"},
      {kTndOpenKindCash, R"({"cashGameId": "6", "instance": "c-own"})", 0, "c-own", "tndpokerplaytable",
       "cash=6 sng=0 queued=0 mtt=0 sngt=0 table=0 hand=0 resume= rail=0 bg=0 mp=0"},
      {kTndOpenKindCash,
       R"({"cashGameId": 7, "resumeInstance": "c-res", "instance": "ignored", "tableId": 70, "sngTournamentId": 3})", 0,
       "c-res", "tndpokerplaytable",
       "cash=7 sng=0 queued=0 mtt=0 sngt=3 table=70 hand=0 resume=c-res rail=0 bg=0 mp=0"},
      {kTndOpenKindSng, R"({"sngId": 9})", 0, "sg*", "tndpokerplaytable",
       "cash=0 sng=9 queued=0 mtt=0 sngt=0 table=0 hand=0 resume= rail=0 bg=0 mp=0"},
      {kTndOpenKindSng, R"({"sngId": 9, "resumeInstance": "s-q"})", 0, "s-q", "tndpokerplaytable",
       "cash=0 sng=9 queued=9 mtt=0 sngt=0 table=0 hand=0 resume=s-q rail=0 bg=0 mp=0"},
      {kTndOpenKindSng, R"({"sngId": 9, "resumeInstance": "s-t", "tableId": 0})", 0, "s-t", "tndpokerplaytable",
       "cash=0 sng=9 queued=0 mtt=0 sngt=0 table=0 hand=0 resume=s-t rail=0 bg=0 mp=0"},
      {kTndOpenKindJackpotSng, R"({"sngId": 4})", 0, "sg*", "tridoraTable",
       "cash=0 sng=4 queued=0 mtt=0 sngt=0 table=0 hand=0 resume= rail=0 bg=0 mp=0"},
      {kTndOpenKindMtt,
       R"({"mttTournamentId": 77, "resumeInstance": "tt77", "mttBackgroundId": 4, "mysteryProgressive": true})", 0,
       "tt77", "tndpokerplaytable", "cash=0 sng=0 queued=0 mtt=77 sngt=0 table=0 hand=0 resume=tt77 rail=0 bg=4 mp=1"},
      {kTndOpenKindMtt, R"({"mttTournamentId": 78})", 0, "tt78", "tndpokerplaytable",
       "cash=0 sng=0 queued=0 mtt=78 sngt=0 table=0 hand=0 resume= rail=0 bg=0 mp=0"},
      {kTndOpenKindRail,
       R"({"tableId": 5, "tableJid": "t5@x", "instance": "rl5m77", "mttTournamentId": 77, "mysteryProgressive": true})",
       0, "rl5m77", "tndpokerrailtable", "cash=0 sng=0 queued=0 mtt=77 sngt=0 table=5 hand=0 resume= rail=1 bg=0 mp=1"},
      {kTndOpenKindReplayer, R"({"handId": 123, "cashgameId": 5})", 0, "rp123", "replayerTable",
       "cash=5 sng=0 queued=0 mtt=0 sngt=0 table=0 hand=123 resume= rail=0 bg=0 mp=0"},
      {kTndOpenKindReplayer, R"({"handId": 124, "instanceId": "rp-own"})", 0, "rp-own", "replayerTable",
       "cash=0 sng=0 queued=0 mtt=0 sngt=0 table=0 hand=124 resume= rail=0 bg=0 mp=0"},
      // The hand history's requests: the game under its table type's key, the
      // instance of a hand the local history holds.
      {kTndOpenKindReplayer, R"({"handId": 125, "instanceId": "rpt11", "mttTournamentId": 11})", 0, "rpt11",
       "replayerTable", "cash=0 sng=0 queued=0 mtt=11 sngt=0 table=0 hand=125 resume= rail=0 bg=0 mp=0"},
      {kTndOpenKindReplayer, R"({"handId": 126, "sngTournamentId": 12, "specific": {"replayerOpenFrom": "history"}})",
       0, "rp126", "replayerTable", "cash=0 sng=0 queued=0 mtt=0 sngt=12 table=0 hand=126 resume= rail=0 bg=0 mp=0"},
      // Refusals.
      {kTndRecordKindRail, R"({"mttTournamentId": 1})", -1, "", "", ""},
      {kTndOpenKindCash, R"({"instance": "x"})", -1, "", "", ""},
      {kTndOpenKindCash, R"(5)", -1, "", "", ""},
      {kTndOpenKindSng, R"({})", -1, "", "", ""},
      {kTndOpenKindMtt, R"({"resumeInstance": "tt1"})", -1, "", "", ""},
      {kTndOpenKindRail, R"({"tableId": 5, "instance": "rl5m1"})", -1, "", "", ""},
      {kTndOpenKindRail, R"({"tableId": 5, "tableJid": "t", "instance": "rl5"})", -1, "", "", ""},
      {kTndOpenKindRail, R"({"tableId": 5, "tableJid": "t", "instance": "rl5m1/../x"})", -1, "", "", ""},
      {kTndOpenKindReplayer, R"({"instanceId": "rp1"})", -1, "", "", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.request);
    const size_t before = CreatedCount();
    EXPECT_EQ(c.result, Open(c.kind, c.request));
    if (c.result != 0) {
      EXPECT_EQ(before, CreatedCount()) << "nothing made";
      continue;
    }
    ASSERT_EQ(before + 1, CreatedCount());
    std::string instance = c.instance;
    if (instance.back() == '*') {
      // A new local id of the data store: the prefix and six hex digits.
      instance = std::string(m_created.back().module->GetInstanceId());
      EXPECT_EQ(8u, instance.size());
      EXPECT_EQ(0u, instance.find(std::string(c.instance, 2)));
      EXPECT_EQ(std::string::npos, instance.find_first_not_of("0123456789abcdef", 2)) << instance;
    }
    CTestTableModule* module = Module(instance);
    ASSERT_NE(module, nullptr) << instance;
    EXPECT_EQ(c.module, ModuleName(instance));
    EXPECT_EQ(c.parameters, Describe(*module->GetTableParameters()));
    EXPECT_NE(0u, module->GetTableParameters()->moduleId);
  }
  EXPECT_EQ(15, m_manager->GetLoadingTablesCount());
  EXPECT_EQ(0, m_manager->GetOpenedTablesCount(false, false));
  EXPECT_TRUE(m_manager->HasServerTableRecord("tt78")) << "an MTT request records its instance";
}

TEST_F(TablesManagerTest, AnOpenInstanceIsBroughtForwardAndALoadingOneOnlyRefused) {
  Start();
  const std::string open = OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "resumeInstance": "c1"})");
  ASSERT_EQ("c1", open);
  EXPECT_EQ(kTndOpenAlreadyOpen, Open(kTndOpenKindCash, R"({"cashGameId": 5, "resumeInstance": "c1"})"));
  EXPECT_EQ(1, Module("c1")->broughtForward.load());
  ASSERT_EQ(kTndOpenLoading, Open(kTndOpenKindCash, R"({"cashGameId": 5, "resumeInstance": "c2"})"));
  EXPECT_EQ(kTndOpenAlreadyOpen, Open(kTndOpenKindCash, R"({"cashGameId": 5, "resumeInstance": "c2"})"));
  EXPECT_EQ(0, Module("c2")->broughtForward.load());
  EXPECT_EQ(2u, CreatedCount()) << "no second module";
  EXPECT_EQ(1, m_manager->GetLoadingTablesCount());
  EXPECT_EQ(1, m_manager->GetOpenedTablesCount(false, false));
}

TEST_F(TablesManagerTest, FailedModulesLeaveNothingBehind) {
  Start();
  m_behaviour.failInitialize = true;
  EXPECT_EQ(kTndOpenFailed, Open(kTndOpenKindCash, R"({"cashGameId": 5})"));
  m_behaviour.failInitialize = false;
  m_behaviour.failLoad = true;
  EXPECT_EQ(kTndOpenFailed, Open(kTndOpenKindCash, R"({"cashGameId": 5})"));
  m_behaviour.failLoad = false;
  m_boss->GetGameModulesManager()->UnregisterGameModule("replayerTable");
  EXPECT_EQ(kTndOpenFailed, Open(kTndOpenKindReplayer, R"({"handId": 1})"));
  EXPECT_EQ(0, m_manager->GetLoadingTablesCount());
  EXPECT_EQ(0u, m_boss->GetGameModulesManager()->GetGameModulesCount());

  // A module that reports ready from inside its own start is registered.
  m_behaviour.readyAtLoad = true;
  EXPECT_EQ(kTndOpenLoading, Open(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "fast"})"));
  EXPECT_NE(nullptr, m_manager->GetTableByInstance("fast"));
  EXPECT_EQ(0, m_manager->GetLoadingTablesCount());
}

TEST_F(TablesManagerTest, TheTwentySecondTableIsRefused) {
  Start();
  for (int i = 0; i < 20; ++i) OpenReady(kTndOpenKindCash, R"({"cashGameId": 5})");
  ASSERT_EQ(kTndOpenLoading, Open(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "loading"})"));
  TakePosts({VRM_TNDPOKERLIB_PENDING_TABLES_CHANGED});
  const size_t made = CreatedCount();
  EXPECT_EQ(kTndOpenLimitReached, Open(kTndOpenKindCash, R"({"cashGameId": 5})")) << "20 open and 1 loading";
  EXPECT_EQ(made, CreatedCount());
  EXPECT_EQ("111199:false", TakePosts({VRM_TNDPOKERLIB_PENDING_TABLES_CHANGED}));
  EXPECT_EQ(21u, m_manager->GetMaxTablesCount());
}

// The one-window mode manager's double: its maximum and count rule the
// limit while it exists.
class COneWindowDouble : public ITndPokerAppOneWindowModeManager {
 public:
  int64_t GetMaxActiveTables() override { return 2; }
  int64_t GetActiveTablesCount() override { return static_cast<int64_t>(active.size()); }
  bool AddNewActiveTable(const TTndString<char>& instance, int64_t, const std::shared_ptr<ITndPokerTable>&) override {
    active.push_back(std::string(instance));
    return true;
  }
  bool RemoveActiveTable(const TTndString<char>& instance) override {
    return std::erase(active, std::string(instance)) != 0;
  }
  void ReplaceActiveTableId(const TTndString<char>& from, const TTndString<char>& to) override {
    std::replace(active.begin(), active.end(), std::string(from), std::string(to));
  }
  bool IsBoundToWindow() override { return true; }
  bool IsTilingActive() override { return false; }
  int32_t GetWorkStageOrder() override { return -1; }
  bool HasOneWindowTiler() override { return false; }
  bool QueueFullScreenMessageBox(tndpokerlib::SMessageBoxRequest) override { return false; }
  void ReservedHook() override {}
  bool IsComplianceBarShown() override { return false; }
  std::vector<std::string> active;
};

TEST_F(TablesManagerTest, TheOneWindowModeManagerRulesTheLimitWhenItExists) {
  COneWindowDouble oneWindow;
  m_oneWindow = &oneWindow;
  Start();
  EXPECT_EQ(2u, m_manager->GetMaxTablesCount());
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "a"})");
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "b"})");
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), oneWindow.active);
  EXPECT_EQ(kTndOpenLimitReached, Open(kTndOpenKindCash, R"({"cashGameId": 5})"));
  EXPECT_TRUE(m_manager->RenameTable("b", "b2"));
  EXPECT_FALSE(m_manager->RenameTable("b", "b3")) << "the old id is gone";
  EXPECT_FALSE(m_manager->RenameTable("a", "b2")) << "the new id is taken";
  EXPECT_EQ((std::vector<std::string>{"a", "b2"}), oneWindow.active);
  Close("a");
  EXPECT_EQ((std::vector<std::string>{"b2"}), oneWindow.active);
  // The container deleted the manager (the lobby's end): tables opened and
  // closed later reach it no more, and the limit is the tables manager's own.
  m_oneWindow = nullptr;
  EXPECT_EQ(21u, m_manager->GetMaxTablesCount());
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "c"})");
  Close("c");
  EXPECT_EQ((std::vector<std::string>{"b2"}), oneWindow.active);
  m_manager->Shutdown();
  m_manager.reset();
}

TEST_F(TablesManagerTest, AReplayerSwitchesHandsOrRefusesWhileBusy) {
  Start();
  ASSERT_EQ("rpX", OpenReady(kTndOpenKindReplayer, R"({"handId": 1, "instanceId": "rpX"})"));
  CTestTableModule* replayer = Module("rpX");
  EXPECT_EQ(kTndOpenAlreadyOpen, Open(kTndOpenKindReplayer, R"({"handId": 2, "instanceId": "rpX"})"));
  EXPECT_EQ((std::vector<uint64_t>{2}), replayer->replayedHands);
  EXPECT_EQ(1, replayer->broughtForward.load());
  replayer->replayerBusy = true;
  EXPECT_EQ(kTndOpenLoading, Open(kTndOpenKindReplayer, R"({"handId": 3, "instanceId": "rpX"})"));
  EXPECT_EQ((std::vector<uint64_t>{2}), replayer->replayedHands) << "refused while busy";
  EXPECT_EQ(1, replayer->broughtForward.load()) << "and nothing more";
  EXPECT_EQ(kTndOpenLoading, Open(kTndOpenKindReplayer, R"({"handId": 3})")) << "a replayer of its own";
  EXPECT_NE(nullptr, Module("rp3"));
}

TEST_F(TablesManagerTest, TheSpecificLimitComesFromTheFirstPassingEntry) {
  // The lobby's evaluator is replaced: entries pass when their filter holds "pass".
  m_evaluate = [](const CTndVariant& filters, bool all) {
    EXPECT_TRUE(all);
    for (const TndVariantPtr& filter : filters.GetVector())
      if (testing::ToJson(*filter).find("pass") == std::string::npos) return 0;
    return 1;
  };
  std::ifstream file(std::string(TND_TEST_DATA_DIR) + "/services/client_configuration_tables.json");
  std::stringstream configuration;
  configuration << file.rdbuf();
  Start(configuration.str());
  EXPECT_EQ(2, m_manager->GetSpecificTablesLimit());
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5})");
  EXPECT_TRUE(m_manager->CheckSpecificTablesLimit(1));
  EXPECT_FALSE(m_manager->CheckSpecificTablesLimit(2));
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5})");
  EXPECT_EQ(kTndOpenSpecificLimitReached, Open(kTndOpenKindSng, R"({"sngId": 5})"));
  EXPECT_EQ(kTndOpenLoading, Open(kTndOpenKindRail, R"({"tableId": 1, "tableJid": "t", "instance": "rl1m2"})"))
      << "rails are not playing tables";
  EXPECT_EQ(kTndOpenLoading, Open(kTndOpenKindReplayer, R"({"handId": 8})"));
  m_manager->Stop();
  EXPECT_EQ(-1, m_manager->GetSpecificTablesLimit());
  EXPECT_TRUE(m_manager->CheckSpecificTablesLimit(100));
}

TEST_F(TablesManagerTest, ALimitOfZeroStillAdmitsTheFirstTable) {
  m_evaluate = [](const CTndVariant&, bool) { return 1; };
  Start(
      R"({"pokerTablesManager": {"specificTablesLimit": [null, {"limit": 9}, {"filter": []}, {"filter": [], "limit": 0}]}})");
  EXPECT_EQ(0, m_manager->GetSpecificTablesLimit());
  EXPECT_EQ("a", OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "a"})"));
  EXPECT_EQ(kTndOpenSpecificLimitReached, Open(kTndOpenKindCash, R"({"cashGameId": 5})"));
}

TEST_F(TablesManagerTest, CountsAndLookups) {
  Start();
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "c", "tableId": 0})");
  OpenReady(kTndOpenKindMtt, R"({"mttTournamentId": 7, "resumeInstance": "tt7", "tableId": 44})");
  OpenReady(kTndOpenKindRail, R"({"tableId": 45, "tableJid": "t", "instance": "rl45m7"})");
  OpenReady(kTndOpenKindReplayer, R"({"handId": 9})");
  Module("tt7")->tableType = kTndRecordKindMtt;
  EXPECT_EQ(4, m_manager->GetOpenedTablesCount(false, false));
  EXPECT_EQ(3, m_manager->GetOpenedTablesCount(false, true));
  EXPECT_EQ(3, m_manager->GetOpenedTablesCount(true, false));
  EXPECT_EQ(2, m_manager->GetOpenedTablesCount(true, true));
  EXPECT_EQ(1, m_manager->GetOpenedTablesCountByType(kTndRecordKindMtt));
  EXPECT_EQ(3, m_manager->GetOpenedTablesCountByType(kTndRecordKindCash));
  EXPECT_EQ(0, m_manager->GetOpenedTablesCountByType(-1));
  EXPECT_EQ(Module("tt7"), dynamic_cast<CTestTableModule*>(m_manager->GetTableByTableId(44).get()));
  EXPECT_EQ(nullptr, m_manager->GetTableByTableId(0)) << "even though the cash table has table id 0";
  EXPECT_EQ(nullptr, m_manager->GetTableByInstance("unknown"));
  EXPECT_NE(m_manager->GenerateInstanceId(), m_manager->GenerateInstanceId());

  EXPECT_FALSE(m_manager->IsAnyTableBusy());
  Module("c")->busy = true;
  EXPECT_TRUE(m_manager->IsAnyTableBusy());
  Module("c")->busy = false;
  libvint::CDisplayObject sender;
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_BLOCK_UI, ParseJson(R"({"block": true})"));
  EXPECT_TRUE(m_manager->IsAnyTableBusy());
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_BLOCK_UI, ParseJson(R"({"other": false})"));
  EXPECT_TRUE(m_manager->IsTableSwitchBlocked()) << "without \"block\" nothing changes";
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_BLOCK_UI, ParseJson(R"({"block": false})"));
  EXPECT_FALSE(m_manager->IsAnyTableBusy());

  TakePosts({VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED});
  Close("tt7");
  EXPECT_EQ("109209:tt7", TakePosts({VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED}));
  EXPECT_EQ("details+7 | details-7", TakeCommands()) << "the MTT table's details follow it";
  EXPECT_EQ(3, m_manager->GetOpenedTablesCount(false, false));
}

TEST_F(TablesManagerTest, ReadinessRegistersOnlyTablesThisManagerMade) {
  Start();
  ASSERT_EQ(kTndOpenLoading, Open(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "c"})"));
  TakePosts({VRM_TNDPOKERLIB_TABLE_OPENED, VRM_TNDPOKERLIB_TABLE_REGISTERED});
  m_boss->GetGameModulesManager()->NotifyGameReady(999);
  EXPECT_EQ("", TakePosts({VRM_TNDPOKERLIB_TABLE_OPENED}));
  ASSERT_TRUE(Ready("c"));
  EXPECT_EQ(R"(109208{"instance":"c"} 109219:c)",
            TakePosts({VRM_TNDPOKERLIB_TABLE_OPENED, VRM_TNDPOKERLIB_TABLE_REGISTERED}));
  ASSERT_TRUE(Ready("c"));
  EXPECT_EQ("", TakePosts({VRM_TNDPOKERLIB_TABLE_OPENED})) << "ready once";
}

TEST_F(TablesManagerTest, RoutesRealMessagesToTheirTables) {
  Start();
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "a"})");
  OpenReady(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "b"})");
  Receive(Hand("a", 1), kHandJid);
  Receive(R"({"tags": ["lowbb"], "payLoad": {"instance": "b", "p": ["a"], "n": 2}})", kHandJid);
  Receive(TableMessage("tupdate", "b", 3));
  Receive(R"({"tags": ["notify"], "payLoad": {"n": 4, "balance": 10}})", "notify.poker.test");
  Receive(R"({"tags": ["trnupdate", "details"], "payLoad": {"instance": "a", "n": 5}})", "monitor.poker.test");
  Receive(R"({"tags": ["getbuyins", "ok"], "payLoad": {"instance": "a", "buyins": [], "n": 6}})", "status.poker.test");
  Receive(R"({"tags": ["emote"], "payLoad": {"instance": "a", "n": 7}})");
  Receive(R"({"tags": ["act"], "payLoad": {"p": ["a"], "n": 8}})", "promo@games.poker.test/engine");
  Receive(R"({"tags": ["act"], "payLoad": {"n": 9}})", kHandJid);
  Receive(TableMessage("leave", "a", 10));
  EXPECT_EQ((std::vector<std::string>{"act#1", "notify#4", "leave#10"}), Module("a")->Received());
  EXPECT_EQ((std::vector<std::string>{"lowbb#2", "tupdate#3", "notify#4"}), Module("b")->Received());
  EXPECT_NE(Module("a")->Bodies()[0].find(R"("hjid")"), std::string::npos) << "the message as classified";
}

TEST_F(TablesManagerTest, HoldsTheFiveNewestForATableStillOpeningAndHandsThemOverFirst) {
  Start();
  for (int n = 1; n <= 6; ++n) Receive(n % 2 ? Hand("c", n) : TableMessage("tupdate", "c", n), kHandJid);
  ASSERT_EQ(kTndOpenLoading, Open(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "c"})"));
  Receive(Hand("c", 7), kHandJid);
  EXPECT_TRUE(Module("c")->Received().empty()) << "still loading";
  // A later message raced against the registration on another thread.
  std::thread later([&] {
    for (int n = 8; n <= 20; ++n) Receive(Hand("c", n), kHandJid);
  });
  ASSERT_TRUE(Ready("c"));
  later.join();
  // Whatever the race gave, the table gets the five newest held at its
  // registration, then every later message, in order: one unbroken run
  // ending at the last one.
  const std::vector<std::string> received = Module("c")->Received();
  ASSERT_GE(received.size(), 5u);
  ASSERT_LE(received.size(), 18u);
  const int first = 21 - static_cast<int>(received.size());
  for (int n = first; n <= 20; ++n) {
    const std::string expected = (n <= 6 && n % 2 == 0 ? "tupdate#" : "act#") + std::to_string(n);
    EXPECT_EQ(expected, received[n - first]);
  }
}

TEST_F(TablesManagerTest, HeldMessagesExpireAfter301Seconds) {
  Start();
  Receive(Hand("old", 1), kHandJid);
  Receive(Hand("kept", 1), kHandJid);
  m_steadyNs += 300'000'000'000;
  Receive(Hand("kept", 2), kHandJid);
  m_steadyNs += 1'000'000'000;
  Receive(Hand("other", 1), kHandJid);
  EXPECT_EQ((std::vector<TTndString<char>>{"kept", "other"}), m_manager->GetPendingInstances())
      << "\"old\" was untouched for 301 s; a new message renewed \"kept\"";
  ASSERT_EQ(kTndOpenLoading, Open(kTndOpenKindCash, R"({"cashGameId": 5, "instance": "kept"})"));
  ASSERT_TRUE(Ready("kept"));
  EXPECT_EQ((std::vector<std::string>{"act#1", "act#2"}), Module("kept")->Received());
}

TEST_F(TablesManagerTest, UnknownInstancesAreCappedAndRailMessagesNeverHeld) {
  Start();
  for (int i = 0; i < 70; ++i) {
    m_steadyNs += 1000;
    Receive(Hand("unknown" + std::to_string(i), i), kHandJid);
  }
  const auto pending = m_manager->GetPendingInstances();
  ASSERT_EQ(CTndPokerTablesManager::kMaxPendingInstances, pending.size());
  EXPECT_EQ("unknown6", std::string(pending.front())) << "the least recently touched went first";
  Receive(Hand("rl5m9", 1), kHandJid);
  Receive(TableMessage("tupdate", "rl5m9", 2));
  EXPECT_EQ(CTndPokerTablesManager::kMaxPendingInstances, m_manager->GetPendingInstances().size());
  EXPECT_EQ("unknown6", std::string(m_manager->GetPendingInstances().front())) << "rails are not held";
}

// Readable but hostile table messages are dropped with one log line for each
// reason, however many come; a name from the server is shown printable and short.
TEST_F(TablesManagerTest, DroppedTableMessagesAreLoggedOnceForEachReason) {
  Start();
  const auto dropped = [this](const std::string& reason) {
    const std::vector<std::string> lines = m_log.Lines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find("[CTndPokerTablesManager::RouteServerMessage] a table message was dropped: " + reason) == 0;
    });
  };
  for (int round = 0; round < 3; ++round) {
    Receive(R"({"tags": ["act"], "payLoad": {"p": [], "n": 1}})", kHandJid);
    Receive(R"({"tags": ["act"], "payLoad": {"p": [7], "n": 2}})", kHandJid);
    Receive(R"({"tags": ["tupdate"], "payLoad": {"instance": 12, "n": 3}})");
    Receive(R"({"tags": ["tupdate"], "payLoad": {"instance": "", "n": 4}})");
    Receive(R"({"tags": ["tupdate"], "payLoad": [1, 2]})");
    Receive(Hand(std::string("gone\\n[CForged::Line] ") + std::string(100, 'x'), round), kHandJid);
    Receive(Hand("rl5m9", round), kHandJid);
    Receive(TableMessage("tupdate", "rl5m9", round));
  }
  EXPECT_EQ(dropped("its rail table is not open"), 1) << "before the buy-ins reply, and its hands";
  Receive(R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": []}})", "status.poker.test");
  for (int round = 0; round < 3; ++round) Receive(TableMessage("tupdate", "rl5x9", round));
  EXPECT_EQ(dropped("its instance is no rail table's name"), 1);
  EXPECT_EQ(dropped("it names no table"), 1);
  EXPECT_EQ(dropped("its instance is no table's name"), 1);
  EXPECT_EQ(dropped("its payload is no record"), 1);
  EXPECT_EQ(dropped("its table was never opened"), 0) << "held while its table may still open";
  m_steadyNs += 301'000'000'000;
  Receive(Hand("later", 1), kHandJid);
  Receive(Hand("later2", 1), kHandJid);
  m_steadyNs += 301'000'000'000;
  Receive(Hand("last", 1), kHandJid);
  EXPECT_EQ(dropped("its table was never opened"), 1);
  for (const std::string& line : m_log.Lines()) {
    if (line.find("never opened") == std::string::npos) continue;
    EXPECT_NE(line.find("instance \"gone?[CForged::Line] xxx"), std::string::npos) << line;
    EXPECT_NE(line.find("xxx...\")"), std::string::npos) << line;
  }
  EXPECT_TRUE(Module("later") == nullptr);
}

TEST_F(TablesManagerTest, AnUnknownRailIsReopenedOnlyAfterTheBuyInsReply) {
  Start();
  TakePosts({VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE});
  Receive(TableMessage("tupdate", "rl5m9", 1));
  EXPECT_EQ("", TakePosts({VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE})) << "dropped before the reply";
  Receive(R"({"tags": ["getbuyins", "ok"], "payLoad": {"buyins": []}})", "status.poker.test");
  Receive(TableMessage("tupdate", "rl5m9", 2));
  EXPECT_EQ(
      R"(111196{"handJid":"","instance":"rl5m9","mttTournamentId":9,"mysteryProgressive":false,"resumeHandId":0,"resumeInstance":"rl5m9","tableId":5,"tableJid":"t12@cgctrl.poker.test"})",
      TakePosts({VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE}));
  Receive(TableMessage("tupdate", "rl5m9", 3));
  EXPECT_EQ("", TakePosts({VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE})) << "once: the record exists now";
  Receive(TableMessage("tupdate", "rl5x9", 4));
  EXPECT_EQ("", TakePosts({VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE})) << "only rl<digits>m<digits>";
}

TEST(TableServicesRegistrationTest, TheContainerMakesEachServiceOnItsMessage) {
  CTndPokerServiceFactories factories;
  RegisterTableAndAccountServices(STndTableServicesContext{}, {}, factories);
  RegisterTableAndAccountServices(STndTableServicesContext{}, {}, factories);
  const auto entries = factories.ForTrigger(ETndServiceTrigger::AppConfigLoaded);
  ASSERT_EQ(5u, entries.size()) << "a second call adds nothing";
  EXPECT_EQ(kTablesManagerGuid, entries[0].guid);
  EXPECT_EQ(kValidUserStartupServiceGuid, entries[1].guid);
  EXPECT_EQ(kTournamentMonitorServiceGuid, entries[2].guid);
  EXPECT_EQ(kTableHUDServiceGuid, entries[3].guid);
  EXPECT_EQ(kJurisdictionServiceGuid, entries[4].guid);
  EXPECT_NE(nullptr, dynamic_cast<ITndPokerTablesManager*>(entries[0].create().get()));
  EXPECT_NE(nullptr, dynamic_cast<ITndPokerValidUserStartupService*>(entries[1].create().get()));
  EXPECT_NE(nullptr, dynamic_cast<ITndPokerTournamentMonitorService*>(entries[2].create().get()));
  EXPECT_NE(nullptr, dynamic_cast<ITndPokerTableHUDService*>(entries[3].create().get()));
  EXPECT_NE(nullptr, dynamic_cast<ITndPokerJurisdictionService*>(entries[4].create().get()));
  const auto lobby = factories.ForTrigger(ETndServiceTrigger::LobbyStarted);
  ASSERT_EQ(1u, lobby.size());
  EXPECT_EQ(kHandHistoryExportServiceGuid, lobby[0].guid);
  EXPECT_NE(nullptr, dynamic_cast<ITndPokerHandHistoryExportService*>(lobby[0].create().get()));
  EXPECT_TRUE(factories.ForTrigger(ETndServiceTrigger::ContainerInit).empty());
}

}  // namespace
}  // namespace tndpokerlib

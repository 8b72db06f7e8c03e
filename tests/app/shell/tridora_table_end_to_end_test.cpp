#include "app/shell/tridora_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "app/shell/cash_game_table.h"
#include "app/shell/lumora20_cash_game_table.h"
#include "app/shell/mtt_poker_table.h"
#include "app/shell/replayer_table.h"
#include "app/shell/sng_poker_table.h"
#include "app/shell/talmir_registrations.h"
#include "app/shell/talmir_startup.h"
#include "app/shell/talmir_tables_manager.h"
#include "libvint/animation/key_frame_animation_creators.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tests/app/shell/lobby_stand_in.h"
#include "tests/support/jackpot_script.h"
#include "tests/support/operator_double.h"
#include "tests/support/server_message_hub.h"
#include "tests/tndpokerlib/table/promowidgets/promotion_doubles.h"
#include "tests/tndpokerlib/table/variants/tridora_table_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "foundation/record_members.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/promowidgets/table_promotion_widgets.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace {

using tndpokerlib::testing::ParseJson;

using shelltest::CLobbyStandIn;

// Notes, after every message the table has handled, whether its layout
// showed: the double ends the tournament right after the first hand, and
// the end hides the layout again, at times within one pass of the loop.
class CLayoutShownLatch : public libvint::IWindowMessageCallback {
 public:
  explicit CLayoutShownLatch(const std::shared_ptr<CTridoraTable>& table) : m_table(table) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override {
    const std::shared_ptr<CTridoraTable> table = m_table.lock();
    if (!table) return -1;
    const std::lock_guard lock(table->GetModuleMutex());
    if (table->IsUILayoutVisible()) m_shown = true;
    return -1;
  }
  bool Shown() const { return m_shown; }

 private:
  std::weak_ptr<CTridoraTable> m_table;
  std::atomic<bool> m_shown = false;
};

// A jackpot sit-and-go from the lobby's buy-in to the first hand: the
// client's "tridoraTable" through the client's tables manager, which routes
// the operator test double's messages to it; the commands leave through the
// client's real connection to prosody. The double plays its jackpot script
// (tools/operatord/jackpot_tables.py) for the table's join; the real lottery
// plays the draw on the engine's clock.
class TridoraTableEndToEndTest : public tridoratabletest::CJackpotTableTest {
 protected:
  explicit TridoraTableEndToEndTest(const std::vector<std::string>& doubleOptions = {})
      : m_double(DoubleArguments(doubleOptions)) {
    m_registerLibraryManager = false;
  }
  static std::vector<std::string> DoubleArguments(const std::vector<std::string>& extra) {
    std::vector<std::string> arguments{"--monitor-account", "--jackpot-start-delay", "0.2"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  }
  void SetUp() override {
    CJackpotTableTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_double.IsRunning());
    // Without the client's brand define the table reads the "tridora" path.
    const std::filesystem::path table = std::filesystem::path(m_app.Path()) / "assets" / "table";
    std::filesystem::copy_file(table / "quorvelTable-Desktop.rdf.bin", table / "tridoraTable-Desktop.rdf.bin");
    Receive(R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
        {"sngid": 401, "playing": 0, "queued": 1, "rules": {"buyIn": 100, "minimumPlayers": 3, "game": "HoldEm",
         "tournamentType": "JPSNG", "tournamentTags": ["jackpot"], "levelLength": 120, "stack": 500,
         "type": "NL"}}]}})");
    Modules()->UnregisterGameModule(tridoratabletest::kTridoraModule);
    TalmirRegisterGameModules(*Modules());
    m_tables = std::make_shared<CTalmirTablesManager>(
        tndpokerlib::TndDefaultTableServicesContext([this] { return m_db.get(); }), [this] { return &m_events; });
    ASSERT_TRUE(m_tables->Init(ParseJson("{}")));
    m_tables->Start();
    m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
    m_hub = std::make_shared<testsupport::CServerMessageHub>(&m_container->serverMessages);
    m_window->AddMessageCallback(m_hub);
    m_window->AddMessageCallback(m_tables);
    m_lobby = std::make_shared<CLobbyStandIn>(m_tables.get(), m_db.get(), tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG,
                                              tndpokerlib::kTndOpenKindJackpotSng, false);
    m_window->AddMessageCallback(m_lobby);
    // Tournament details go through the monitor connection.
    ConnectToDouble(m_double, true);
  }
  void TearDown() override {
    if (m_lobby) m_window->RemoveMessageCallback(m_lobby);
    if (m_tables) m_window->RemoveMessageCallback(m_tables);
    if (m_hub) m_window->RemoveMessageCallback(m_hub);
    if (m_xmpp) m_xmpp->Shutdown();
    if (Modules() != nullptr) Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
    if (m_tables) m_tables->Shutdown();
    if (Modules() != nullptr) {
      for (const char* name : {CTalmirStartup::kModuleName, CTalmirLobby::kModuleName, CReplayerTable::kModuleName,
                               CCashGameTable::kModuleName, CLumora20CashGameTable::kModuleName,
                               CMttPokerTable::kModuleName, CSngPokerTable::kModuleName}) {
        Modules()->UnregisterGameModule(name);
      }
    }
    CJackpotTableTest::TearDown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
  }

  // The double's records of an action, once `count` came (while the main
  // loop runs).
  CTndVariant Commands(const std::string& action, size_t count) {
    CTndVariant found;
    PassUntil([&] {
      found = ParseJson(m_double.Received("kind=xmpp&action=" + action, 0, 0));
      return found.Count() >= count;
    });
    return found;
  }
  static CTndVariant Params(const CTndVariant& commands, size_t index) {
    return *commands.GetVector()[index]->GetMap().at("params");
  }
  // The lobby's jackpot buy-in popup confirms queue 401: the table it opens,
  // once its lottery waits for the draw; null when none came.
  std::shared_ptr<CTridoraTable> JoinFromTheLobby() {
    m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG, ParseJson(R"({"id": 401})"));
    std::shared_ptr<CTridoraTable> table;
    const bool waiting = PassUntil([&] {
      table = std::dynamic_pointer_cast<CTridoraTable>(m_tables->GetTableByInstance(m_lobby->Instance()));
      if (!table) return false;
      const std::lock_guard lock(table->GetModuleMutex());
      return table->GetLottery() && table->GetLottery()->GetState() == 0;
    });
    return waiting ? table : nullptr;
  }
  // The lottery's screens end with the script's draw, as its stage posts it.
  static void FinishLottery(CTridoraTable& table) {
    auto* stage = dynamic_cast<libvint::CDisplayObject*>(table.GetLandscapeStage());
    ASSERT_NE(stage, nullptr);
    table.GetLandscapeStage()->GetWindow()->PostMessage(
        std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()),
        tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_FINISHED, jsontest::JackpotScriptDraw());
  }

  COperatorDouble m_double;
  libvint::CEventDispatcher m_events;
  std::shared_ptr<CTalmirTablesManager> m_tables;
  std::shared_ptr<testsupport::CServerMessageHub> m_hub;
  std::shared_ptr<CLobbyStandIn> m_lobby;
};

TEST_F(TridoraTableEndToEndTest, TheLobbysBuyInOpensTheTableWhichPlaysTheDrawAndRevealsTheFirstHand) {
  const std::shared_ptr<CTridoraTable> table = JoinFromTheLobby();
  ASSERT_TRUE(table);
  EXPECT_EQ(m_lobby->Result(), tndpokerlib::kTndOpenLoading);
  const TTndString<char> instance = table->GetInstanceId();
  // After the table's own callbacks on both windows its messages reach.
  auto latch = std::make_shared<CLayoutShownLatch>(table);
  libvint::IWindow* tableWindow = table->GetLandscapeStage()->GetWindow();
  m_window->AddMessageCallback(latch);
  tableWindow->AddMessageCallback(latch);
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_FALSE(table->IsBuyInPopupPending()) << "the lobby's popup took the buy-in";
    EXPECT_EQ(table->GetTableParameters()->specific.GetType(), CTndVariant::TYPE_EMPTY);
  }

  // The table joins the queue at the double, whose queue fills; the server
  // greets with the draw.
  const CTndVariant joins = Commands("joinSNGQueues", 1);
  ASSERT_EQ(joins.Count(), 1u);
  EXPECT_EQ(Params(joins, 0).GetMap().at("instance")->ToString(), instance);
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(table->GetModuleMutex());
    return table->GetLottery()->IsPlaying();
  }));

  // The lottery shows the drawn prize and, as the draw has the extra feature
  // available, hands its details to the table (its screens advance with its
  // stage's frames, which this engine does not draw; its own tests play
  // them). The offer in the details lacks its limits and cannot show, so
  // the table declines.
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(table->GetModuleMutex());
    return table->GetTableParameters()->tableId == 4713;
  })) << "the second greeting names the table";
  ASSERT_NO_FATAL_FAILURE(FinishLottery(*table));
  const CTndVariant declines = Commands("jpsngextra", 1);
  ASSERT_EQ(declines.Count(), 1u);
  CTndVariant expected = ParseJson(R"({"tid": 4713, "extra": false, "buyInType": "real"})");
  expected.SetKey("instance", instance);
  EXPECT_EQ(JsonOf(Params(declines, 0)), JsonOf(expected));
  EXPECT_EQ(declines.GetVector()[0]->GetMap().at("to")->ToString(), "table-4713@poker.localhost");

  // The double's first hand reveals the table while the lottery still plays
  // (its reveal subscribes to the tournament; the double's result, which may
  // follow at once, hides the table's UI again: the latch saw it shown).
  ASSERT_EQ(Commands("details_subscribe", 1).Count(), 1u) << "the reveal";
  const bool shown = PassUntil([&] { return latch->Shown(); });
  m_window->RemoveMessageCallback(latch);
  tableWindow->RemoveMessageCallback(latch);
  ASSERT_TRUE(shown) << "the table's UI layout";
  const std::string status = m_double.ScriptStatus(10000);
  EXPECT_NE(status.find("\"done\""), std::string::npos) << status;
  EXPECT_EQ(Commands("details_subscribe", 1).Count(), 1u) << "the greeting's tournament, once";
  EXPECT_EQ(Commands("jpsngextra", 1).Count(), 1u) << "one decline for the draw";
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_EQ(table->GetThemedBackground(CTndVariant()), 12);
  EXPECT_EQ(table->GetCountText(), "3") << "300.00 in three main prizes";
}

// The same road while the player's boost and token wheel run (the hub a
// double, as the client has no hub yet): the double's greeting carries the
// boost ("--jackpot-boost 2"), the boost's picture group loads with the
// table, and the reveal makes the token-wheel nudge and plays the boost
// view, whose end opens the prize popup (the double holds the game's end
// for the animation).
class TridoraTableBoostEndToEndTest : public TridoraTableEndToEndTest {
 protected:
  TridoraTableBoostEndToEndTest() : TridoraTableEndToEndTest({"--jackpot-boost", "2"}) {}
  void SetUp() override {
    TridoraTableEndToEndTest::SetUp();
    if (HasFatalFailure()) return;
    const std::filesystem::path table = std::filesystem::path(m_app.Path()) / "assets" / "table";
    for (const char* picture : {"tridora_boost_prize.png", "tridora_boost_rays.png"}) {
      std::filesystem::copy_file(AssetFile((std::string("table/") + picture).c_str()), table / picture);
    }
    m_hub->providers["tridoboost"] = &m_boost;
    m_wheel.games = {401};
    m_hub->items = {&m_wheel};
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, m_hub));
    // The promotion widgets the client's start-up registers, and their animations' kinds.
    libvint::RegisterKeyFrameAnimationCreators(*libvint::CBoss::GetInstance()->GetDisplayObjectsCreator());
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::TndRegisterTablePromotionWidgets(factories);
    tndpokerlib::TndSetTableControlFactories(factories);
  }

  std::shared_ptr<promotest::CPromotionsHubDouble> m_hub = std::make_shared<promotest::CPromotionsHubDouble>();
  promotest::CProviderDouble m_boost;
  promotest::CTridora21ItemDouble m_wheel;
};

TEST_F(TridoraTableBoostEndToEndTest, TheDoublesBoostPlaysItsViewAtTheRevealAndOpensThePrizePopup) {
  const std::shared_ptr<CTridoraTable> table = JoinFromTheLobby();
  ASSERT_TRUE(table);
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_TRUE(table->IsBoostActive());
    EXPECT_NE(table->GetAdditionalStage(), nullptr) << "the boost's own stage";
    libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
    ASSERT_NE(assets, nullptr);
    EXPECT_TRUE(assets->GetTexture("table/tridoraBoostPrize")) << "the boost's group loaded with the table's";
  }
  // The double's greeting with the draw and the boost.
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(table->GetModuleMutex());
    return table->GetTableParameters()->tableId == 4713 && table->GetBoostPrizeId() == 2;
  }));
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_EQ(table->GetBoostAnimationTime(), 3000);
  }
  ASSERT_NO_FATAL_FAILURE(FinishLottery(*table));
  ASSERT_EQ(Commands("jpsngextra", 1).Count(), 1u);
  // The first hand reveals the table; the reveal made the token-wheel
  // nudge, whose wheel follows the table from its UI on (the double's
  // result may already have cleared the table).
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(table->GetModuleMutex());
    return !m_wheel.tracked.empty();
  }));
  // The boost view plays over the revealed table; the end of its last
  // theme opens the prize popup.
  EXPECT_TRUE(PassUntil([&] {
    const std::lock_guard lock(table->GetModuleMutex());
    auto* popup = dynamic_cast<libvint::CDisplayObject*>(
        table->GetUILayoutStage()->FindObjectByName("tridoraBoostPromoPrizePopup"));
    return popup != nullptr && popup->IsVisible();
  }));
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_EQ(m_wheel.tracked, std::vector<std::string>{table->GetInstanceId().c_str()});
  auto* badge =
      dynamic_cast<libvint::CImage*>(table->GetUILayoutStage()->FindObjectByName("tridoraBoostPromoPrizePopupBadge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->GetTexture()) << "the prize popup's badge from the boost's group";
}

// The same road with the double's promotions on: its jackpot game ends with
// the token wheel's step for that game, naming the table's instance.
class TridoraTablePromotionsEndToEndTest : public TridoraTableEndToEndTest {
 protected:
  TridoraTablePromotionsEndToEndTest() : TridoraTableEndToEndTest({"--promotions"}) {}
  void SetUp() override {
    TridoraTableEndToEndTest::SetUp();
    if (HasFatalFailure()) return;
    m_routes = m_container->serverMessages.Subscribe();
    m_routes->On("campaignUpdate", nullptr, [this](const tndpokerlib::STndRoutedServerMessage& message) {
      const CTndVariant* instance =
          TndRecord::MemberPointerAt(message.body, {"payLoad", "tridora21", "customData", "instance"});
      const std::lock_guard lock(m_mutex);
      m_instances.push_back(instance != nullptr ? TndRecord::TextOf(instance).c_str() : "(none)");
    });
  }
  void TearDown() override {
    if (m_routes) m_routes->Remove();
    TridoraTableEndToEndTest::TearDown();
  }
  std::vector<std::string> Instances() {
    const std::lock_guard lock(m_mutex);
    return m_instances;
  }

  std::unique_ptr<tndpokerlib::CTndServerMessageRegistry::CSubscription> m_routes;
  std::mutex m_mutex;
  std::vector<std::string> m_instances;
};

TEST_F(TridoraTablePromotionsEndToEndTest, TheDoublesJackpotGameEndsWithTheTokenWheelsStepForThatTable) {
  const std::shared_ptr<CTridoraTable> table = JoinFromTheLobby();
  ASSERT_TRUE(table);
  // The double's greeting with the draw.
  ASSERT_TRUE(PassUntil([&] {
    const std::lock_guard lock(table->GetModuleMutex());
    return table->GetTableParameters()->tableId == 4713;
  }));
  ASSERT_NO_FATAL_FAILURE(FinishLottery(*table));
  ASSERT_EQ(Commands("jpsngextra", 1).Count(), 1u);
  ASSERT_TRUE(PassUntil([&] { return !Instances().empty(); }));
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_EQ(Instances(), std::vector<std::string>{table->GetInstanceId().c_str()});
}

}  // namespace

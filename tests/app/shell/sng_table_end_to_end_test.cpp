#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "app/shell/cash_game_table.h"
#include "app/shell/lumora20_cash_game_table.h"
#include "app/shell/replayer_table.h"
#include "app/shell/sng_poker_table.h"
#include "app/shell/talmir_registrations.h"
#include "app/shell/talmir_startup.h"
#include "app/shell/talmir_tables_manager.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tests/app/shell/lobby_stand_in.h"
#include "tests/support/double_session.h"
#include "tests/support/operator_double.h"
#include "tests/support/server_message_hub.h"
#include "tests/tndpokerlib/table/variants/sng_table_fixture.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace {

using tndpokerlib::testing::ParseJson;

using shelltest::CLobbyStandIn;

// A sit-and-go from the lobby's buy-in to the play-again choice: the
// client's "sngPokerTable" through the client's tables manager, which routes
// the operator test double's messages to it; the commands leave through the
// client's real connection to prosody. The double plays its sit-and-go
// script (tools/operatord/sng_tables.py).
class SngTableEndToEndTest : public tabletest::CSngTableTest {
 protected:
  SngTableEndToEndTest() { m_registerLibraryManager = false; }
  void SetUp() override {
    CSngTableTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_double.IsRunning());
    TalmirRegisterGameModules(*Modules());
    m_tables = std::make_shared<CTalmirTablesManager>(
        tndpokerlib::TndDefaultTableServicesContext([this] { return m_db.get(); }), [this] { return &m_events; });
    ASSERT_TRUE(m_tables->Init(ParseJson("{}")));
    m_tables->Start();
    m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
    m_hub = std::make_shared<testsupport::CServerMessageHub>(&m_container->serverMessages);
    m_window->AddMessageCallback(m_hub);
    m_window->AddMessageCallback(m_tables);
    m_lobby = std::make_shared<CLobbyStandIn>(m_tables.get(), m_db.get(), tndpokerlib::VRM_TNDPOKERLIB_JOIN_SNG,
                                              tndpokerlib::kTndOpenKindSng, true);
    m_window->AddMessageCallback(m_lobby);
    Connect();
  }
  void TearDown() override {
    if (m_lobby) m_window->RemoveMessageCallback(m_lobby);
    if (m_tables) m_window->RemoveMessageCallback(m_tables);
    if (m_hub) m_window->RemoveMessageCallback(m_hub);
    if (m_xmpp) m_xmpp->Shutdown();
    if (Modules() != nullptr) Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
    if (m_tables) m_tables->Shutdown();
    if (Modules() != nullptr) {
      for (const char* name :
           {CTalmirStartup::kModuleName, CTalmirLobby::kModuleName, CReplayerTable::kModuleName,
            CCashGameTable::kModuleName, CLumora20CashGameTable::kModuleName, CSngPokerTable::kModuleName}) {
        Modules()->UnregisterGameModule(name);
      }
    }
    CSngTableTest::TearDown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
  }

  // Logs u1 in at the double and connects XMPP; tournament details go
  // through the monitor connection.
  void Connect() {
    m_xmpp = doubletest::ConnectToDouble(
        m_double, m_window, true, [this](const std::function<bool()>& condition) { return PassUntil(condition); });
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
  bool Control(const std::string& body) {
    return m_double.Control("POST", "sng-table", body).find("\"ok\": true") != std::string::npos;
  }
  // As the background control announces its picture.
  void AnnounceBackground(tndpokerlib::CSngPokerTableLibBase& table) {
    libvint::IStage* landscape = table.GetLandscapeStage();
    auto* stage = dynamic_cast<libvint::CDisplayObject*>(landscape);
    ASSERT_NE(stage, nullptr);
    landscape->GetWindow()->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()),
                                        tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED, CTndVariant());
  }
  // The waiting screen was given these counts after its first `from` calls.
  bool WaitingCounts(const std::string& counts, size_t from = 0) {
    return PassUntil([&] {
      if (!m_waiting) return false;
      const std::vector<std::string> calls = m_waiting->Calls();
      return calls.size() > from &&
             std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), counts) != calls.end();
    });
  }

  // The monitor connection carries the tournament details.
  COperatorDouble m_double{{"--monitor-account"}};
  libvint::CEventDispatcher m_events;
  std::shared_ptr<CTalmirTablesManager> m_tables;
  std::shared_ptr<testsupport::CServerMessageHub> m_hub;
  std::shared_ptr<CLobbyStandIn> m_lobby;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
};

TEST_F(SngTableEndToEndTest, ATicketBuyInQueuesPlaysTheTournamentAndOffersToPlayAgain) {
  ASSERT_TRUE(Control(R"({"hold": true})"));
  // The lobby's buy-in popup confirms queue 301, paid with ticket 123.
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_JOIN_SNG, ParseJson(R"({"id": 301, "ticket": 123})"));
  std::shared_ptr<CSngPokerTable> table;
  ASSERT_TRUE(PassUntil([&] {
    table = std::dynamic_pointer_cast<CSngPokerTable>(m_tables->GetTableByInstance(m_lobby->Instance()));
    // Made with the UI-layout stage.
    // Made on the table's message thread under the module mutex.
    return table && [&] {
      const std::lock_guard lock(table->GetModuleMutex());
      return table->GetPlayAgainPopup() != nullptr;
    }();
  }));
  EXPECT_EQ(m_lobby->Result(), tndpokerlib::kTndOpenLoading);
  const TTndString<char> instance = table->GetInstanceId();
  AnnounceBackground(*table);

  // The join reaches the double with the ticket, and every window hears of
  // the used ticket.
  const CTndVariant joins = Commands("joinSNGQueues", 1);
  ASSERT_EQ(joins.Count(), 1u);
  CTndVariant expected = ParseJson(R"({"sngids": [301], "buyInType": "ticket", "ticketId": 123})");
  expected.SetKey("instance", instance);
  EXPECT_EQ(JsonOf(Params(joins, 0)), JsonOf(expected));
  EXPECT_EQ(joins.GetVector()[0]->GetMap().at("to")->ToString(), "tourctrl@poker.localhost");
  EXPECT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_TICKET_USED));
  EXPECT_FALSE(table->GetBuyInPopup()) << "the lobby's popup took the buy-in";

  // [id, registered, seats, kind]: the waiting screen follows the queue.
  EXPECT_TRUE(WaitingCounts("counts 4 2"));
  ASSERT_TRUE(Control(R"({"registered": 5})"));
  EXPECT_TRUE(WaitingCounts("counts 5 1"));

  // The tournament starts, greets with its id and ends with the win.
  ASSERT_TRUE(Control(R"({"start": true})"));
  std::vector<tndpokerlib::STournamentPlayAgainParams> opens;
  ASSERT_TRUE(PassUntil([&] {
    opens = m_log->Read(&tabletest::SSngViewLog::playAgainOpens);
    return !opens.empty();
  }));
  std::string status = m_double.ScriptStatus(5000);
  EXPECT_NE(status.find("\"done\""), std::string::npos) << status;
  ASSERT_EQ(Commands("details_subscribe", 1).Count(), 1u) << "the greeting's tournament, once";
  const CTndVariant subscription = Params(Commands("details_subscribe", 1), 0);
  EXPECT_EQ(const_cast<CTndVariant&>(subscription).GetOrAdd("id")->ToUInt64(), 880001u);
  EXPECT_EQ(const_cast<CTndVariant&>(subscription).GetOrAdd("type")->ToString(), "SNG");
  const tndpokerlib::STournamentPlayAgainParams& shown = opens[0];
  EXPECT_EQ(shown.place, 1);
  EXPECT_EQ(shown.message, "message.TOURWIN");
  EXPECT_EQ(shown.lastHandId, 9101u) << "the tournament's last hand";

  // Replay: the tournament that ended, for the replayer of this table.
  const size_t replays = m_recorder->Of(111195).size();
  {
    const std::lock_guard lock(table->GetModuleMutex());
    shown.resultCallback(2, CTndVariant());
  }
  ASSERT_TRUE(PassUntil([&] { return m_recorder->Of(111195).size() > replays; }));
  CTndVariant replay = m_recorder->Of(111195).back().data;
  EXPECT_EQ(replay.GetOrAdd("sngTournamentId")->ToUInt64(), 880001u);
  EXPECT_EQ(replay.GetOrAdd("handId")->ToUInt64(), 9101u);
  EXPECT_EQ(replay.GetOrAdd("instanceId")->ToString(), "rp" + instance);

  // Play again: the tables manager knows the table under a new "sg" id, the
  // buy-in popup opens, and its confirmation queues under that id.
  {
    const std::lock_guard lock(table->GetModuleMutex());
    shown.resultCallback(0, CTndVariant());
  }
  ASSERT_TRUE(PassUntil([&] { return !m_log->Read(&tabletest::SSngViewLog::buyInOpens).empty(); }));
  EXPECT_EQ(m_log->Read(&tabletest::SSngViewLog::buyInOpens).back(), 301u);
  const TTndString<char> renamed = table->GetInstanceId();
  EXPECT_NE(renamed, instance);
  EXPECT_EQ(renamed.substr(0, 2), "sg");
  EXPECT_EQ(m_tables->GetTableByInstance(renamed).get(), static_cast<tndpokerlib::ITndPokerTable*>(table.get()));
  EXPECT_EQ(m_tables->GetTableByInstance(instance), nullptr);
  const size_t screenCalls = m_waiting->Calls().size();
  libvint::IStage* landscape = table->GetLandscapeStage();
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(landscape);
  landscape->GetWindow()->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()),
                                      tndpokerlib::VRM_TNDPOKERLIB_JOIN_SNG, ParseJson(R"({"id": 301})"));
  const CTndVariant again = Commands("joinSNGQueues", 2);
  ASSERT_EQ(again.Count(), 2u);
  CTndVariant second = ParseJson(R"({"sngids": [301], "buyInType": "real"})");
  second.SetKey("instance", renamed);
  EXPECT_EQ(JsonOf(Params(again, 1)), JsonOf(second));
  EXPECT_TRUE(WaitingCounts("counts 4 2", screenCalls)) << "the new queue's notice reaches the renamed table";
}

}  // namespace

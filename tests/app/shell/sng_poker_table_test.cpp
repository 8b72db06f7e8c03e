#include "app/shell/sng_poker_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/lobby/talmir_lobby.h"
#include "app/shell/cash_game_table.h"
#include "app/shell/lumora20_cash_game_table.h"
#include "app/shell/replayer_table.h"
#include "app/shell/talmir_registrations.h"
#include "app/shell/talmir_startup.h"
#include "app/shell/talmir_tables_manager.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/table/variants/sng_table_fixture.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace {

using tndpokerlib::testing::ParseJson;

// The client's sit-and-go table as the lobby opens it after its buy-in
// popup: through the client's tables manager, by kind, under
// "sngPokerTable".
class SngPokerTableModuleTest : public tabletest::CSngTableTest {
 protected:
  SngPokerTableModuleTest() { m_registerLibraryManager = false; }
  void TearDown() override {
    if (m_tables) m_tables->Shutdown();
    m_tables.reset();
    if (Modules() != nullptr) {
      Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
      for (const char* name :
           {CTalmirStartup::kModuleName, CTalmirLobby::kModuleName, CReplayerTable::kModuleName,
            CCashGameTable::kModuleName, CLumora20CashGameTable::kModuleName, CSngPokerTable::kModuleName}) {
        Modules()->UnregisterGameModule(name);
      }
    }
    CSngTableTest::TearDown();
  }

  libvint::CEventDispatcher m_events;
  std::shared_ptr<CTalmirTablesManager> m_tables;
};

TEST_F(SngPokerTableModuleTest, TheTablesManagerOpensTheClientsSngTableWhichJoinsWithTheTicket) {
  TalmirRegisterGameModules(*Modules());
  ASSERT_TRUE(Modules()->IsGameModuleRegistered(CSngPokerTable::kModuleName));
  m_tables = std::make_shared<CTalmirTablesManager>(
      tndpokerlib::TndDefaultTableServicesContext([this] { return m_db.get(); }), [this] { return &m_events; });
  ASSERT_TRUE(m_tables->Init(ParseJson("{}")));
  m_tables->Start();
  m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
  // What the lobby asks for on the buy-in popup's 111271 {"id": 301, "ticket": 123}.
  EXPECT_EQ(
      m_tables->OpenTableByKind(
          tndpokerlib::kTndOpenKindSng,
          ParseJson(R"({"sngId": 301, "instance": "sg000777", "specific": {"skipbuyinpopup": true, "ticket": 123}})")),
      tndpokerlib::kTndOpenLoading);
  std::shared_ptr<CSngPokerTable> table;
  ASSERT_TRUE(PassUntil([&] {
    table = std::dynamic_pointer_cast<CSngPokerTable>(m_tables->GetTableByInstance("sg000777"));
    // Made with the UI-layout stage.
    // Made on the table's message thread under the module mutex.
    return table && [&] {
      const std::lock_guard lock(table->GetModuleMutex());
      return table->GetPlayAgainPopup() != nullptr;
    }();
  }));
  // As the background control announces its picture.
  libvint::IStage* landscape = table->GetLandscapeStage();
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(landscape);
  ASSERT_NE(stage, nullptr);
  landscape->GetWindow()->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()),
                                      tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return !SentOf("joinSNGQueues").empty(); }));
  EXPECT_EQ(table->GetTableKind(), 2);
  EXPECT_FALSE(table->GetBuyInPopup()) << "skipped";
  EXPECT_EQ(JsonOf(SentOf("joinSNGQueues")[0].params),
            JsonOf(ParseJson(R"({"sngids": [301], "instance": "sg000777", "buyInType": "ticket", "ticketId": 123})")));
}

}  // namespace

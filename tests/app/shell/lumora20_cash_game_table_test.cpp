#include "app/shell/lumora20_cash_game_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/lobby/talmir_lobby.h"
#include "app/shell/cash_game_table.h"
#include "app/shell/replayer_table.h"
#include "app/shell/talmir_registrations.h"
#include "app/shell/talmir_startup.h"
#include "app/shell/talmir_tables_manager.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/table/variants/cash_table_fixture.h"
#include "tndpokerlib/popups/buyin/lumora20_cash_game_buy_in_popup.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace {

using tndpokerlib::testing::ParseJson;

// The client's fast cash table as the lobby opens it: through the client's
// tables manager, by kind 0, for a cash game played at the fast format's
// tables (flag 4), under "lumora20CashGamesTable".
class Lumora20CashGameTableModuleTest : public tabletest::CCashTableTest {
 protected:
  void SetUp() override {
    CCashTableTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::copy_file(
        AssetFile("table/lumora20CashGameTable-Desktop.rdf.bin"),
        std::filesystem::path(m_app.Path()) / "assets" / "table" / "lumora20CashGameTable-Desktop.rdf.bin");
    Receive(R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [[101, "Dublin", "trad", "Hold'em", "NL", 50,
        100, 2000, 10000, 6, "", 0], [202, "Fast", "lumora", "Hold'em", "NL", 50, 100, 2000, 10000, 6, "", 4]]}})");
  }
  void TearDown() override {
    if (m_tables) m_tables->Shutdown();
    m_tables.reset();
    if (Modules() != nullptr) {
      for (const char* name : {CTalmirStartup::kModuleName, CTalmirLobby::kModuleName, CReplayerTable::kModuleName,
                               CCashGameTable::kModuleName, CLumora20CashGameTable::kModuleName}) {
        Modules()->UnregisterGameModule(name);
      }
    }
    CCashTableTest::TearDown();
  }

  libvint::CEventDispatcher m_events;
  std::shared_ptr<CTalmirTablesManager> m_tables;
};

TEST_F(Lumora20CashGameTableModuleTest, AFastCashGameOpensTheClientsFastCashTableWithItsOwnBuyInPopup) {
  TalmirRegisterGameModules(*Modules());
  ASSERT_TRUE(Modules()->IsGameModuleRegistered(CLumora20CashGameTable::kModuleName));
  m_tables = std::make_shared<CTalmirTablesManager>(
      tndpokerlib::TndDefaultTableServicesContext([this] { return m_db.get(); }), [this] { return &m_events; });
  ASSERT_TRUE(m_tables->Init(ParseJson("{}")));
  m_tables->Start();
  m_container->RegisterService(tndpokerlib::kTablesManagerGuid, m_tables);
  EXPECT_EQ(m_tables->OpenTableByKind(tndpokerlib::kTndOpenKindCash,
                                      ParseJson(R"({"cashGameId": 202, "instance": "cg000778"})")),
            tndpokerlib::kTndOpenLoading);
  std::shared_ptr<CLumora20CashGameTable> table;
  ASSERT_TRUE(PassUntil([&] {
    table = std::dynamic_pointer_cast<CLumora20CashGameTable>(m_tables->GetTableByInstance("cg000778"));
    // Made on the table's message thread under the module mutex.
    return table && [&] {
      const std::lock_guard lock(table->GetModuleMutex());
      return table->GetBuyInPopup() != nullptr;
    }();
  }));
  EXPECT_TRUE(std::dynamic_pointer_cast<tndpokerlib::CLumora20CashGameBuyInPopup>(table->GetBuyInPopup()))
      << "the fast cash popup on the cash definition's object";
  EXPECT_EQ(table->GetTableKind(), 0);
  EXPECT_EQ(table->GetSeatCopyCount(), 0u) << "no scene is registered, so no copies";
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(table->GetLandscapeStage());
  ASSERT_NE(stage, nullptr);
  m_window->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()),
                        tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED, CTndVariant());
  ASSERT_TRUE(PassUntil([&] { return !SentOf("jointables").empty(); }));
  CTndVariant params = SentOf("jointables")[0].params;
  EXPECT_EQ(JsonOf(*params.GetOrAdd("games")), JsonOf(ParseJson("[202]")));
  EXPECT_EQ(params.GetOrAdd("instance")->ToString(), "cg000778");
}

}  // namespace

#include "app/shell/talmir_tables_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "libvint/core/event_dispatcher.h"
#include "tests/tndpokerlib/services/tables_manager_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_container.h"

namespace {

using tndpokerlib::testing::ParseJson;
using tndpokerlib::testing::ServerMessage;

class TalmirTablesManagerTest : public tndpokerlib::testing::CTablesManagerTest {
 protected:
  std::shared_ptr<tndpokerlib::CTndPokerTablesManager> MakeManager() override {
    return std::make_shared<CTalmirTablesManager>(m_context, [this] { return &m_containerEvents; });
  }

  libvint::CEventDispatcher m_containerEvents;
};

TEST_F(TalmirTablesManagerTest, NamesTheClientsTableModules) {
  // A real "getcashgames" reply: game 8 is a fast cash game (flag 4).
  m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     ServerMessage(R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [)"
                                   R"([7, "T", "trad", "HoldEm", "NL", 1, 2, 40, 200, 2, "", 0],)"
                                   R"([8, "L", "lumora", "HoldEm", "NL", 1, 2, 40, 200, 2, "", 4]]}})"));
  ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "games"));
  Start();
  struct SCase {
    int32_t kind;
    const char* request;
    const char* instance;
    const char* module;
  };
  const SCase cases[] = {
      {tndpokerlib::kTndOpenKindCash, R"({"cashGameId": 7, "instance": "c7"})", "c7", "cashGamesTable"},
      {tndpokerlib::kTndOpenKindCash, R"({"cashGameId": 8, "instance": "c8"})", "c8", "lumora20CashGamesTable"},
      {tndpokerlib::kTndOpenKindCash, R"({"cashGameId": 99, "instance": "c99"})", "c99", "cashGamesTable"},
      {tndpokerlib::kTndOpenKindSng, R"({"sngId": 1, "instance": "s1"})", "s1", "sngPokerTable"},
      {tndpokerlib::kTndOpenKindMtt, R"({"mttTournamentId": 5})", "tt5", "mttPokerTable"},
      {tndpokerlib::kTndOpenKindRail, R"({"tableId": 1, "tableJid": "t", "instance": "rl1m5"})", "rl1m5",
       "mttPokerTable"},
      {tndpokerlib::kTndOpenKindJackpotSng, R"({"sngId": 2, "instance": "j2"})", "j2", "tridoraTable"},
      {tndpokerlib::kTndOpenKindReplayer, R"({"handId": 3})", "rp3", "replayerTable"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(tndpokerlib::kTndOpenLoading, Open(c.kind, c.request));
    EXPECT_EQ(c.module, ModuleName(c.instance));
  }
  tndpokerlib::ITndPokerTable::CPokerTableParameters parameters;
  EXPECT_EQ("", std::string(m_manager->GetTableModuleName(4, parameters)));
}

TEST_F(TalmirTablesManagerTest, ALogoutLeavesEveryTableBeforeTheConnectionCloses) {
  Start();
  OpenReady(tndpokerlib::kTndOpenKindSng, R"({"sngId": 1, "resumeInstance": "queued"})");
  OpenReady(tndpokerlib::kTndOpenKindSng, R"({"sngId": 1, "instance": "seated", "tableId": 4})");
  m_containerEvents.DispatchEventWith(tndpokerlib::ITndPokerServiceContainer::kEventUserLogoutInitiated, false,
                                      nullptr);
  EXPECT_EQ(1, Module("queued")->exitRequests.load());
  EXPECT_EQ(1, Module("seated")->exitRequests.load());
  m_manager->Shutdown();
  m_manager.reset();
  m_containerEvents.DispatchEventWith(tndpokerlib::ITndPokerServiceContainer::kEventUserLogoutInitiated, false,
                                      nullptr);
  EXPECT_EQ(1, Module("queued")->exitRequests.load()) << "the listener went with the manager";
}

}  // namespace

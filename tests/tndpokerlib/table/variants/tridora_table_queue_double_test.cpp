#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/server_message_hub.h"
#include "tests/tndpokerlib/table/variants/tridora_table_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tridoratabletest {
namespace {

using tndpokerlib::testing::ParseJson;

// The jackpot table's registration against the operator test double over
// prosody: the commands leave through a real connection, and the double's
// queue notices and refusals (tools/operatord/jackpot_tables.py,
// jackpot_queues.py) come back through the
// tables manager.
class TridoraTableQueueDoubleTest : public CTridoraQueueTest {
 protected:
  void SetUp() override {
    CTridoraQueueTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_double.IsRunning());
    ASSERT_TRUE(m_manager->Init(ParseJson("{}")));
    m_hub = std::make_shared<testsupport::CServerMessageHub>(&m_container->serverMessages);
    m_window->AddMessageCallback(m_hub);
    m_window->AddMessageCallback(m_manager);
    ConnectToDouble(m_double, false);
  }
  void TearDown() override {
    if (m_manager) m_window->RemoveMessageCallback(m_manager);
    if (m_hub) m_window->RemoveMessageCallback(m_hub);
    if (m_xmpp) m_xmpp->Shutdown();
    CTridoraQueueTest::TearDown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
  }
  // The params of the double's `count`-th "joinSNGQueues", as JSON.
  std::string JoinAtDouble(size_t count) {
    CTndVariant found;
    PassUntil([&] {
      found = ParseJson(m_double.Received("kind=xmpp&action=joinSNGQueues", 0, 0));
      return found.Count() >= count;
    });
    if (found.Count() < count) return "(none)";
    const CTndVariant& record = *found.GetVector()[count - 1];
    EXPECT_EQ(record.GetMap().at("to")->ToString(), "tourctrl@poker.localhost");
    return JsonOf(*record.GetMap().at("params"));
  }
  bool Control(const char* name, const std::string& body) {
    return m_double.Control("POST", name, body).find("\"ok\": true") != std::string::npos;
  }

  COperatorDouble m_double;
  std::shared_ptr<testsupport::CServerMessageHub> m_hub;
};

TEST_F(TridoraTableQueueDoubleTest, TheDoubleGetsTheOptOutAndTheTableShowsItsQueue) {
  // The joins stay in their queues: no draw starts.
  ASSERT_TRUE(Control("jackpot-table", R"({"hold": true})"));
  Configure(R"({"other": 1})");
  SetSetting("enableTridoraExtraFeature", CTndVariant(false));
  std::shared_ptr<CTestTridoraTable> table =
      OpenJackpotTable(R"({"sngId": 401, "instance": "jp0000h1", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(table);
  EXPECT_EQ(JoinAtDouble(1),
            Json(R"({"sngids": [401], "instance": "jp0000h1", "buyInType": "real", "disableExtra": true})"));
  // [401, 1 registered, 3 seats, kind 3] from the double.
  EXPECT_TRUE(PassUntil([&] { return WaitingText(*table) == "Waiting for 2 more players"; })) << WaitingText(*table);

  // Hidden by the configuration, the player's choice no longer counts.
  Configure(R"({"disableJPSNGExtra": true})");
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG, ParseJson(R"({"id": 402, "ticket": 7001})"));
  EXPECT_EQ(JoinAtDouble(2),
            Json(R"({"sngids": [402], "instance": "jp0000h1", "buyInType": "ticket", "ticketId": 7001})"));
  EXPECT_TRUE(PassUntil([&] { return Missing() == std::vector<int32_t>{2, 2}; })) << "the lottery's count too";

  // The double refuses the next registration for want of funds.
  ASSERT_TRUE(Control("jackpot-queue", R"({"errorcode": "INSUFFICIENT_FUNDS"})"));
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG, ParseJson(R"({"id": 401})"));
  EXPECT_EQ(JoinAtDouble(3), Json(R"({"sngids": [401], "instance": "jp0000h1", "buyInType": "real"})"));
  EXPECT_TRUE(PassUntil([&] {
    const std::vector<std::string> boxes = table->Boxes();
    return !boxes.empty() && boxes.back() == "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT (2)";
  }));
}

}  // namespace
}  // namespace tridoratabletest

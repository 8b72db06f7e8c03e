#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/window.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/table/variants/tridora_table_fixture.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/net/xmpp_messages.h"
#include "tndpokerlib/popups/buyin/buyin_messages.h"

namespace tridoratabletest {
namespace {

using tndpokerlib::testing::ParseJson;

// Posts the connection's messages to the engine's main window, as the
// client's windows get them.
class CJackpotQueuePoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  explicit CJackpotQueuePoster(libvint::IWindow* window) : m_window(window) {}
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override {
    return m_window->PostMessage(nullptr, id, data) == 0;
  }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return PostToAllWindows(id, data); }

 private:
  libvint::IWindow* m_window;
};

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
    m_window->AddMessageCallback(m_manager);
    auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
    tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(loginPoster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data));
    m_xmpp =
        std::make_shared<tndpokerlib::CXmppConnectionManager>(std::make_shared<CJackpotQueuePoster>(m_window), session);
    tndpokerlib::TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    ASSERT_TRUE(PassUntil([&] {
      auto master = m_xmpp->GetMasterConnection();
      return master && master->GetState() == tndpokerlib::XMPP_STATE_LOGGED_IN;
    }));
  }
  void TearDown() override {
    if (m_manager) m_window->RemoveMessageCallback(m_manager);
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
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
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

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/window.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/net/xmpp_messages.h"
#include "tndpokerlib/table/table_window_messages.h"

namespace tabletest {
namespace {

using tndpokerlib::testing::ParseJson;

// Posts the connection's messages to the engine's main window, as the
// client's windows get them.
class CMainWindowPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  explicit CMainWindowPoster(libvint::IWindow* window) : m_window(window) {}
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override {
    return m_window->PostMessage(nullptr, id, data) == 0;
  }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return PostToAllWindows(id, data); }

 private:
  libvint::IWindow* m_window;
};

// Until the tables manager routes and opens: hands each classified table
// message (108996) to the table whose instance its payLoad names, by "p"[0]
// for hand messages and "instance" otherwise, and to the table when it
// names none.
class CThinRouter : public libvint::IWindowMessageCallback {
 public:
  explicit CThinRouter(std::shared_ptr<CHandTable> table) : m_table(std::move(table)) {}
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (sender != nullptr || id != tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) return -1;
    const std::shared_ptr<CTndVariant> shared = data.GetShared();
    CTndVariant* record = nullptr;
    if (!shared || !shared->TryGet("data", &record) || record->GetType() != CTndVariant::TYPE_MAP) return -1;
    const std::string instance = InstanceOf(*record);
    if (instance.empty() || instance == m_table->GetInstanceId().c_str()) {
      m_table->QueueServerMessage(CTndObject(&record->GetMap()));
    }
    return -1;
  }

 private:
  static std::string InstanceOf(const CTndVariant& record) {
    CTndVariant* payload = nullptr;
    if (!record.TryGet("payLoad", &payload)) return "";
    CTndVariant* hero = nullptr;
    if (payload->TryGet("p", &hero) && hero->Count() > 0 && hero->GetVector()[0]) {
      return hero->GetVector()[0]->GetStringRef().c_str();
    }
    CTndVariant* instance = nullptr;
    return payload->TryGet("instance", &instance) ? std::string(instance->ToString().c_str()) : "";
  }

  std::shared_ptr<CHandTable> m_table;
};

class PokerTableEndToEndTest : public CTableHandTest {
 protected:
  void TearDown() override {
    if (m_router) m_window->RemoveMessageCallback(m_router);
    if (m_xmpp) m_xmpp->Shutdown();
    CTableHandTest::TearDown();
  }

  // Logs u1 in at the double and connects XMPP; the table commands then
  // leave through the client's real connection and senders.
  void Connect() {
    auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
    tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(loginPoster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data));
    m_xmpp =
        std::make_shared<tndpokerlib::CXmppConnectionManager>(std::make_shared<CMainWindowPoster>(m_window), session);
    tndpokerlib::TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    ASSERT_TRUE(PassUntil([&] {
      auto master = m_xmpp->GetMasterConnection();
      return master && master->GetState() == tndpokerlib::XMPP_STATE_LOGGED_IN;
    }));
  }
  CTndVariant Commands(const std::string& filter, int count) {
    return ParseJson(m_double.Received("kind=xmpp&" + filter, count));
  }

  COperatorDouble m_double;
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::shared_ptr<CThinRouter> m_router;
};

TEST_F(PokerTableEndToEndTest, TheTableShakesHandsAndPlaysTheFoldHandThroughProsody) {
  ASSERT_TRUE(m_double.IsRunning());
  Connect();
  if (HasFatalFailure()) return;
  // The script's addresses are the double's: "table-4711@poker.localhost"
  // and "hand-4711@poker.localhost".
  ASSERT_TRUE(m_double.PlayScript(std::string(TND_TEST_DATA_DIR) + "/table/e2e_hand.jsonl"));
  std::shared_ptr<CHandTable> table = OpenHandTable(ScriptTable());
  ASSERT_TRUE(table);
  m_router = std::make_shared<CThinRouter>(table);
  m_window->AddMessageCallback(m_router);

  // The hero's four decisions, taken as the action controls post them once
  // the model offered each turn.
  CTndVariant bet;
  bet.SetInt64(200);
  CTndVariant call;
  call.SetInt64(300);
  const std::vector<std::pair<uint32_t, CTndVariant>> decisions = {
      {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_CHECK, CTndVariant()},
      {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_BET, bet},
      {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_CALL, call},
      {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_FOLD, CTndVariant()},
  };
  size_t taken = 0;
  std::string status;
  ASSERT_TRUE(PassUntil([&] {
    {
      const std::lock_guard lock(table->GetModuleMutex());
      const auto actions = m_doubles->actions;
      if (actions && actions->heroTurn && static_cast<size_t>(actions->heroTurns) > taken && taken < decisions.size()) {
        m_window->PostMessage(nullptr, decisions[taken].first, decisions[taken].second);
        ++taken;
      }
    }
    status = m_double.ScriptStatus(0);
    return status.find("\"running\"") == std::string::npos;
  }));
  EXPECT_NE(status.find("\"done\""), std::string::npos) << status;
  EXPECT_EQ(taken, decisions.size());

  // The handshake: "hello" to the table address with the table's instance.
  const CTndVariant hello = Commands("action=hello&to=table-4711@poker.localhost", 1);
  ASSERT_EQ(hello.Count(), 1u);
  const CTndVariant& params = *hello.GetVector()[0]->GetMap().at("params");
  CTndVariant* tid = nullptr;
  CTndVariant* instance = nullptr;
  ASSERT_TRUE(params.TryGet("tid", &tid) && params.TryGet("instance", &instance));
  EXPECT_EQ(tid->ToInt64(), 4711);
  EXPECT_EQ(instance->ToString(), "cg000001");
  for (const char* action : {"check", "bet", "call", "fold"}) {
    const CTndVariant sent = Commands(std::string("action=") + action + "&to=hand-4711@poker.localhost", 1);
    EXPECT_GE(sent.Count(), 1u) << action;
  }
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_EQ(table->Parameters().tableJid, "table-4711@poker.localhost");
  EXPECT_EQ(table->Parameters().handJid, "hand-4711@poker.localhost");
  EXPECT_EQ(table->Parameters().tableId, 4711u);
}

}  // namespace
}  // namespace tabletest

#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "foundation/record_members.h"
#include "libvint/animation/juggler.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/table_services_context.h"

namespace tndpokerlib::testing {

// The account services against the operator test double: a real data store
// in a home of its own, the player logged in at the double and connected to
// its prosody (master and monitor connections) through the client's own
// connection manager, an HTTP client pool, and a juggler and a server clock
// the test drives. Every numbered message lands in one recording poster; the
// test hands the services theirs, as the main window would.
class CAccountServicesTest : public ::testing::Test {
 protected:
  CAccountServicesTest() : m_double({"--monitor-account"}) {}

  void SetUp() override {
    ASSERT_TRUE(m_double.IsRunning());
    m_store = std::make_unique<CTalmirDB>(m_harness.Context());
    m_pool = std::make_shared<CHttpListenerPoolService>();
    m_context.store = [this] { return static_cast<ITndPokerAppDB*>(m_store.get()); };
    m_context.poster = m_poster.get();
    m_context.serverMessages = [this] { return &m_serverMessages; };
    m_context.juggler = [this] { return &m_juggler; };
    m_context.serverTimeSeconds = [this] { return m_now.load(); };
    m_context.userTimeZoneMinutes = [this] { return m_timeZoneMinutes.load(); };
    m_context.localizedText = [](const char* id) { return TTndString<char>("text of ") + id; };
    m_context.findService = [this](const char* guid) -> ITndPokerLibService* {
      return std::string(guid) == kHttpListenerPoolServiceGuid ? m_pool.get() : nullptr;
    };
  }
  void TearDown() override {
    if (m_xmpp) m_xmpp->Shutdown();
    TndSetXmppConnectionManager(nullptr);
    m_pool->Shutdown();
  }

  ITndCommonDBAppConfigTable* Config() {
    return FindTable<ITndCommonDBAppConfigTable>(m_store.get(), kAppConfigTableGuid);
  }
  void SetLink(const char* key, const std::string& url) {
    CTndVariant value;
    value.SetString(url);
    ASSERT_TRUE(Config()->SetValue(key, value));
  }

  // Logs u1 in at the double, hands the store the session and connects both
  // connections; returns once the monitor connection is logged in.
  void Connect() {
    Login();
    ConnectXmpp();
  }
  void Login() {
    auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
    CTndPlatformLogin login(loginPoster, std::make_shared<CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitForPost(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    const CTndVariant reply = loginPoster->PostsOf(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data;
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
    m_session = std::make_shared<CTndPokerTokenData>();
    ASSERT_TRUE(m_session->Parse(reply));
  }
  void ConnectXmpp() {
    m_xmpp = std::make_shared<CXmppConnectionManager>(m_poster, m_session);
    TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    for (uint32_t id : {VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, VRM_TNDPOKERLIB_XMPP_MONITOR_CONNECTION_STATE}) {
      ASSERT_TRUE(m_poster->WaitForPost(id, [](const CTndVariant& data) {
        return TndRecord::Member(data, "state").ToInt32() == 3;
      })) << id;
    }
  }

  // The double's records matching the filter (a JSON array), once `count` came.
  CTndVariant Received(const std::string& filter, int count, int timeoutMs = 10000) {
    return ParseJson(m_double.Received(filter, count, timeoutMs));
  }
  size_t CountReceived(const std::string& filter) { return Received(filter, 0, 0).Count(); }
  // The "params" of the n-th command of an action at the double.
  std::string ParamsOf(const std::string& action, size_t index, int count) {
    const CTndVariant commands = Received("kind=xmpp&action=" + action, count);
    if (commands.Count() <= index) return "<none>";
    return ToJson(*commands.GetVector()[index]->GetMap().at("params"));
  }
  // A control endpoint of the double by its name and query.
  bool Control(const std::string& nameAndQuery, const std::string& body = "") {
    return m_double.Control("POST", nameAndQuery, body).find("\"ok\": true") != std::string::npos;
  }
  void Advance(int64_t ms) {
    for (; ms > 0; ms -= 100) m_juggler.AdvanceTime(std::min<int64_t>(100, ms));
  }

  COperatorDouble m_double;
  CDataStoreHarness m_harness;
  std::unique_ptr<CTalmirDB> m_store;
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<CHttpListenerPoolService> m_pool;
  std::shared_ptr<CTndPokerTokenData> m_session;
  std::shared_ptr<CXmppConnectionManager> m_xmpp;
  libvint::CJuggler m_juggler;
  std::atomic<int64_t> m_now{1767000000};
  std::atomic<int32_t> m_timeZoneMinutes{0};
  CTndServerMessageRegistry m_serverMessages;
  STndTableServicesContext m_context;
};

}  // namespace tndpokerlib::testing

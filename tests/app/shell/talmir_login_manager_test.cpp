#include "app/shell/talmir_login_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "platform/clock.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ixmpp_connection.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/net/xmpp_connection_settings.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using jsontest::Member;
using jsontest::ParseJson;

// The main window's message queue as the login manager meets it: posts from
// any thread wait in order until the test delivers them, first to the
// session (as the data store does) and then to the manager.
class CMessagePump : public ITndNetMessagePoster {
 public:
  struct SPost {
    uint32_t id;
    CTndVariant data;
  };

  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override { return Queue(id, data); }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return Queue(id, data); }

  // Delivers posts until one of the id was delivered; false after the time-out.
  bool DeliverUntil(uint32_t id, ITndPokerTokenData* session, CTalmirLoginManager& manager,
                    std::chrono::seconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      SPost post;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_until(lock, deadline, [this] { return !m_queue.empty(); })) return false;
        post = m_queue.front();
        m_queue.pop_front();
        m_delivered.push_back(post);
      }
      auto* parsed = dynamic_cast<CTndPokerTokenData*>(session);
      if (parsed != nullptr &&
          (post.id == VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED || post.id == VRM_TNDPOKERLIB_REGISTRATION_NEEDED)) {
        parsed->Parse(post.data);
      }
      manager.OnMessage(nullptr, post.id, post.data);
      if (post.id == id) return true;
    }
  }

  std::vector<uint32_t> DeliveredIds() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<uint32_t> ids;
    for (const SPost& post : m_delivered) ids.push_back(post.id);
    return ids;
  }
  CTndVariant LastDelivered(uint32_t id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_delivered.rbegin(); it != m_delivered.rend(); ++it) {
      if (it->id == id) return it->data;
    }
    return CTndVariant();
  }
  size_t CountDelivered(uint32_t id) const {
    size_t count = 0;
    for (const uint32_t delivered : DeliveredIds()) count += delivered == id ? 1 : 0;
    return count;
  }

 private:
  bool Queue(uint32_t id, const CTndVariant& data) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_queue.push_back({id, data});
    }
    m_changed.notify_all();
    return true;
  }

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<SPost> m_queue;
  std::vector<SPost> m_delivered;
};

// The login manager against the operator test double and its prosody.
class TalmirLoginManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_double.IsRunning());
    m_xmpp = std::make_shared<CXmppConnectionManager>(m_pump, m_session);
  }
  void TearDown() override {
    if (m_manager) m_manager->Shutdown();
    m_xmpp->Shutdown();
  }

  void MakeManager(const std::string& configurationJson = "{}", bool withXmpp = true) {
    STalmirLoginManagerContext context;
    context.poster = m_pump;
    context.httpClient = [] { return std::make_shared<CTndHttpListener2>(); };
    if (withXmpp) context.xmppManager = [this] { return m_xmpp; };
    context.clientId = "zuzoredeve_desktop-linux_3.59.2";
    context.logout = [this] {
      ++m_logouts;
      m_xmpp->Logout(false, true);
    };
    m_manager = std::make_unique<CTalmirLoginManager>(std::move(context));
    CTndVariant configuration = ParseJson(configurationJson);
    if (!configuration.HasKey("gettoken")) configuration.SetKey("gettoken", m_double.Url("/poker/gettoken").c_str());
    ASSERT_TRUE(m_manager->Init(configuration));
  }

  void Post(uint32_t id, const CTndVariant& data) { m_pump->PostToMainWindow(id, data); }
  bool DeliverUntil(uint32_t id) { return m_pump->DeliverUntil(id, m_session.get(), *m_manager); }

  CTndVariant LoginRequests(int count) { return ParseJson(m_double.Received("kind=http&path=/poker/gettoken", count)); }

  COperatorDouble m_double;
  std::shared_ptr<CMessagePump> m_pump = std::make_shared<CMessagePump>();
  std::shared_ptr<CTndPokerTokenData> m_session = std::make_shared<CTndPokerTokenData>();
  std::shared_ptr<CXmppConnectionManager> m_xmpp;
  std::unique_ptr<CTalmirLoginManager> m_manager;
  int m_logouts = 0;
};

TEST_F(TalmirLoginManagerTest, TicketLogsInThenAnnouncesTheSessionAndConnects) {
  MakeManager();
  Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED));
  const std::vector<uint32_t> ids = m_pump->DeliveredIds();
  const auto at = [&ids](uint32_t id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
  // The session is parsed (108998), announced (108701), then XMPP logs in.
  EXPECT_LT(at(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED), at(VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED));
  EXPECT_LT(at(VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED), at(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED));
  EXPECT_TRUE(m_manager->HasSession());
  EXPECT_FALSE(m_manager->IsLoginPending());
  const CTndVariant requests = LoginRequests(1);
  ASSERT_EQ(requests.Count(), 1u);
  const CTndVariant body = ParseJson(Member(*requests.GetVector()[0], "body").ToString().c_str());
  EXPECT_EQ(Member(body, "ticket").ToString(), "T1");
  EXPECT_EQ(Member(body, "clientid").ToString(), "zuzoredeve_desktop-linux_3.59.2");
  EXPECT_EQ(m_session->GetPlayerId(), "u1");
}

TEST_F(TalmirLoginManagerTest, OneLoginAtATime) {
  MakeManager("{}", false);
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
  EXPECT_TRUE(m_manager->IsLoginPending());
  // The second ticket comes while the first login is still out.
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("demo"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
  // Once it ended, a new ticket is taken.
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
  const CTndVariant requests = LoginRequests(2);
  ASSERT_EQ(requests.Count(), 2u);
  for (const auto& request : requests.GetVector()) {
    EXPECT_NE(Member(*request, "body").ToString().find("\"T1\""), TTndString<char>::npos);
  }
}

TEST_F(TalmirLoginManagerTest, AFailedLoginLetsTheNextTicketThrough) {
  MakeManager();
  Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("nobody"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_LOGIN_FAILED));
  EXPECT_EQ(Member(m_pump->LastDelivered(VRM_TNDPOKERLIB_LOGIN_FAILED), "errorCode").ToString(), "INVALID_TICKET");
  EXPECT_FALSE(m_manager->IsLoginPending());
  EXPECT_FALSE(m_manager->HasSession());
  EXPECT_EQ(m_pump->CountDelivered(VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED), 0u);
  Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED));
}

TEST_F(TalmirLoginManagerTest, RegistrationRepeatsTheLoginWithTheNewIdentity) {
  MakeManager();
  Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("REG"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_REGISTRATION_NEEDED));
  EXPECT_EQ(m_pump->CountDelivered(VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED), 0u);
  CTndVariant identity;
  identity.SetKey("avatarid", 2);
  identity.SetKey("alias", "Newcomer");
  Post(VRM_TNDPOKERLIB_FIRST_LOGIN_IDENTITY_CREATED, identity);
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED));
  EXPECT_EQ(m_session->GetPlayerId(), "u2");
  const CTndVariant requests = LoginRequests(2);
  ASSERT_EQ(requests.Count(), 2u);
  const CTndVariant repeat = ParseJson(Member(*requests.GetVector()[1], "body").ToString().c_str());
  EXPECT_EQ(Member(repeat, "ticket").ToString(), "REG");
  EXPECT_EQ(Member(repeat, "alias").ToString(), "Newcomer");
  EXPECT_EQ(Member(repeat, "avatarid").ToInt32(), 2);
}

TEST_F(TalmirLoginManagerTest, ARefusedIdentityReportsTheRegistrationError) {
  MakeManager();
  Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("ALIAS"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_REGISTRATION_NEEDED));
  CTndVariant identity;
  identity.SetKey("avatarid", 1);
  identity.SetKey("alias", "Taken");
  Post(VRM_TNDPOKERLIB_FIRST_LOGIN_IDENTITY_CREATED, identity);
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_REGISTRATION_ERROR));
  EXPECT_EQ(Member(m_pump->LastDelivered(VRM_TNDPOKERLIB_REGISTRATION_ERROR), "errorcode").ToString(),
            "ALIAS_RESERVED");
  EXPECT_FALSE(m_manager->HasSession());
}

TEST_F(TalmirLoginManagerTest, AnIdentityWithoutALoginSendsNothing) {
  MakeManager();
  CTndVariant identity;
  identity.SetKey("avatarid", 1);
  identity.SetKey("alias", "Early");
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_FIRST_LOGIN_IDENTITY_CREATED, identity);
  EXPECT_FALSE(m_manager->IsLoginPending());
  // A real login afterwards is the first request the double sees.
  Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
  const CTndVariant requests = LoginRequests(1);
  ASSERT_EQ(requests.Count(), 1u);
  EXPECT_EQ(Member(*requests.GetVector()[0], "body").ToString().find("alias"), TTndString<char>::npos);
}

TEST_F(TalmirLoginManagerTest, RefusesPlainHttpBeyondLoopback) {
  MakeManager(R"({"gettoken": "http://login.example/poker/gettoken"})");
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
  EXPECT_FALSE(m_manager->IsLoginPending());
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_LOGIN_FAILED));
  EXPECT_EQ(Member(m_pump->LastDelivered(VRM_TNDPOKERLIB_LOGIN_FAILED), "errorCode").ToString(),
            "LOGIN_ADDRESS_REFUSED");
}

TEST_F(TalmirLoginManagerTest, LostSessionIsAnnouncedOnce) {
  MakeManager();
  Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED));
  m_xmpp->Logout(false, true);
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_USER_LOGGED_OUT));
  EXPECT_FALSE(m_manager->HasSession());
  // A second disconnection report of the same session changes nothing.
  m_manager->OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant(0));
  m_pump->PostToMainWindow(0, CTndVariant());
  ASSERT_TRUE(DeliverUntil(0));
  EXPECT_EQ(m_pump->CountDelivered(VRM_TNDPOKERLIB_USER_LOGGED_OUT), 1u);
}

// The double's prosody stays away until the connection gives up (reason 1);
// once it is back, the lobby's request connects again with the same session,
// without a second platform login.
TEST_F(TalmirLoginManagerTest, ARequestAfterAConnectionThatGaveUpConnectsAgainWithTheSameSession) {
  SXmppConnectionSettings settings;
  settings.maxReconnectAttempts = 2;
  settings.reconnectDelayMs = 100;
  m_xmpp->SetConnectionSettings(settings);
  MakeManager();
  Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED));
  ASSERT_NE(m_double.Control("POST", "stop-xmpp", "{}").find("true"), std::string::npos);
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED));
  EXPECT_EQ(m_pump->LastDelivered(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED).ToInt32(), XMPP_REASON_CONNECTION_LOST);
  EXPECT_FALSE(m_manager->HasSession());
  ASSERT_NE(m_double.Control("POST", "start-xmpp", "{}").find("true"), std::string::npos);
  Post(GM_TNDPOKER_LOBBY_RECONNECT_REQUEST, CTndVariant());
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED));
  EXPECT_TRUE(m_manager->HasSession());
  EXPECT_EQ(m_pump->CountDelivered(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED), 2u);
  EXPECT_EQ(LoginRequests(1).Count(), 1u) << "the kept session, not a new login";
}

// A session ended otherwise (the player's logout: reason 0) is not taken up
// again: the request ends as a failed login, which brings the login page.
TEST_F(TalmirLoginManagerTest, ARequestAfterAFinalEndIsAFailedLogin) {
  MakeManager();
  Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED));
  // Asked while the session lasts, it changes nothing.
  m_manager->OnMessage(nullptr, GM_TNDPOKER_LOBBY_RECONNECT_REQUEST, CTndVariant());
  m_xmpp->Logout(false, true);
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_USER_LOGGED_OUT));
  Post(GM_TNDPOKER_LOBBY_RECONNECT_REQUEST, CTndVariant());
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_LOGIN_FAILED));
  EXPECT_EQ(m_pump->CountDelivered(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED), 1u);
  EXPECT_FALSE(m_manager->HasSession());
}

// Idle time on the fake clock; the session comes from the double, without XMPP.
class TalmirLoginManagerIdleTest : public TalmirLoginManagerTest {
 protected:
  void SetUp() override {
    TalmirLoginManagerTest::SetUp();
    platform::clock::UseSourceForTests([this] { return m_nowNs.load(); });
  }
  void TearDown() override {
    platform::clock::UseSystemSource();
    TalmirLoginManagerTest::TearDown();
  }
  void AdvanceMinutes(int64_t minutes) { m_nowNs += minutes * 60LL * 1000 * 1000 * 1000; }

  std::atomic<int64_t> m_nowNs{1000};
};

TEST_F(TalmirLoginManagerIdleTest, LogsOutAfterTheConfiguredIdleTime) {
  MakeManager(R"({"idleLogoutMinutes": 5})", false);
  Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED));
  AdvanceMinutes(4);
  EXPECT_FALSE(m_manager->CheckIdle());
  // Input (a key press reaching the window) starts the idle time again.
  m_manager->OnMessage(nullptr, 256, CTndVariant());
  AdvanceMinutes(4);
  EXPECT_FALSE(m_manager->CheckIdle());
  m_manager->MarkUserActivity();
  AdvanceMinutes(5);
  EXPECT_TRUE(m_manager->CheckIdle());
  EXPECT_EQ(m_logouts, 1);
  EXPECT_FALSE(m_manager->CheckIdle());
}

// An idle time whose nanoseconds pass the clock's range: 307445735 minutes
// wrapped to 26 seconds, so the player was logged out after a minute.
TEST_F(TalmirLoginManagerIdleTest, AnIdleTimePastTheClocksRangeNeverEnds) {
  for (const char* configuration : {R"({"idleLogoutMinutes": 307445735})", R"({"idleLogoutMinutes": 9000000000000})",
                                    R"({"idleLogoutMinutes": 1e300})"}) {
    SCOPED_TRACE(configuration);
    MakeManager(configuration, false);
    Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
    ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED));
    AdvanceMinutes(600);
    EXPECT_FALSE(m_manager->CheckIdle());
    EXPECT_EQ(m_logouts, 0);
  }
}

TEST_F(TalmirLoginManagerIdleTest, WithoutTheKeyOrSessionThereIsNoIdleLogout) {
  MakeManager("{}", false);
  AdvanceMinutes(600);
  EXPECT_FALSE(m_manager->CheckIdle());
  Post(VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant("T1"));
  ASSERT_TRUE(DeliverUntil(VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED));
  AdvanceMinutes(600);
  EXPECT_FALSE(m_manager->CheckIdle());
  EXPECT_EQ(m_logouts, 0);
}

}  // namespace
}  // namespace tndpokerlib

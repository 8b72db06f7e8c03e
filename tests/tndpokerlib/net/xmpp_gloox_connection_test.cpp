#include "tndpokerlib/net/xmpp_gloox_connection.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <condition_variable>
#include <memory>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tests/tndpokerlib/net/prosody_server.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/net/xmpp_test_peer.h"

namespace tndpokerlib {
namespace {

constexpr const char* kPassword = "tok-7f3a9c5e";
constexpr const char* kUserJid = "u1@localhost/client";

int32_t StateOf(const CTndVariant& change) {
  CTndVariant* state = nullptr;
  return change.TryGet("state", &state) ? state->ToInt32() : -1;
}

// Keeps every engine log line, so that tests can look for secrets in them.
class CLogCapture : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_text += line ? line : "";
    m_text += "\n";
  }
  std::string Text() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_text.clear();
  }

 private:
  std::mutex m_mutex;
  std::string m_text;
};

class XmppGlooxConnectionTest : public ::testing::Test {
 public:
  void SetUp() override {
    libvint::CBoss::GetInstance()->SetExternalLog(&m_log);
    ASSERT_TRUE(m_server.Start(UsesTls()));
    ASSERT_TRUE(m_server.AddAccount("u1", kPassword));
    ASSERT_TRUE(m_server.AddAccount("u2", "u2-password"));
  }
  void TearDown() override {
    m_connection.reset();
    libvint::CBoss::GetInstance()->SetExternalLog(nullptr);
    EXPECT_EQ(m_log.Text().find(kPassword), std::string::npos) << m_log.Text();
  }
  virtual bool UsesTls() const { return false; }

  SXmppConnectionSettings Settings(const char* password = kPassword) const {
    SXmppConnectionSettings settings;
    settings.account.username = "u1";
    settings.account.password = password;
    settings.account.server = "127.0.0.1";
    settings.account.domain = "localhost";
    settings.account.port = m_server.ClientPort();
    settings.reconnectDelayMs = 200;
    settings.pingIntervalMs = 300;
    settings.pingTimeoutMs = 700;
    return settings;
  }

  void Open(const SXmppConnectionSettings& settings) {
    m_connection = std::make_shared<CXmppGlooxConnection>(
        settings, m_poster, [this](const TTndString<char>& body, const TTndString<char>& from) {
          {
            std::lock_guard<std::mutex> lock(m_receivedMutex);
            m_received.push_back({from, body, true});
          }
          m_receivedChanged.notify_all();
        });
    ASSERT_TRUE(m_connection->Open());
  }

  bool WaitForState(int32_t state) {
    return m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE,
                                 [state](const CTndVariant& change) { return StateOf(change) == state; });
  }

  bool WaitForLogins(size_t count) {
    return m_poster->WaitFor([count](const std::vector<CRecordingPoster::SPost>& posts) {
      size_t logins = 0;
      for (const auto& post : posts) logins += post.id == VRM_TNDPOKERLIB_XMPP_USER_CONNECTED;
      return logins >= count;
    });
  }

  std::unique_ptr<CXmppTestPeer> ConnectComponent() {
    auto component = CXmppTestPeer::Component(CProsodyServer::kComponentDomain, CProsodyServer::kComponentSecret,
                                              m_server.ComponentPort());
    EXPECT_TRUE(component->Connect());
    return component;
  }

  bool WaitForReceived(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(m_receivedMutex);
    return m_receivedChanged.wait_for(lock, timeout, [&] { return m_received.size() >= count; });
  }

  std::vector<CXmppTestPeer::SReceived> Received() {
    std::lock_guard<std::mutex> lock(m_receivedMutex);
    return m_received;
  }

  CLogCapture m_log;
  CProsodyServer m_server;
  std::shared_ptr<CRecordingPoster> m_poster = std::make_shared<CRecordingPoster>();
  std::shared_ptr<CXmppGlooxConnection> m_connection;
  // A peer a test case keeps until the case ends.
  std::unique_ptr<CXmppTestPeer> m_peer;
  std::mutex m_receivedMutex;
  std::condition_variable m_receivedChanged;
  std::vector<CXmppTestPeer::SReceived> m_received;
};

TEST_F(XmppGlooxConnectionTest, LogsInReportingEachStateAndSendsAndReceives) {
  auto component = ConnectComponent();
  Open(Settings());
  ASSERT_TRUE(WaitForLogins(1));
  EXPECT_EQ(m_connection->GetState(), XMPP_STATE_LOGGED_IN);
  std::vector<int32_t> states;
  for (const auto& post : m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE))
    states.push_back(StateOf(post.data));
  EXPECT_EQ(states, (std::vector<int32_t>{XMPP_STATE_CONNECTING, XMPP_STATE_CONNECTED, XMPP_STATE_LOGGED_IN}));

  CTndObject params;
  params.SetUInt64("hid", 9001);
  CTndObject command;
  command.SetString("action", "status");
  command.Set("params", CTndVariant(params.GetEntries()));
  ASSERT_TRUE(m_connection->Send(command, "hand7@poker.localhost/h"));
  ASSERT_TRUE(component->WaitForMessages(1));
  const CXmppTestPeer::SReceived sent = component->Received()[0];
  EXPECT_EQ(sent.from, kUserJid);
  EXPECT_EQ(sent.body, R"({"action":"status","params":{"hid":9001}})");
  EXPECT_TRUE(sent.normal);

  component->Send("t12@poker.localhost/table", kUserJid, R"({"tags":["hello","init"],"payLoad":{"tid":12}})");
  ASSERT_TRUE(WaitForReceived(1));
  EXPECT_EQ(Received()[0].from, "t12@poker.localhost/table");
  EXPECT_EQ(Received()[0].body, R"({"tags":["hello","init"],"payLoad":{"tid":12}})");
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(XmppGlooxConnectionTest, BodiesOverTheLimitAreRefusedWithOneLogLineEachAndTheConnectionGoesOn) {
  auto component = ConnectComponent();
  SXmppConnectionSettings settings = Settings();
  settings.maxBodyBytes = 4096;
  Open(settings);
  ASSERT_TRUE(WaitForLogins(1));
  auto body = [](char fill, size_t size) {
    return R"({"tags":["hello"],"pad":")" + std::string(size - 27, fill) + R"("})";
  };
  const std::string atLimit = body('a', 4096);
  // Over the limit but in a stanza gloox may parse; then one the stanza
  // gate drops before parsing (it holds no more than 6 x 4096 + 64 KiB).
  const std::string justOver = body('b', 4097);
  const std::string farOver = body('c', 200000);
  component->Send("t12@poker.localhost/table", kUserJid, justOver);
  component->Send("t13@poker.localhost/table", kUserJid, farOver);
  component->Send("t12@poker.localhost/table", kUserJid, atLimit);
  ASSERT_TRUE(WaitForReceived(1));
  EXPECT_EQ(Received()[0].body, atLimit) << "the over-limit bodies are dropped, the next one arrives";
  const std::string log = m_log.Text();
  EXPECT_EQ(Count(log, "refused a body of 4097 bytes from t12@poker.localhost/table (the limit is 4096)"), 1u) << log;
  EXPECT_EQ(Count(log, "refused a stanza of "), 1u) << log;
  EXPECT_NE(log.find("from t13@poker.localhost/table (the limit is 90112)"), std::string::npos) << log;
  EXPECT_EQ(log.find("refused a body of 200000"), std::string::npos) << log;
  EXPECT_EQ(m_connection->GetState(), XMPP_STATE_LOGGED_IN);
}

// Whatever carries the stream (plain, compressed, TLS), the gate sees the
// stream itself and leaves it whole for gloox.
void ExpectAStanzaOverTheGateDroppedAndTheNextKept(XmppGlooxConnectionTest& test, SXmppConnectionSettings settings) {
  auto component = test.ConnectComponent();
  settings.maxBodyBytes = 4096;
  test.Open(settings);
  ASSERT_TRUE(test.WaitForLogins(1)) << test.m_log.Text();
  const std::string farOver = R"({"tags":["x"],"pad":")" + std::string(200000, 'd') + R"("})";
  component->Send("t12@poker.localhost/table", kUserJid, farOver);
  component->Send("t12@poker.localhost/table", kUserJid, R"({"tags":["hello"]})");
  ASSERT_TRUE(test.WaitForReceived(1));
  EXPECT_EQ(test.Received()[0].body, R"({"tags":["hello"]})");
  EXPECT_EQ(Count(test.m_log.Text(), "refused a stanza of "), 1u) << test.m_log.Text();
}

TEST_F(XmppGlooxConnectionTest, TheStanzaGateKeepsAPlainAndACompressedStreamWhole) {
  for (bool compression : {false, true}) {
    SCOPED_TRACE(compression ? "compressed" : "plain");
    SXmppConnectionSettings settings = Settings();
    settings.compression = compression;
    ExpectAStanzaOverTheGateDroppedAndTheNextKept(*this, settings);
    EXPECT_EQ(m_server.LogText().find("Compression enabled for") != std::string::npos, compression);
    m_connection.reset();
    m_received.clear();
    m_log.Clear();
  }
}

TEST_F(XmppGlooxConnectionTest, CompressesTheStreamWhenAsked) {
  auto component = ConnectComponent();
  for (bool compression : {false, true}) {
    SCOPED_TRACE(compression ? "compressed" : "plain");
    m_poster->Clear();
    SXmppConnectionSettings settings = Settings();
    settings.compression = compression;
    Open(settings);
    ASSERT_TRUE(WaitForLogins(1));
    const size_t before = component->Received().size();
    CTndObject command;
    command.SetString("action", std::string(300, 'x'));
    ASSERT_TRUE(m_connection->Send(command, "status@poker.localhost"));
    ASSERT_TRUE(component->WaitForMessages(before + 1));
    EXPECT_EQ(component->Received().back().body, TndObjectToJson(command));
    EXPECT_EQ(m_server.LogText().find("Compression enabled for") != std::string::npos, compression);
    m_connection.reset();
  }
}

TEST_F(XmppGlooxConnectionTest, RefusesToQueueBeforeTheFirstLoginAndAfterClose) {
  SXmppConnectionSettings settings = Settings();
  m_connection = std::make_shared<CXmppGlooxConnection>(settings, m_poster, TndXmppMessageHandler());
  EXPECT_FALSE(m_connection->Send(CTndObject(), "status@poker.localhost"));
  ASSERT_TRUE(m_connection->Open());
  ASSERT_TRUE(WaitForLogins(1));
  EXPECT_TRUE(m_connection->Send(CTndObject(), "status@poker.localhost"));
  m_connection->Close();
  EXPECT_EQ(m_connection->GetState(), XMPP_STATE_DISCONNECTED);
  EXPECT_FALSE(m_connection->Send(CTndObject(), "status@poker.localhost"));
}

TEST_F(XmppGlooxConnectionTest, AnUnansweredPingReconnectsOnceTheServerAnswersAgain) {
  Open(Settings());
  ASSERT_TRUE(WaitForLogins(1));
  m_server.Signal(SIGSTOP);
  ASSERT_TRUE(WaitForState(XMPP_STATE_RECONNECTING));
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT));
  m_server.Signal(SIGCONT);
  ASSERT_TRUE(WaitForLogins(2));
  EXPECT_EQ(m_connection->GetState(), XMPP_STATE_LOGGED_IN);
}

TEST_F(XmppGlooxConnectionTest, AServerThatTakesTheConnectionButNeverAnswersIsTriedAgain) {
  m_server.Signal(SIGSTOP);
  SXmppConnectionSettings settings = Settings();
  settings.loginTimeoutMs = 500;
  Open(settings);
  // The stopped server's listening socket still takes the connection.
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT));
  EXPECT_TRUE(m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED).empty());
  m_server.Signal(SIGCONT);
  ASSERT_TRUE(WaitForLogins(1));
}

TEST_F(XmppGlooxConnectionTest, PingsKeepAnIdleConnectionLoggedIn) {
  Open(Settings());
  ASSERT_TRUE(WaitForLogins(1));
  // Several ping intervals and time-outs pass: answered pings never count as a loss.
  auto component = ConnectComponent();
  for (int round = 0; round < 4; ++round) {
    component->Send("status@poker.localhost", kUserJid, "{\"tags\":[\"tick\"]}");
    ASSERT_TRUE(WaitForReceived(round + 1));
    // Past a ping interval and its time-out before the next message.
    EXPECT_FALSE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT, {}, std::chrono::milliseconds(800)));
  }
  EXPECT_TRUE(m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT).empty());
  EXPECT_EQ(m_connection->GetState(), XMPP_STATE_LOGGED_IN);
}

TEST_F(XmppGlooxConnectionTest, ReconnectsAfterTheServerWasKilledWithoutLosingQueuedCommands) {
  Open(Settings());
  ASSERT_TRUE(WaitForLogins(1));
  auto command = [](int number) {
    CTndObject record;
    record.SetString("action", "n");
    record.SetInt("number", number);
    return record;
  };
  ASSERT_TRUE(m_connection->Send(command(1), "u2@localhost"));
  auto receiver = CXmppTestPeer::Client("u2@localhost/peer", "u2-password", m_server.ClientPort());
  ASSERT_TRUE(receiver->Connect());
  ASSERT_TRUE(receiver->WaitForMessages(1));
  receiver.reset();

  m_server.Signal(SIGKILL);
  ASSERT_TRUE(WaitForState(XMPP_STATE_RECONNECTING));
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT, [](const CTndVariant& attempt) {
    CTndVariant* max = nullptr;
    CTndVariant* current = nullptr;
    return attempt.TryGet("maxAttempts", &max) && max->ToInt32() == 20 && attempt.TryGet("currentAttempt", &current) &&
           current->ToInt32() == 1;
  }));
  for (int number = 2; number <= 4; ++number) EXPECT_TRUE(m_connection->Send(command(number), "u2@localhost"));
  ASSERT_TRUE(m_server.Restart());
  ASSERT_TRUE(WaitForLogins(2));

  receiver = CXmppTestPeer::Client("u2@localhost/peer", "u2-password", m_server.ClientPort());
  ASSERT_TRUE(receiver->Connect());
  ASSERT_TRUE(receiver->WaitForMessages(3));
  std::vector<std::string> bodies;
  for (const auto& message : receiver->Received()) bodies.push_back(message.body);
  EXPECT_EQ(bodies, (std::vector<std::string>{R"({"action":"n","number":2})", R"({"action":"n","number":3})",
                                              R"({"action":"n","number":4})"}));
  EXPECT_TRUE(m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED).empty());
}

TEST_F(XmppGlooxConnectionTest, EndsForGoodWithTheReasonTheServerGives) {
  const struct {
    const char* name;
    const char* password;
    std::function<void(XmppGlooxConnectionTest&)> provoke;
    int32_t reason;
  } cases[] = {
      {"second login of the account", kPassword,
       [](XmppGlooxConnectionTest& test) {
         auto rival = CXmppTestPeer::Client(kUserJid, kPassword, test.m_server.ClientPort());
         EXPECT_TRUE(rival->Connect());
       },
       XMPP_REASON_SESSION_CONFLICT},
      {"wrong password", "not-the-token", [](XmppGlooxConnectionTest&) {}, XMPP_REASON_LOGIN_FAILED},
      {"server shutting down", kPassword,
       [](XmppGlooxConnectionTest& test) {
         test.m_peer = test.ConnectComponent();
         test.m_peer->Send("operator@poker.localhost", CProsodyServer::kDomain, "system-shutdown");
       },
       XMPP_REASON_SERVER_SHUTDOWN},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    m_poster->Clear();
    if (!m_server.Restart()) FAIL();
    Open(Settings(entry.password));
    if (std::string(entry.password) == kPassword) {
      ASSERT_TRUE(WaitForLogins(1));
    }
    entry.provoke(*this);
    ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED));
    const auto lost = m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].data.ToInt32(), entry.reason);
    EXPECT_EQ(m_connection->GetState(), XMPP_STATE_DISCONNECTED);
    EXPECT_EQ(m_connection->GetDisconnectionReason(), entry.reason);
    EXPECT_TRUE(m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT).empty());
    const auto states = m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE);
    ASSERT_FALSE(states.empty());
    CTndVariant* reason = nullptr;
    ASSERT_TRUE(states.back().data.TryGet("disconnectionReason", &reason));
    EXPECT_EQ(reason->ToInt32(), entry.reason);
    EXPECT_FALSE(m_connection->Send(CTndObject(), "status@poker.localhost"));
    m_connection.reset();
  }
}

TEST_F(XmppGlooxConnectionTest, GivesUpAfterTheLastReconnectionAttempt) {
  SXmppConnectionSettings settings = Settings();
  settings.maxReconnectAttempts = 3;
  settings.reconnectDelayMs = 50;
  Open(settings);
  ASSERT_TRUE(WaitForLogins(1));
  m_server.Signal(SIGKILL);
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED));
  EXPECT_EQ(m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED)[0].data.ToInt32(), XMPP_REASON_CONNECTION_LOST);
  std::vector<int32_t> attempts;
  for (const auto& post : m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_RECONNECT_ATTEMPT)) {
    CTndVariant* current = nullptr;
    ASSERT_TRUE(post.data.TryGet("currentAttempt", &current));
    attempts.push_back(current->ToInt32());
  }
  EXPECT_EQ(attempts, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(m_connection->GetState(), XMPP_STATE_DISCONNECTED);
}

class XmppGlooxConnectionTlsTest : public XmppGlooxConnectionTest {
 protected:
  bool UsesTls() const override { return true; }
};

// The server requires encryption, so a login means the stream is TLS; the
// certificate chains to the authority the settings name and to nothing the
// system trusts.
TEST_F(XmppGlooxConnectionTlsTest, LogsInTrustingTheAuthorityTheSettingsName) {
  auto component = ConnectComponent();
  SXmppConnectionSettings settings = Settings();
  settings.caCertificateFiles = {m_server.AuthorityFile().c_str()};
  Open(settings);
  ASSERT_TRUE(WaitForLogins(1)) << m_log.Text();
  EXPECT_EQ(m_connection->GetState(), XMPP_STATE_LOGGED_IN);
  ASSERT_TRUE(m_connection->Send(CTndObject(R"({"action":"status"})"), "status@poker.localhost"));
  ASSERT_TRUE(component->WaitForMessages(1));
  EXPECT_EQ(component->Received()[0].body, R"({"action":"status"})");
  EXPECT_EQ(m_log.Text().find("refused the certificate"), std::string::npos);
}

TEST_F(XmppGlooxConnectionTlsTest, TheStanzaGateKeepsAnEncryptedStreamWhole) {
  SXmppConnectionSettings settings = Settings();
  settings.caCertificateFiles = {m_server.AuthorityFile().c_str()};
  ExpectAStanzaOverTheGateDroppedAndTheNextKept(*this, settings);
}

TEST_F(XmppGlooxConnectionTlsTest, RefusesACertificateItCannotVerify) {
  Open(Settings());
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED));
  EXPECT_EQ(m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED)[0].data.ToInt32(), XMPP_REASON_LOGIN_FAILED);
  EXPECT_TRUE(m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_USER_CONNECTED).empty());
  EXPECT_NE(m_log.Text().find("refused the certificate"), std::string::npos);
}

}  // namespace
}  // namespace tndpokerlib

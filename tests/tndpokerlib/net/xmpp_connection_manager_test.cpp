#include "tndpokerlib/net/xmpp_connection_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tests/tndpokerlib/net/prosody_server.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tests/tndpokerlib/net/xmpp_test_peer.h"

namespace tndpokerlib {
namespace {

using TndRecord::Member;

// The manager against a real server: the session's accounts log in, the
// senders reach the component that plays the server, and its replies come
// back classified.
class XmppConnectionManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(m_server.AddAccount("u1", "tok-master"));
    ASSERT_TRUE(m_server.AddAccount("u1-monitor", "tok-monitor"));
    ASSERT_TRUE(m_server.AddAccount("u2", "u2-password"));
    m_component = CXmppTestPeer::Component(CProsodyServer::kComponentDomain, CProsodyServer::kComponentSecret,
                                           m_server.ComponentPort());
    ASSERT_TRUE(m_component->Connect());

    CTndVariant account;
    account.SetKey("username", "u1");
    account.SetKey("password", "tok-master");
    account.SetKey("server", "127.0.0.1");
    account.SetKey("port", static_cast<int32_t>(m_server.ClientPort()));
    account.SetKey("domain", "localhost");
    CTndVariant monitor;
    monitor.SetKey("username", "u1-monitor");
    monitor.SetKey("password", "tok-monitor");
    CTndVariant reply;
    reply.SetKey("xmpp", account);
    reply.SetKey("xmppmonitor", monitor);
    reply.SetKey("statusjid", "status@poker.localhost");
    reply.SetKey("monitorjid", "monitor@poker.localhost");
    reply.SetKey("promogamejid", "promo@poker.localhost");
    ASSERT_TRUE(m_session->Parse(reply));

    m_manager = std::make_shared<CXmppConnectionManager>(m_poster, m_session);
    SXmppConnectionSettings settings;
    settings.reconnectDelayMs = 200;
    m_manager->SetConnectionSettings(settings);
    m_manager->SetFlashNotificationCounter([this] { return ++m_flashIds; });
    TndSetXmppConnectionManager(m_manager);
  }
  void TearDown() override {
    TndSetXmppConnectionManager(nullptr);
    if (m_manager) m_manager->Shutdown();
  }

  bool WaitUntilBothLoggedIn() {
    return m_poster->WaitFor([](const std::vector<CRecordingPoster::SPost>& posts) {
      bool master = false;
      bool monitor = false;
      for (const auto& post : posts) {
        master = master || post.id == VRM_TNDPOKERLIB_XMPP_USER_CONNECTED;
        monitor = monitor || (post.id == VRM_TNDPOKERLIB_XMPP_MONITOR_CONNECTION_STATE &&
                              Member(post.data, "state").ToInt32() == XMPP_STATE_LOGGED_IN);
      }
      return master && monitor;
    });
  }

  CProsodyServer m_server;
  std::unique_ptr<CXmppTestPeer> m_component;
  std::shared_ptr<CRecordingPoster> m_poster = std::make_shared<CRecordingPoster>();
  std::shared_ptr<CTndPokerTokenData> m_session = std::make_shared<CTndPokerTokenData>();
  std::shared_ptr<CXmppConnectionManager> m_manager;
  int64_t m_flashIds = 0;
};

TEST_F(XmppConnectionManagerTest, SendersReachTheComponentsOverTheirConnections) {
  ASSERT_TRUE(m_manager->Connect());
  ASSERT_TRUE(WaitUntilBothLoggedIn());
  ASSERT_TRUE(TndSendGetBalance());
  ASSERT_TRUE(TndSendGetRegistrations());
  ASSERT_TRUE(m_component->WaitForMessages(2));
  const auto received = m_component->Received();
  std::map<std::string, std::string> byFrom;
  for (const auto& message : received) byFrom[message.from] = message.body;
  EXPECT_EQ(byFrom["u1@localhost/client"], R"({"action":"getbalance","params":{}})");
  EXPECT_EQ(byFrom["u1-monitor@localhost/client"],
            R"({"action":"getregistrations","params":{"include_details":true}})");
}

TEST_F(XmppConnectionManagerTest, RepliesOfTheServerArriveClassifiedAndOthersAreDropped) {
  ASSERT_TRUE(m_manager->Connect());
  ASSERT_TRUE(WaitUntilBothLoggedIn());
  auto stranger = CXmppTestPeer::Client("u2@localhost/peer", "u2-password", m_server.ClientPort());
  ASSERT_TRUE(stranger->Connect());
  stranger->Send("", "u1@localhost/client", R"({"tags":["act","fold"],"payLoad":{"p":["inst-1"]}})");
  m_component->Send("status@poker.localhost", "u1@localhost/client",
                    R"({"tags":["notify","promo"],"payLoad":{"popup":{"type":"flash"}}})");
  m_component->Send("promo@poker.localhost/game", "u1@localhost/client", R"({"tags":["play","ok"],"payLoad":{}})");
  ASSERT_TRUE(m_poster->WaitFor([](const auto& posts) {
    size_t received = 0;
    for (const auto& post : posts) received += post.id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED;
    return received >= 2;
  }));
  const auto posts = m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED);
  ASSERT_EQ(posts.size(), 2u);
  const CTndVariant& notify = *posts[0].data.GetShared();
  EXPECT_EQ(Member(notify, "tag").GetStringRef(), "notify");
  EXPECT_EQ(Member(Member(notify, "data"), "fromjid").GetStringRef(), "status@poker.localhost");
  EXPECT_EQ(Member(Member(Member(notify, "data"), "payLoad"), "clientFlashNotificationId").ToInt64(), 1);
  const CTndVariant& play = *posts[1].data.GetShared();
  EXPECT_TRUE(Member(play, "promogameMsg").ToBool());
  EXPECT_TRUE(posts[0].mainWindowOnly && posts[1].mainWindowOnly);
}

TEST_F(XmppConnectionManagerTest, LogoutClosesBothConnectionsAndReportsIt) {
  ASSERT_TRUE(m_manager->Connect());
  ASSERT_TRUE(WaitUntilBothLoggedIn());
  m_manager->Logout(true, true);
  ASSERT_TRUE(m_component->WaitForMessages(1));
  EXPECT_EQ(m_component->Received()[0].body, R"({"action":"logout","params":{}})");
  EXPECT_FALSE(m_manager->GetMasterConnection());
  EXPECT_FALSE(m_manager->GetMonitorConnection());
  const auto lost = m_poster->PostsOf(VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].data.ToInt32(), XMPP_REASON_NONE);
  EXPECT_FALSE(TndSendGetBalance());
}

TEST_F(XmppConnectionManagerTest, ShutdownIsFinal) {
  ASSERT_TRUE(m_manager->Connect());
  ASSERT_TRUE(WaitUntilBothLoggedIn());
  m_manager->Shutdown();
  EXPECT_TRUE(m_manager->IsShutDown());
  EXPECT_FALSE(m_manager->GetMasterConnection());
  EXPECT_FALSE(m_manager->Connect());
  EXPECT_FALSE(TndSendGetBalance());
}

}  // namespace
}  // namespace tndpokerlib

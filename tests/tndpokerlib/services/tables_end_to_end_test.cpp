#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/core/window.h"
#include "tests/support/operator_double.h"
#include "tests/support/server_message_hub.h"
#include "tests/tndpokerlib/services/tables_manager_fixture.h"
#include "tests/tndpokerlib/services/window_poster.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/valid_user_startup_service.h"

namespace tndpokerlib {
namespace {

using testing::CTablesManagerTest;
using testing::CWindowPoster;
using testing::ParseJson;

// The lobby's part: the open messages become OpenTableByKind calls.
class CLobbyStandIn : public libvint::IWindowMessageCallback {
 public:
  explicit CLobbyStandIn(ITndPokerTablesManager* manager) : m_manager(manager) {}
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (sender != nullptr) return -1;
    const int32_t kind = id == VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE     ? kTndOpenKindCash
                         : id == VRM_TNDPOKERLIB_OPEN_MTT_TABLE         ? kTndOpenKindMtt
                         : id == VRM_TNDPOKERLIB_OPEN_SNG_TABLE         ? kTndOpenKindSng
                         : id == VRM_TNDPOKERLIB_OPEN_MTT_RAIL_TABLE    ? kTndOpenKindRail
                         : id == VRM_TNDPOKERLIB_OPEN_JACKPOT_SNG_TABLE ? kTndOpenKindJackpotSng
                                                                        : -1;
    if (kind >= 0) m_manager->OpenTableByKind(kind, data);
    return -1;
  }

 private:
  ITndPokerTablesManager* m_manager;
};

// The manager on the engine's main window, its commands going to the
// operator test double over prosody through the client's real connection
// and senders, the double's messages coming back through the classifier.
class TablesEndToEndTest : public CTablesManagerTest {
 protected:
  void SetUp() override {
    CTablesManagerTest::SetUp();
    ASSERT_TRUE(m_double.IsRunning());
    m_window = Manager()->GetMainWindow();
    m_windowPoster = std::make_shared<CWindowPoster>(m_window, &m_poster);
    const STndTableServicesContext real = TndDefaultTableServicesContext({});
    m_context.poster = m_windowPoster.get();
    m_context.sendCommand = real.sendCommand;
    m_context.sendImBack = real.sendImBack;
    m_context.isMasterLoggedIn = real.isMasterLoggedIn;
  }
  void TearDown() override {
    if (m_xmpp) m_xmpp->Shutdown();
    TndSetXmppConnectionManager(nullptr);
    // As the client's quit does: a late open message may be inside the lobby
    // stand-in, waiting for this thread to make its window; refusing that
    // and ending the window threads first keeps the removals below from
    // waiting on it for good.
    Manager()->EndWindowThreads();
    if (m_lobby) m_window->RemoveMessageCallback(m_lobby);
    if (m_hub) m_window->RemoveMessageCallback(m_hub);
    if (m_manager) m_window->RemoveMessageCallback(m_manager);
    if (m_gate) m_window->RemoveMessageCallback(m_gate);
    // The window's message thread may still be inside the manager: the
    // manager and the gate go only after the engine and its windows.
    std::shared_ptr<CTndPokerTablesManager> manager = m_manager;
    if (manager) manager->Shutdown();
    m_manager.reset();
    std::shared_ptr<CTndPokerValidUserStartupService> gate = std::move(m_gate);
    CTablesManagerTest::TearDown();
  }

  void StartOnWindow() {
    Start();
    m_lobby = std::make_shared<CLobbyStandIn>(m_manager.get());
    m_hub = std::make_shared<testsupport::CServerMessageHub>(&m_serverMessages);
    m_window->AddMessageCallback(m_hub);
    m_window->AddMessageCallback(m_manager);
    m_window->AddMessageCallback(m_lobby);
  }

  // Logs u1 in at the double and connects XMPP; its 108993 reaches the
  // manager on the window's message thread.
  void Connect() {
    auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
    CTndPlatformLogin login(loginPoster, std::make_shared<CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitForPost(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
    auto session = std::make_shared<CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(loginPoster->PostsOf(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data));
    m_classifier.session = session.get();
    m_session = session;
    m_xmpp = std::make_shared<CXmppConnectionManager>(m_windowPoster, session);
    TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
  }

  // Runs the main loop (windows are made there) until the post came.
  bool WaitForPost(uint32_t id, const std::string& containing = "") {
    return PassUntil([&] {
      for (const testing::SPosted& post : m_poster.PostedWithId(id))
        if (containing.empty() || testing::ToJson(post.data).find(containing) != std::string::npos) return true;
      return false;
    });
  }
  // The double's records of an action (a JSON array text), once `count` came.
  CTndVariant Commands(const std::string& action, int count) {
    return ParseJson(m_double.Received("kind=xmpp&action=" + action, count));
  }
  std::string To(const CTndVariant& commands, size_t index) {
    return std::string(commands.GetVector()[index]->GetMap().at("to")->ToString());
  }
  // PassUntil with room for a reconnection (attempts 2 s apart).
  bool PassLong(const std::function<bool()>& condition) {
    for (int round = 0; round < 6; ++round)
      if (PassUntil(condition)) return true;
    return false;
  }
  // The main loop runs while the double plays its script.
  bool ScriptDone() {
    std::string status;
    PassUntil([&] {
      status = m_double.ScriptStatus(0);
      return status.find("\"running\"") == std::string::npos;
    });
    return status.find("\"done\"") != std::string::npos;
  }
  static std::string Data(const std::string& file) { return std::string(TND_TEST_DATA_DIR) + "/services/" + file; }

  COperatorDouble m_double;
  libvint::IWindow* m_window = nullptr;
  std::shared_ptr<CWindowPoster> m_windowPoster;
  std::shared_ptr<CLobbyStandIn> m_lobby;
  std::shared_ptr<testsupport::CServerMessageHub> m_hub;
  std::shared_ptr<CTndPokerValidUserStartupService> m_gate;
  std::shared_ptr<CTndPokerTokenData> m_session;
  std::shared_ptr<CXmppConnectionManager> m_xmpp;
};

TEST_F(TablesEndToEndTest, ALoginWithoutBuyInsOpensNothingAndSettles) {
  StartOnWindow();
  Connect();
  const CTndVariant lobby = Commands("getbonuses", 1);
  ASSERT_EQ(1u, lobby.Count());
  for (const char* action : {"getcashgames", "getsngs", "getjpsngs", "getbonuses", "getbuyins"})
    EXPECT_EQ("status@poker.localhost", To(Commands(action, 1), 0)) << action;
  EXPECT_EQ("cgctrl@poker.localhost", To(Commands("refreshQueues", 1), 0));
  EXPECT_EQ("tourctrl@poker.localhost", To(Commands("refreshSNGQueues", 1), 0));
  ASSERT_TRUE(WaitForPost(VRM_TNDPOKERLIB_SERVER_BUYINS_COMPLETE));
  EXPECT_TRUE(m_poster.PostedWithId(VRM_TNDPOKERLIB_SERVER_BUYIN_REPORTED).empty());
  ASSERT_TRUE(PassUntil([&] { return m_manager->IsSettlePending(); }));
  const size_t before = m_poster.PostedWithId(VRM_TNDPOKERLIB_PENDING_TABLES_CHANGED).size();
  Advance(1999);
  EXPECT_EQ(before, m_poster.PostedWithId(VRM_TNDPOKERLIB_PENDING_TABLES_CHANGED).size());
  Advance(1);
  EXPECT_EQ(before + 1, m_poster.PostedWithId(VRM_TNDPOKERLIB_PENDING_TABLES_CHANGED).size()) << "the settle step";
  EXPECT_EQ(0u, CreatedCount());
}

// What the auxiliary strip's status item asks for when it offers no table:
// the buy-ins and both queues again, at their components.
TEST_F(TablesEndToEndTest, ARefreshAsksForTheBuyInsAndBothQueuesAgain) {
  StartOnWindow();
  Connect();
  ASSERT_EQ(1u, Commands("refreshSNGQueues", 1).Count());
  m_manager->RefreshServerTables();
  EXPECT_EQ("status@poker.localhost", To(Commands("getbuyins", 2), 1));
  EXPECT_EQ("cgctrl@poker.localhost", To(Commands("refreshQueues", 2), 1));
  EXPECT_EQ("tourctrl@poker.localhost", To(Commands("refreshSNGQueues", 2), 1));
}

TEST_F(TablesEndToEndTest, BuyInsReopenTheTablesWhichGetTheirEarlyMessagesInOrder) {
  ASSERT_TRUE(m_double.SetReplyPayload(
      "getbuyins",
      R"({"buyins": [["cgaaa001", 0, 0, 0, 11, 101, 0, "table-11@poker.localhost", "hand-11@poker.localhost", 0, 0],)"
      R"(["tt77", 0, 0, 1, 12, 77, 0, "table-12@poker.localhost", "hand-12@poker.localhost", 0, 0, 0, 0, false],)"
      R"(["sgbbb002", 0, 0, 2, 13, 300, 0, "table-13@poker.localhost", "h", 0, 0, 31],)"
      R"(["sgccc003", 0, 0, 3, 14, 301, 0, "table-14@poker.localhost", "h", 0, 0, 41]]})"));
  StartOnWindow();
  Connect();
  ASSERT_TRUE(m_double.PlayScript(Data("tables_buyins.jsonl")));
  ASSERT_TRUE(ScriptDone());
  ASSERT_TRUE(PassUntil([&] { return m_manager->GetLoadingTablesCount() == 4; }));
  ASSERT_TRUE(PassUntil([&] { return m_manager->GetPendingInstances().size() == 4; })) << "every early message is held";
  // A table counts as loading before the message thread has given it its
  // parameters: each is readied once it is there.
  for (const char* instance : {"cgaaa001", "tt77", "sgbbb002", "sgccc003"}) {
    ASSERT_TRUE(PassUntil([&] { return Module(instance) != nullptr; })) << instance;
    ASSERT_TRUE(Ready(instance)) << instance;
  }
  // The script is done once the double has sent it; the last messages may
  // still be on their way to the client.
  const std::pair<const char*, std::vector<std::string>> expected[] = {
      {"cgaaa001", {"act#1", "deal#2", "flop#3"}},
      {"tt77", {"act#1", "tupdate#2"}},
      {"sgbbb002", {"tupdate#1"}},
      {"sgccc003", {"lowbb#1"}},
  };
  for (const auto& [instance, messages] : expected) {
    PassUntil([&] { return Module(instance)->Received().size() >= messages.size(); });
    EXPECT_EQ(messages, Module(instance)->Received()) << instance;
  }
  EXPECT_EQ("tridoraTable", ModuleName("sgccc003"));
  EXPECT_EQ(4, m_manager->GetOpenedTablesCount(false, false));
  EXPECT_EQ(0, m_manager->GetPendingTablesCount());
}

TEST_F(TablesEndToEndTest, TheGateDefersTheServerTablesAndTheQueueNoticeWaitsForTheReply) {
  m_gate = std::make_shared<CTndPokerValidUserStartupService>(m_context);
  ASSERT_TRUE(m_gate->Init(ParseJson(R"({"userStartupService": {"waitMessages": [[110999, null, 600]]}})")));
  m_services[kValidUserStartupServiceGuid] = m_gate.get();
  m_window->AddMessageCallback(m_gate);
  ASSERT_TRUE(m_gate->Start());
  StartOnWindow();
  Connect();
  ASSERT_TRUE(m_double.PlayScript(Data("tables_deferred_queue.jsonl")));
  ASSERT_TRUE(WaitForPost(VRM_TNDPOKERLIB_OPEN_MTT_TABLE, "tt90")) << "\"hello\"/\"init\" opens the MTT table";
  ASSERT_TRUE(PassUntil([&] { return Module("tt90") != nullptr; }));
  EXPECT_EQ(0u, Commands("getbuyins", 0).Count()) << "the gate still waits";
  EXPECT_TRUE(m_poster.PostedWithId(VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE).empty()) << "the notice is deferred";
  ASSERT_TRUE(Ready("tt90"));

  m_window->PostMessage(nullptr, 110999, CTndVariant());
  ASSERT_TRUE(ScriptDone()) << "109031 asked for the tables";
  ASSERT_TRUE(WaitForPost(VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, R"("resumeInstance":"cgq")"))
      << "the deferred notice, replayed after the reply";
  ASSERT_TRUE(WaitForPost(VRM_TNDPOKERLIB_TABLE_LEFT, "tt90"));
  ASSERT_TRUE(PassUntil([&] {
    const auto received = Module("tt90")->Received();
    return !received.empty() && received.back() == "leave#1";
  }));
  // The held greeting first; the replies without "instance" reach every table.
  EXPECT_EQ((std::vector<std::string>{"hello", "refreshQueues", "refreshSNGQueues", "leave#1"}),
            Module("tt90")->Received());
  m_services.clear();
}

TEST_F(TablesEndToEndTest, AProsodyRestartWakesTheListedTablesAndClosesTheOthers) {
  const std::string sng = R"(["sgbbb002", 0, 0, 2, 13, 0, 0, "table-13@poker.localhost", "h", 0, 0, 31])";
  const std::string jackpot = R"(["sgccc003", 0, 0, 3, 14, 301, 0, "table-14@poker.localhost", "h", 0, 0, 41])";
  ASSERT_TRUE(m_double.SetReplyPayload(
      "getbuyins", R"({"buyins": [["cgaaa001", 0, 0, 0, 11, 101, 0, "table-11@poker.localhost", "h", 0, 0],)"
                   R"(["tt77", 0, 0, 1, 12, 77, 0, "table-12@poker.localhost", "h", 0, 0, 0, 0, false],)" +
                       sng + ", " + jackpot +
                       R"(, ["sgrefuse", 0, 0, 3, 15, 302, 0, "table-15@poker.localhost", "h", 0, 0, 42]]})"));
  m_behaviour.readyAtLoad = true;
  StartOnWindow();
  Connect();
  ASSERT_TRUE(PassUntil([&] { return m_manager->GetOpenedTablesCount(false, false) == 5; }));
  ASSERT_TRUE(PassUntil([&] { return m_manager->IsSettlePending(); }));
  Advance(2000);
  Module("sgrefuse")->closeWhenUnknown = false;
  EXPECT_EQ(0u, Commands("imback", 0).Count()) << "a first login wakes nobody";

  ASSERT_TRUE(m_double.SetReplyPayload("getbuyins", R"({"buyins": [)" + sng + ", " + jackpot + "]}"));
  ASSERT_FALSE(m_double.Control("POST", "restart-xmpp", "").empty());
  ASSERT_TRUE(PassLong([&] { return Commands("getbuyins", 0).Count() == 2; })) << "connected again, asked again";
  ASSERT_TRUE(PassUntil([&] { return Commands("imback", 0).Count() == 1; }));
  const CTndVariant imback = Commands("imback", 1);
  EXPECT_EQ("table-14@poker.localhost", To(imback, 0));
  EXPECT_EQ(R"({"action":"imback","params":{"capas":[],"instance":"sgccc003","tid":14}})",
            std::string(imback.GetVector()[0]->GetMap().at("body")->ToString()));
  ASSERT_TRUE(PassUntil([&] {
    for (const std::string& body : Module("sgbbb002")->Bodies())
      if (body.find(R"("tags":["hello","ok"])") != std::string::npos) return true;
    return false;
  })) << "the SNG table without a tournament id is greeted as by the server";
  ASSERT_TRUE(PassUntil([&] { return m_manager->IsSettlePending(); }));
  Advance(2000);
  ASSERT_TRUE(PassUntil([&] { return Module("cgaaa001")->closeRequests == 1 && Module("tt77")->closeRequests == 1; }))
      << "108196 to the tables the reply no longer lists";
  EXPECT_EQ(0, Module("sgrefuse")->closeRequests.load()) << "a jackpot table that refuses stays";
  EXPECT_EQ(0, Module("sgbbb002")->closeRequests.load());
  EXPECT_EQ(0, Module("sgccc003")->closeRequests.load());
}

}  // namespace
}  // namespace tndpokerlib

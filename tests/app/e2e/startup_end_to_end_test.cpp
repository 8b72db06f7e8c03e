#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/shell/talmir_app.h"
#include "app/shell/talmir_login_manager.h"
#include "app/shell/talmir_poker_manager.h"
#include "app/shell/talmir_startup.h"
#include "foundation/client_log.h"
#include "foundation/object.h"
#include "foundation/path_resolver.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/window.h"
#include "platform/folders.h"
#include "tests/app/e2e/lobby_client_run.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tests/support/temp_dir.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/shell/app_game_module_base.h"

namespace {

// Whether `word` stands in `text` with no letter, digit or underscore beside it.
bool HoldsWord(const std::string& text, const std::string& word) {
  const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool startsWord = at == 0 || !isWordChar(text[at - 1]);
    const size_t end = at + word.size();
    if (startsWord && (end == text.size() || !isWordChar(text[end]))) return true;
  }
  return false;
}

using jsontest::Member;
using jsontest::ParseJson;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What the run showed, filled on the client's threads and read after it.
struct SRunRecord {
  std::atomic<bool> connected{false};
  std::atomic<bool> lobbyReady{false};
  std::atomic<bool> startupDestroyed{false};
  std::atomic<bool> loginManagerKept{false};
  std::atomic<bool> poolKept{false};
  std::atomic<int> servicesStarted{0};
  // Each run of the test starts afresh.
  void Reset() {
    connected = lobbyReady = startupDestroyed = loginManagerKept = poolKept = false;
    servicesStarted = 0;
  }
};
SRunRecord g_run;

// Until the lobby exists: it posts the launch ticket as the lobby does and
// reports ready once the player is connected.
class CStandInLobby : public tndpokerlib::CTndAppGameModuleBase {
 public:
  bool Load(const TLoadedCallback&, void*) override {
    auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
    libvint::IWindow* main = libvint::CBoss::GetInstance()->GetWindowsManager()->GetWindowAt(0);
    const TTndString<char> ticket = app == nullptr ? "" : app->GetLaunchParameter("ticket");
    if (main == nullptr || ticket.empty()) return false;
    main->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant(ticket));
    return true;
  }
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_CONNECTED && !g_run.connected.exchange(true)) {
      tndpokerlib::ITndPokerLibService* service = nullptr;
      g_run.loginManagerKept = tndpokerlib::TndQueryPokerService(kTalmirLoginManagerGuid, &service);
      g_run.poolKept = tndpokerlib::TndQueryPokerService(tndpokerlib::kHttpListenerPoolServiceGuid, &service);
      libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
      g_run.lobbyReady = modules->NotifyGameReady(modules->GetGameModuleId(this));
    }
    return CTndAppGameModuleBase::OnMessage(sender, id, data);
  }
};

// A kept service of the test's own: the container starts it at the login.
class CStartRecorder : public tndpokerlib::ITndPokerLibService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override {
    ++g_run.servicesStarted;
    return true;
  }
  bool Stop() override { return true; }
};

// The client with the stand-in lobby; it closes once the start-up module is gone.
class CTestClientApp : public CTalmirApp {
 public:
  explicit CTestClientApp(const char* commandLine) : CTalmirApp(0), m_commandLine(commandLine) {}

  bool Initialize() override {
    libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
    modules->RegisterGameModule(CTalmirStartup::kLobbyModuleName, [] { return new CStandInLobby(); });
    m_destroyListener =
        libvint::CEventListener::Create(libvint::CGameModulesManager::kEventGameDestroy, [](libvint::IEvent*) {
          if (!g_run.lobbyReady) return;
          g_run.startupDestroyed = true;
          CTalmirApp::RequestClose();
        });
    modules->AddEventListener(m_destroyListener);
    if (!CTalmirApp::Initialize()) return false;
    SetLaunchParameters(m_commandLine);
    return true;
  }

 private:
  const char* m_commandLine;
  std::shared_ptr<libvint::CEventListener> m_destroyListener;
};

// One client run in the test process with the stand-in lobby; it ends by
// itself once the lobby reported ready and the start-up module went.
struct SClientRun {
  CTempDir home;
  int32_t exitCode = -1;

  void Run(const COperatorDouble& operatorDouble, const char* commandLine) {
    g_run.Reset();
    const std::string previousDirectory = platform::folders::WorkingDirectory();
    // "app:" holds the built asset set beside the test program.
    ASSERT_TRUE(platform::folders::ChangeWorkingDirectory(platform::folders::ExecutableDirectory()));
    platform::folders::UseTestRoots({home.Path() + "data", home.Path() + "documents", home.Path() + "scratch"});
    CTndPathResolver::GetInstance()->ResetForTests();
    CTndPathResolver::GetInstance()->SetApplicationName("Morvik Poker");
    setenv(CTalmirStartup::kConfigUrlVariable, operatorDouble.ConfigUrl().c_str(), 1);
    setenv("TND_WINDOW_SYSTEM", "headless", 1);
    tndpokerlib::TndGetPokerServiceFactories().Register(tndpokerlib::ETndServiceTrigger::ContainerInit,
                                                        "7c1f0a52-e2b4-4d0e-9f3b-2a6d8e4c1b07",
                                                        [] { return std::make_shared<CStartRecorder>(); });
    CTalmirPokerManager::Install();
    {
      CTestClientApp app(commandLine);
      exitCode = app.Run();
    }
    CClientLog::GetInstance()->Flush();
    unsetenv(CTalmirStartup::kConfigUrlVariable);
    platform::folders::ChangeWorkingDirectory(previousDirectory);
  }

  std::string Log() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path() + "documents")) {
      if (entry.path().filename() == "Poker_log.txt") return ReadFile(entry.path().string());
    }
    return "";
  }
};

TEST(StartupEndToEndTest, TicketRunFetchesTheConfigurationLogsInAndHandsOverToTheLobby) {
  COperatorDouble operatorDouble;
  ASSERT_TRUE(operatorDouble.IsRunning());
  SClientRun run;
  run.Run(operatorDouble, "ticket=T1");

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(g_run.connected);
  EXPECT_TRUE(g_run.loginManagerKept);
  EXPECT_TRUE(g_run.poolKept);
  EXPECT_GE(g_run.servicesStarted.load(), 1);
  EXPECT_TRUE(g_run.lobbyReady);
  EXPECT_TRUE(g_run.startupDestroyed);

  // The configuration request carried its five parameters.
  const CTndVariant configRequests = ParseJson(operatorDouble.Received("kind=http&path=/config", 1));
  ASSERT_EQ(configRequests.Count(), 1u);
  const CTndVariant& query = Member(*configRequests.GetVector()[0], "query");
  EXPECT_EQ(query.Count(), 5u);
  EXPECT_EQ(Member(query, "apppartner").ToString(), "morvikfr");
  EXPECT_EQ(Member(query, "partnerid").ToString(), "1");
  EXPECT_EQ(Member(query, "channel").ToString(), "desktop");
  EXPECT_EQ(Member(query, "clientid").ToString(), "zuzoredeve_desktop-linux_3.59.2");
  EXPECT_EQ(Member(query, "experimental").ToString(), "0");
  const CTndVariant logins = ParseJson(operatorDouble.Received("kind=http&path=/poker/gettoken", 1));
  ASSERT_EQ(logins.Count(), 1u);
  EXPECT_NE(Member(*logins.GetVector()[0], "body").ToString().find("\"T1\""), TTndString<char>::npos);

  // Neither the ticket nor the session token reached the log.
  const std::string logText = run.Log();
  ASSERT_NE(logText.find("[CTalmirStartupSequence::Enter] waitingForLobby"), std::string::npos) << logText;
  EXPECT_FALSE(HoldsWord(logText, "T1"));
  const CTndVariant tokens = ParseJson(operatorDouble.Tokens());
  for (const auto& [player, token] : tokens.GetMap()) {
    EXPECT_EQ(logText.find(token->ToString().c_str()), std::string::npos) << player.c_str();
  }
}

// The first run ends on a close request, as a stop signal ends the program;
// the request must not outlive it and close the next run at its first frame.
TEST(StartupEndToEndTest, ASecondRunInTheSameProcessLogsInAgainAndReachesTheLobby) {
  COperatorDouble operatorDouble;
  ASSERT_TRUE(operatorDouble.IsRunning());
  for (const char* ticket : {"ticket=T1", "ticket=demo"}) {
    SCOPED_TRACE(ticket);
    SClientRun run;
    run.Run(operatorDouble, ticket);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(g_run.connected) << run.Log();
    EXPECT_TRUE(g_run.lobbyReady);
    EXPECT_TRUE(g_run.startupDestroyed);
  }
  const CTndVariant logins = ParseJson(operatorDouble.Received("kind=http&path=/poker/gettoken", 2));
  ASSERT_EQ(logins.Count(), 2u);
  EXPECT_NE(Member(*logins.GetVector()[1], "body").ToString().find("\"demo\""), TTndString<char>::npos);
}

// Module ids run on through the process (each earlier run, each table): a
// lobby made past the first 4096 still reports ready under its own id, which
// ends the start-up.
TEST(StartupEndToEndTest, ALobbyMadePastTheFirst4096IdsReportsReadyUnderItsOwnId) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  run.m_registerModules = [](libvint::CGameModulesManager& modules) {
    while (modules.GenerateId() < 5000) {
    }
  };
  int64_t lobbyId = 0;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
    lobbyId = lobby->GetModuleId();
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_GT(lobbyId, 4096);
  EXPECT_THAT(run.ReadyModules(), testing::ElementsAre(lobbyId)) << run.Log();
}

}  // namespace

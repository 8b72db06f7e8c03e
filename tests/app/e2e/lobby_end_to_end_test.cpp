#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/common/operator_web_ui_view.h"
#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/lobby_client_run.h"
#include "tests/app/e2e/second_instance.h"
#include "tests/support/json_variant.h"
#include "app/lobby/lobby_view_factories.h"
#include "libvint/display/text_field.h"
#include "foundation/json.h"
#include <atomic>
#include <future>
#include <spawn.h>
#include <sys/wait.h>
#include "platform/system.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_game_module_base.h"
#include "tndpokerlib/controls/stage_lock.h"
#include <mutex>
#include <vector>

namespace {

using jsontest::Member;
using jsontest::ParseJson;

struct SRgb {
  uint8_t r, g, b;
};

// Pixels of the rows [top, bottom) within a step of the colour.
int32_t CountInRows(const platform::gpu::SRgbaImage& image, int32_t top, int32_t bottom, const SRgb& colour) {
  int32_t count = 0;
  for (int32_t y = std::max(0, top); y < std::min(image.height, bottom); ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = image.pixels.data() + 4 * (static_cast<size_t>(y) * image.width + x);
      count += std::abs(p[0] - colour.r) <= 2 && std::abs(p[1] - colour.g) <= 2 && std::abs(p[2] - colour.b) <= 2;
    }
  }
  return count;
}

// The colours tools/lobbyart/draw_lobby_screen.py draws.
constexpr SRgb kBottomBar{30, 58, 95};
constexpr SRgb kBottomEdge{64, 160, 224};
constexpr SRgb kLogoPlate{255, 179, 0};
constexpr SRgb kLogoDiamond{198, 40, 40};

std::string Json(const CTndVariant& value) { return jsontest::JsonText(value); }

bool IsShown(libvint::IStage* stage) { return stage != nullptr && stage->IsActive(); }

libvint::CDisplayObject* Named(libvint::IStage* stage, const char* name) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
}

// What the lobby showed once it was logged in, read on the main thread.
struct SLoggedIn {
  bool seen = false;
  bool mainShown = false;
  bool modalShown = false;
  bool webLoginShown = true;
  bool menuEnabled = false;
  bool bottomBarVisible = false;
  bool depositVisible = false;
  bool logotypeTouchable = false;
  bool startupPending = true;
  int64_t lobbyId = 0;
};

TEST(LobbyEndToEndTest, ATicketRunLogsInToTheLobbyWithItsChromeAndDrawsIt) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  SLoggedIn state;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
    if (!state.seen) {
      state.seen = true;
      libvint::IStage* main = lobby->GetMainStage();
      state.mainShown = IsShown(main);
      state.modalShown = IsShown(lobby->GetModalStage());
      state.webLoginShown = IsShown(lobby->GetWebLoginStage());
      state.menuEnabled = Named(main, "lobbyMainMenuButton")->IsEnabled();
      state.bottomBarVisible = Named(main, "lobbyBottomBarButtonsContainer")->IsVisible();
      state.depositVisible = Named(main, "lobbyDepositQuickButton")->IsVisible();
      state.logotypeTouchable = Named(main, "lobbyTopbarLogotypeContainer")->IsTouchable();
      state.startupPending = lobby->IsStartupPending();
      run.RequestPicture();
      return false;
    }
    // A few frames more, so the picture is one of the lobby alone.
    if (!run.HasPicture() || run.Frames() < 30) {
      if (run.HasPicture()) run.RequestPicture();
      return false;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(state.seen) << run.Log();

  // 4101 came for the lobby (the only module that reported ready), the
  // start-up module is gone, the window is shown with the lobby's stages.
  const std::vector<int64_t> ready = run.ReadyModules();
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_GT(ready[0], 1) << "the lobby, made after the start-up";
  EXPECT_FALSE(state.startupPending);
  EXPECT_TRUE(state.mainShown);
  EXPECT_TRUE(state.modalShown);
  EXPECT_FALSE(state.webLoginShown) << "the login page has no stage up on the ticket road";
  EXPECT_TRUE(state.menuEnabled);
  EXPECT_TRUE(state.bottomBarVisible);
  EXPECT_TRUE(state.depositVisible);
  EXPECT_TRUE(state.logotypeTouchable);

  // The two commands of the login, as the double received them.
  for (const char* action : {"getplayerprofile", "gettourtickets"}) {
    const CTndVariant records = ParseJson(run.Double().Received(std::string("kind=xmpp&action=") + action, 1));
    ASSERT_EQ(records.Count(), 1u) << action;
    const CTndVariant& record = *records.GetVector()[0];
    EXPECT_EQ(Member(record, "to").ToString(), "status@poker.localhost") << action;
    const CTndVariant body = ParseJson(Member(record, "body").ToString().c_str());
    EXPECT_EQ(Member(body, "action").ToString(), action);
    EXPECT_EQ(Member(body, "params").GetType(), CTndVariant::TYPE_MAP);
    EXPECT_EQ(Member(body, "params").Count(), 0u);
  }

  // The picture (a hidden window draws no frame): the bottom bar along the
  // bottom, the logotype in the top bar.
  ASSERT_TRUE(run.HasPicture());
  const platform::gpu::SRgbaImage picture = run.Picture();
  const std::string path = run.SavePicture("lobby_logged_in.png");
  ASSERT_FALSE(path.empty());
  std::cout << "lobby: " << path << "\n";
  const int32_t height = picture.height;
  const int32_t width = picture.width;
  EXPECT_GT(CountInRows(picture, height * 3 / 4, height, kBottomBar), width * height / 40);
  EXPECT_GT(CountInRows(picture, height * 3 / 4, height, kBottomEdge), width);
  // The main menu's items under the top bar share the bar's blue; nothing
  // else above the middle does.
  EXPECT_GT(CountInRows(picture, height / 6, height * 3 / 10, kBottomBar), width * height / 40);
  EXPECT_EQ(CountInRows(picture, height * 3 / 10, height / 2, kBottomBar), 0);
  EXPECT_GT(CountInRows(picture, 0, height / 4, kLogoPlate), 2000);
  EXPECT_GT(CountInRows(picture, 0, height / 4, kLogoDiamond), 200);
  EXPECT_EQ(CountInRows(picture, height / 4, height, kLogoPlate), 0);

  // No ticket, token or cookie value in the log.
  const std::string log = run.Log();
  EXPECT_NE(log.find("[CTalmirLobby::OnLoggedIn] Logged in"), std::string::npos) << log;
  EXPECT_EQ(log.find("T1"), std::string::npos);
  const CTndVariant tokens = ParseJson(run.Double().Tokens());
  for (const auto& [player, token] : tokens.GetMap()) {
    EXPECT_EQ(log.find(token->ToString().c_str()), std::string::npos) << player.c_str();
  }
}

// Without a ticket the login page has the window to itself; each way the
// page hands over its ticket logs the player in once.
TEST(LobbyEndToEndTest, EachTicketRoadOfTheLoginPageGivesOneTicketAndALoggedInLobby) {
  struct SRoad {
    const char* path;
    int32_t cookies;
  };
  const SRoad roads[] = {{"/login/element", 1},
                         {"/login/function", 1},
                         {"/login/registration", 0},
                         {"/login/subframe", 1},
                         {"/login/openurl", 1}};
  for (const SRoad& road : roads) {
    SCOPED_TRACE(road.path);
    CLobbyClientRun run;
    ASSERT_TRUE(run.IsReady());
    ASSERT_TRUE(run.Double().SetConfiguration(R"({"loginpage": ")" + run.Double().Url(road.path) + R"("})"));
    std::vector<std::string> opened;
    std::mutex openedMutex;
    platform::system::UseUrlOpenerForTests([&](const std::string& url) {
      const std::lock_guard lock(openedMutex);
      opened.push_back(url);
      return true;
    });
    bool loginPageAlone = false;
    const int32_t exitCode = run.Run("", [&](CTalmirLobby* lobby) {
      if (lobby == nullptr) return false;
      if (!loginPageAlone && IsShown(lobby->GetWebLoginStage())) {
        loginPageAlone = !IsShown(lobby->GetMainStage()) && !IsShown(lobby->GetModalStage());
      }
      return lobby->IsLoggedIn() && run.Frames() > 0;
    });
    platform::system::UseUrlOpenerForTests({});
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(loginPageAlone) << run.Log();
    EXPECT_EQ(run.Received(109000), 1);
    EXPECT_EQ(run.Received(109006), road.cookies);
    const CTndVariant logins = ParseJson(run.Double().Received("kind=http&path=/poker/gettoken", 1));
    ASSERT_EQ(logins.Count(), 1u) << run.Log();
    const CTndVariant body = ParseJson(Member(*logins.GetVector()[0], "body").ToString().c_str());
    EXPECT_EQ(Member(body, "ticket").ToString(), "T1");
    const std::string log = run.Log();
    EXPECT_EQ(log.find("T1"), std::string::npos);
    EXPECT_EQ(log.find("TGC-"), std::string::npos);
    if (std::string(road.path) == "/login/subframe") {
      EXPECT_NE(log.find("A registration link of a sub-frame was refused"), std::string::npos) << log;
    }
    if (std::string(road.path) == "/login/openurl") {
      const std::lock_guard lock(openedMutex);
      EXPECT_EQ(opened, (std::vector<std::string>{"https://help.test/a", "http://help.test/b"}));
    }
  }
}

// The box's text on the lobby's modal stage, "" while the box is hidden.
std::string ShownBoxText(CTalmirLobby* lobby) {
  libvint::IStage* modal = lobby->GetModalStage();
  // The lobby's thread shows the box and sets its text under the stage's lock.
  const tndpokerlib::CTndStageLock lock(modal);
  libvint::CDisplayObject* box = Named(modal, "appFullScreenMsgBox");
  auto* text = dynamic_cast<libvint::CTextField*>(Named(modal, "appFullScreenMsgBoxText"));
  if (box == nullptr || text == nullptr || !box->IsVisible() || !IsShown(modal)) return "";
  return text->GetText().c_str();
}

// Presses the box's first button the way a click does: 514 from the button.
void PressFirstButton(CTalmirLobby* lobby) {
  auto button = lobby->GetModalStage()->FindObjectByNameShared("appFullScreenMsgBoxAccept");
  CLobbyClientRun::MainWindow()->PostMessage(button, 514, CTndVariant());
}

// A refused ticket shows the server's text; its answer brings the login page
// back, whose own ticket then logs the player in. The lobby reports ready once.
TEST(LobbyEndToEndTest, ARefusedTicketShowsTheServersTextThenTheLoginPageLogsIn) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  ASSERT_TRUE(run.Double().SetConfiguration(R"({"loginpage": ")" + run.Double().Url("/login/element") + R"("})"));
  std::string shownText;
  bool pressed = false;
  const int32_t exitCode = run.Run("ticket=BAD", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || lobby->GetModalStage() == nullptr) return false;
    if (!pressed) {
      shownText = ShownBoxText(lobby);
      if (shownText.empty()) return false;
      EXPECT_FALSE(IsShown(lobby->GetWebLoginStage())) << "the page waits for the answer";
      PressFirstButton(lobby);
      pressed = true;
      return false;
    }
    return lobby->IsLoggedIn();
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(shownText, "Unknown ticket");
  EXPECT_EQ(run.ReadyModules().size(), 1u);
  const CTndVariant logins = ParseJson(run.Double().Received("kind=http&path=/poker/gettoken", 2));
  ASSERT_EQ(logins.Count(), 2u);
  EXPECT_EQ(Member(ParseJson(Member(*logins.GetVector()[1], "body").ToString().c_str()), "ticket").ToString(), "T1");
}

// The first-login view of the later subsystem, as its factory will give it.
class CFirstLoginViewStandIn : public tndpokerlib::ITndAppCommonUIView, public ITalmirLobbyDataView {
 public:
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    m_root = parent;
    return true;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    m_shown = show;
    return true;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }
  void SetViewData(const CTndVariant& data) override { m_data = data; }

  std::atomic<bool> m_shown{false};
  CTndVariant m_data;
  std::shared_ptr<libvint::IDisplayObject> m_root;
};

TEST(LobbyEndToEndTest, RegistrationNeededShowsTheFirstLoginViewAndReportsReadyOnce) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  std::shared_ptr<CFirstLoginViewStandIn> view;
  TalmirGetLobbyViewFactories().Set("CTndPokerLobbyFirstLoginView", [&view] {
    view = std::make_shared<CFirstLoginViewStandIn>();
    return view;
  });
  bool loginPageShown = true;
  const int32_t exitCode = run.Run("ticket=REG", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !view || !view->m_shown || run.ReadyModules().empty()) return false;
    loginPageShown = IsShown(lobby->GetWebLoginStage());
    return true;
  });
  TalmirGetLobbyViewFactories().Set("CTndPokerLobbyFirstLoginView", {});
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(view);
  EXPECT_EQ(Json(view->m_data).find("availableavatars") != std::string::npos, true) << Json(view->m_data);
  EXPECT_FALSE(loginPageShown);
  EXPECT_EQ(run.ReadyModules().size(), 1u);
}

// Ends the session from the double's side while the client runs (its HTTP
// call would hold the client's main thread up).
std::future<std::string> EndSession(CLobbyClientRun& run, const std::string& how) {
  return std::async(std::launch::async, [&run, how] {
    return run.Double().Control("POST", "end-session", R"({"how": ")" + how + R"("})");
  });
}

// A second login of u1 ends the client's session: the reason-3 box, the
// connections closed once (the manager's second 108992), and the answer
// brings the login page back, whose ticket logs the player in again.
TEST(LobbyEndToEndTest, ASecondLoginOfThePlayerShowsTheSessionConflictAndTheLoginPageAfterIt) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  ASSERT_TRUE(run.Double().SetConfiguration(R"({"loginpage": ")" + run.Double().Url("/login/element") + R"("})"));
  std::future<std::string> ended;
  std::string box;
  int stage = 0;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr) return false;
    switch (stage) {
      case 0:
        if (!lobby->IsLoggedIn()) return false;
        ended = EndSession(run, "conflict");
        stage = 1;
        return false;
      case 1:
        box = ShownBoxText(lobby);
        if (box.empty()) return false;
        EXPECT_FALSE(lobby->IsLoggedIn());
        EXPECT_FALSE(IsShown(lobby->GetWebLoginStage())) << "the login page waits for the answer";
        PressFirstButton(lobby);
        stage = 2;
        return false;
      default:
        return lobby->IsLoggedIn();
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(ended.valid());
  EXPECT_NE(ended.get().find("true"), std::string::npos);
  EXPECT_EQ(box, "You logged in somewhere else, so this session has ended.") << run.Log();
  EXPECT_EQ(run.Received(108992), 2) << "the lost session, then the close of both connections";
  EXPECT_EQ(ParseJson(run.Double().Received("kind=http&path=/poker/gettoken", 2)).Count(), 2u);
}

TEST(LobbyEndToEndTest, AGracefulServerStopShowsTheShutdownBox) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  std::future<std::string> ended;
  std::string box;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr) return false;
    if (!ended.valid()) {
      if (lobby->IsLoggedIn()) ended = EndSession(run, "shutdown");
      return false;
    }
    box = ShownBoxText(lobby);
    return !box.empty();
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(box, "The poker room is closing for maintenance. Please come back later.") << run.Log();
}

// A server that goes away and comes back: the disconnection view shows
// while the connection is reconnecting and goes once it is back.
TEST(LobbyEndToEndTest, TheDisconnectionViewShowsWhileTheConnectionComesBack) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  std::future<std::string> restarted;
  bool shownWhileAway = false;
  bool loggedInAgain = false;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    libvint::IStage* modal = lobby == nullptr ? nullptr : lobby->GetModalStage();
    bool found = false;
    bool visible = false;
    {
      // The lobby's thread shows and hides the view under the stage's lock.
      const tndpokerlib::CTndStageLock lock(modal);
      const libvint::CDisplayObject* view = Named(modal, "disconnectedIndicator");
      found = view != nullptr;
      visible = found && view->IsVisible();
    }
    if (!found) return false;
    if (!restarted.valid()) {
      if (!lobby->IsLoggedIn()) return false;
      EXPECT_FALSE(visible);
      restarted = std::async(std::launch::async, [&run] { return run.Double().Control("POST", "restart-xmpp", "{}"); });
      return false;
    }
    if (visible) shownWhileAway = true;
    if (!shownWhileAway) return false;
    loggedInAgain = !visible && run.Received(108994) >= 4;
    return loggedInAgain;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(shownWhileAway);
  EXPECT_TRUE(loggedInAgain);
}

// A table's game module in a window of its own: it closes when the player
// logs out, as tables do (its destruction runs on the main thread).
std::atomic<bool> g_tableAsksToClose{false};
class CFakeTableModule : public tndpokerlib::CTndAppGameModuleBase {
 public:
  ~CFakeTableModule() override {
    // Its window closes once it has no stage: the base's portrait stage goes too.
    if (m_window != nullptr && GetPortraitStage() != nullptr) m_window->RemoveStage(GetPortraitStage());
  }
  bool Load(const TLoadedCallback&, void*) override {
    m_window = GetWindow();
    return true;
  }
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_USER_LOGGED_OUT && sender == nullptr) g_tableAsksToClose = true;
    return CTndAppGameModuleBase::OnMessage(sender, id, data);
  }

 private:
  libvint::IWindow* m_window = nullptr;
};

// Closing the window with a table open asks first; yes logs out, and the
// lobby stays until the table module is gone, then closes itself, which ends
// the program.
TEST(LobbyEndToEndTest, ClosingWithATableOpenAsksThenWaitsForTheTableAndEnds) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  std::atomic<int64_t> tableId{0};
  g_tableAsksToClose = false;
  run.m_registerModules = [&tableId](libvint::CGameModulesManager& modules) {
    modules.RegisterGameModule("fakeTable", [] { return new CFakeTableModule(); });
    modules.RegisterGameModule(CTalmirLobby::kModuleName, [&tableId] {
      STalmirLobbyContext context = TalmirMakeLobbyContext();
      context.openTablesCount = [&tableId] { return tableId.load() != 0 ? int64_t{1} : int64_t{0}; };
      return new CTalmirLobby(context);
    });
  };
  std::string question;
  bool tableGoneBeforeLobby = false;
  int stage = 0;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
    switch (stage) {
      case 0: {
        if (lobby == nullptr || !lobby->IsLoggedIn() || !run.StartupDestroyed()) return false;
        int64_t id = 0;
        EXPECT_EQ(modules->CreateGameModule(&id, "fakeTable", nullptr, nullptr), 0);
        modules->LoadGameModule(id, {}, nullptr);
        tableId = id;
        platform::Windows().Post(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
        stage = 1;
        return false;
      }
      case 1:
        if (lobby == nullptr) return false;
        question = ShownBoxText(lobby);
        if (question.empty()) return false;
        PressFirstButton(lobby);
        stage = 2;
        return false;
      default:
        if (g_tableAsksToClose.exchange(false)) {
          tableGoneBeforeLobby = lobby != nullptr;
          modules->DestroyGameModule(tableId.load(), true, true);
        }
        // The program ends by itself once the lobby is gone.
        return false;
    }
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(question, "You still have tables open. Leave them and quit Morvik Poker?");
  EXPECT_TRUE(tableGoneBeforeLobby);
  const std::string log = run.Log();
  EXPECT_NE(log.find("[CTalmirLobby::LogOutForExit] Exit confirmed: logging out"), std::string::npos) << log;
  EXPECT_NE(log.find("[CTalmirLobby::RunCloseOutRows] The lobby closes"), std::string::npos);
  EXPECT_NE(log.find("Application terminating"), std::string::npos);
  EXPECT_FALSE(run.TimedOut()) << "ended by itself" << log;
}

// With only the login page up, closing the window asks nothing.
TEST(LobbyEndToEndTest, ClosingWithOnlyTheLoginPageUpEndsWithoutAQuestion) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  bool closed = false;
  const int32_t exitCode = run.Run("", [&](CTalmirLobby* lobby) {
    if (closed || lobby == nullptr || !IsShown(lobby->GetWebLoginStage())) return false;
    platform::Windows().Post(CLobbyClientRun::MainWindow()->GetNativeHandle(), platform::kMsgClose, 0, 0);
    closed = true;
    return false;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(run.TimedOut()) << "ended by itself";
  EXPECT_EQ(run.Log().find("[CTalmirLobby::QueueLobbyBox]"), std::string::npos);
}

// A second start of the program hands its link over the single-instance
// socket; the login page takes the link's query, encoded, into its address.
TEST(LobbyEndToEndTest, ASecondStartsLinkReachesTheLoginPageEncoded) {
  CLobbyClientRun run;
  ASSERT_TRUE(run.IsReady());
  run.m_holdsInstanceGate = true;
  ASSERT_TRUE(run.Double().SetConfiguration(R"({"loginpage": ")" + run.Double().Url("/login/wait") + R"("})"));
  std::future<int32_t> second;
  std::string reloaded;
  const int32_t exitCode = run.Run("", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || lobby->GetLoginView() == nullptr) return false;
    if (!second.valid()) {
      if (lobby->GetLoginView()->GetCurrentUrl().empty()) return false;
      const std::string folder = run.RuntimeFolder();
      second = std::async(std::launch::async, [folder] {
        return StartSecondInstance(folder, "zuzoredeve://registration?tgt=TGT-9&note=a b<c>");
      });
      return false;
    }
    reloaded = lobby->GetLoginView()->GetCurrentUrl().c_str();
    return reloaded.find("tgt=") != std::string::npos;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(second.valid());
  EXPECT_EQ(second.get(), 255) << "handed over";
  EXPECT_NE(reloaded.find("/login/wait?clientId=zuzoredeve_desktop-linux_3.59.2&tgt=TGT-9&note=a%20b%3Cc%3E"),
            std::string::npos)
      << reloaded;
  const CTndVariant pages = ParseJson(run.Double().Received("kind=http&path=/login/wait", 2));
  ASSERT_EQ(pages.Count(), 2u);
  EXPECT_EQ(Member(Member(*pages.GetVector()[1], "query"), "note").ToString(), "a b<c>");
  EXPECT_EQ(run.Log().find("TGT-9"), std::string::npos);
}

}  // namespace

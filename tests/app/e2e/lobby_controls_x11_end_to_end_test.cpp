#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/lobby/in_app_web_browser_game_module.h"
#include "app/lobby/talmir_lobby.h"
#include "app/selectors/lobby_games_selector_mtt_list_data_provider.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

// One real click on a shown object of the lobby's main or modal stage (at
// its child when `child` is 0 or more). A click that expands a schedule row
// is made again while no row is expanded: a row's click released while the
// list's data changed is dropped, and one that landed is never undone.
struct SClick {
  bool modal = false;
  const char* name = "";
  int32_t child = -1;
  bool expandsRow = false;
};

// What a control's click must have made happen, read on the main thread;
// the picture is the lobby window's, read back from the X server.
using TAnswered = std::function<bool(CX11ClientRun& run, CTalmirLobby& lobby)>;

struct SControlCase {
  const char* control;
  std::vector<SClick> clicks;
  TAnswered answered;
};

// A click once what it aims at has settled: at rest, and for a row of the
// slide menu, the menu slid in. A click on a button still fading in or on a
// menu still sliding meets nothing or another row.
bool ClickSettled(CX11ClientRun& run, libvint::IStage* stage, const SClick& click) {
  const std::string name = click.name;
  if (name == "lobbyMainSlideMenuList" &&
      !e2etest::CObjectRest::SlidIn(stage, CX11ClientRun::FindShownObject(stage, "lobbyMainSlideMenuContainer")))
    return false;
  // A list drops a row's click released while its data changed and it is
  // yet to lay its rows out again.
  if (click.child >= 0 && !CX11ClientRun::LayoutSettled(stage, name)) return false;
  return e2etest::CObjectRest::ClickAtRest(run, stage, name, click.child);
}

// The schedule's expanded tournament, 0 while no row is; read under the
// stage's lock, as the list lays its rows out on the render thread.
uint64_t ExpandedTournament(libvint::IStage* stage) {
  if (stage == nullptr) return 0;
  const tndpokerlib::CTndStageLock lock(stage);
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, "mttScheduleListView"));
  auto* rows =
      list == nullptr ? nullptr : dynamic_cast<CLobbyGamesSelectorMttListDataProvider*>(list->GetDataProvider().get());
  return rows == nullptr ? 0 : rows->GetExpandedTournamentId();
}

bool ViewShown(CTalmirLobby& lobby, const char* className) {
  const auto view = lobby.GetView(className);
  return view && view->IsShown();
}

// The inbox's header colour (tools/lobbyart/draw_notifications.py) over a
// good part of the window, as the player sees it.
bool InboxSeen(CX11ClientRun& run, CTalmirLobby& lobby) {
  if (!ViewShown(lobby, "CTndPokerNotificationsListPopup")) return false;
  return CountNear(run.ReadWindow(lobby.GetMainStage()->GetWindow()), 0, 121, 107) > 20000;
}

// The double's messages page (mailbox_page.py's #DCE8F5) fills its view in
// the in-app browser's window.
bool MailboxSeen(CX11ClientRun& run, CTalmirLobby&) {
  const auto browser = e2etest::FirstListedModuleOf<CInAppWebBrowserGameModule>();
  libvint::IStage* stage = browser ? browser->GetActiveStage() : nullptr;
  platform::SRect page{};
  if (stage == nullptr || stage->GetWindow() == nullptr || !run.ClientRectOf(stage, "operatorWebPage", page))
    return false;
  return CountNear(run.ReadWindow(stage->GetWindow()), 0xDC, 0xE8, 0xF5, 3, page) > page.Width() * page.Height() / 2;
}

// Each control of the lobby a player clicks once, for real: its click must
// answer with what it stands for.
TEST(LobbyControlsX11EndToEndTest, ARealClickOnEachLobbyControlAnswers) {
  const SClick mainMenu{false, "lobbyMainSDIContainerMainMenu", 0};
  const auto menuEntry = [&](int32_t entry) { return SClick{false, mainMenu.name, entry}; };
  const std::vector<SControlCase> cases = {
      {"the bell opens the notifications inbox", {{false, "lobbyOpenNotificationsListPopupButton"}}, InboxSeen},
      {"the balance plate opens the balance popup",
       {{false, "lobbyBalanceWidget"}},
       [](CX11ClientRun&, CTalmirLobby& lobby) { return ViewShown(lobby, "CTndPokerLobbyBalancePopup"); }},
      {"the sit-and-go page's play opens its buy-in",
       {menuEntry(1), {false, "sngPlayPageButtonPlay"}},
       [](CX11ClientRun&, CTalmirLobby& lobby) { return ViewShown(lobby, "CTndPokerSngBuyInPopup"); }},
      {"a tournament's register opens its buy-in",
       {menuEntry(2), {false, "mttScheduleListView", 0, true}, {false, "mttScheduleExpandedRowButtonRegister"}},
       [](CX11ClientRun&, CTalmirLobby& lobby) { return ViewShown(lobby, "CTndPokerMttBuyInPopup"); }},
      {"the slide menu's messages opens the player's messages",
       {{false, "lobbyMainMenuButton"}, {true, "lobbyMainSlideMenuList", 2}},
       MailboxSeen},
  };
  for (const SControlCase& control : cases) {
    SCOPED_TRACE(control.control);
    CX11ClientRun run;
    if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
    ASSERT_TRUE(run.Client().IsReady());
    size_t clicked = 0;
    int32_t since = 0;
    // The guard of each step's wait against a hang.
    e2etest::CStepDeadline deadline;
    e2etest::CStepDeadline reclick(std::chrono::seconds(3));
    bool answered = false;
    const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
      const int32_t frames = run.Client().Frames();
      if (clicked > 0 && clicked <= control.clicks.size() && control.clicks[clicked - 1].expandsRow &&
          reclick.Passed() && ExpandedTournament(lobby->GetMainStage()) == 0)
        --clicked;
      if (clicked < control.clicks.size()) {
        const SClick& click = control.clicks[clicked];
        // Each click once what it aims at has settled.
        if (ClickSettled(run, click.modal ? lobby->GetModalStage() : lobby->GetMainStage(), click)) {
          ++clicked;
          since = frames;
          deadline.Restart();
          reclick.Restart();
        }
        return deadline.Passed();
      }
      // Reading windows back is a round trip to the X server: not every frame.
      answered = (frames - since) % 10 == 0 && control.answered(run, *lobby);
      return answered || deadline.Passed();
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(clicked, control.clicks.size()) << run.Client().Log();
    EXPECT_TRUE(answered) << run.Client().Log();
  }
}

// The bottom bar shows the buttons of the views this client has: the
// dashboard's and the settings'.
TEST(LobbyControlsX11EndToEndTest, TheBottomBarShowsTheButtonsOfItsViews) {
  CX11ClientRun run;
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  bool checked = false;
  bool dashboardShown = false;
  bool settingsShown = false;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* main = lobby->GetMainStage();
    if (CX11ClientRun::FindShownObject(main, "lobbyOpenPromotionsButton") == nullptr) return false;
    dashboardShown = CX11ClientRun::FindShownObject(main, "lobbyOpenDashboardViewButton") != nullptr;
    settingsShown = CX11ClientRun::FindShownObject(main, "lobbyOpenSettingsButton") != nullptr;
    checked = true;
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(checked) << run.Client().Log();
  EXPECT_TRUE(dashboardShown);
  EXPECT_TRUE(settingsShown);
}

}  // namespace

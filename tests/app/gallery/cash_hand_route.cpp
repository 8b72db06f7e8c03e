#include "tests/app/gallery/cash_hand_route.h"

#include <memory>

#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/dealer_play.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/popup_steps.h"
#include "tests/app/gallery/shown_figures.h"
#include "tests/support/json_variant.h"
#include "tests/support/operator_double.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using jsontest::Member;

constexpr const char* kLobbyMenu = "lobbyMainSDIContainerMainMenu";

// What the route's steps keep between frames: made anew at its first step.
struct SRouteState {
  std::unique_ptr<e2etest::CCashTableOpener> opener;
  CDealerPlay play;
};

SRouteState& State() {
  static SRouteState state;
  return state;
}

// The second cash game's table, its buy-in taken at the offer's amount,
// then all in at his turns until the hand is all in before the river.
bool AllIn(CGalleryScene& scene) {
  SRouteState& state = State();
  if (scene.First()) {
    state = SRouteState();
    state.opener = std::make_unique<e2etest::CCashTableOpener>(scene.Run());
  }
  if (!state.opener->Step(scene.Lobby())) return false;
  if (scene.TableShown("cashGameBuyInPopupButtonBuyIn") != nullptr) {
    if (scene.Every(30)) scene.ClickTable("cashGameBuyInPopupButtonBuyIn");
    return false;
  }
  return state.play.PlayToAllIn(scene);
}

// Out of the way from here on (check, else fold) until a hand is shown
// down to another player's win: his seat names his hand.
bool Showdown(CGalleryScene& scene) { return State().play.PlayToShowdown(scene); }

// The dealer holds the next hand and the seats show its stacks: the pot went to the winner.
bool Result(CGalleryScene& scene) {
  if (!scene.Every(15)) return false;
  const CTndVariant table = CDealerPlay::Table(scene);
  if (!Member(table, "held").ToBool() || Member(table, "turn").GetType() == CTndVariant::TYPE_MAP) return false;
  const std::shared_ptr<tndpokerlib::CCashGameTableLibBase> module =
      e2etest::FirstListedModuleOf<tndpokerlib::CCashGameTableLibBase>();
  if (!module) return false;
  return e2etest::StackDifferences(*module, Member(table, "stacks")).empty();
}

// The table closed as a player closes its window, its question confirmed:
// the hero leaves with his stack and the lobby shows the balance again.
bool Left(CGalleryScene& scene) {
  if (e2etest::ListedModulesOf<tndpokerlib::CTndPokerTableBase>().empty()) return LobbyShows(scene, kLobbyMenu);
  libvint::IWindow* table = CGalleryScene::TableWindow();
  if (table == nullptr || !scene.Every(30)) return false;
  if (!scene.ClickTable("tableMsgBoxButton0")) scene.Run().AskToClose(table);
  return false;
}

}  // namespace

SGalleryRoute CashHandRoute() {
  return {"cash-hand",
          {"--tournaments", "0", "--dealer", "--fast", "--seed", "3", "--turn-seconds", "60", "--cash-seat-delay", "0"},
          {
              {"cash-hand-all-in", EGalleryWindow::kTable, AllIn},
              {"cash-hand-showdown", EGalleryWindow::kTable, Showdown},
              {"cash-hand-result", EGalleryWindow::kTable, Result, "", false, ExpectHeroStack},
              {"cash-hand-left", EGalleryWindow::kLobby, Left, "", false, ExpectLobbyBalance},
          },
          [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "dealer", R"({"hold": true})"); }};
}

#include "tests/app/gallery/tournament_hand_route.h"

#include <memory>

#include "tests/app/e2e/schedule_registration.h"
#include "tests/app/gallery/dealer_play.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/support/operator_double.h"

namespace {

// The dealer's "Dealer Turbo", a freezeout.
constexpr uint64_t kFreezeout = 990001;

// What the route's steps keep between frames: made anew at its first step.
struct SRouteState {
  std::unique_ptr<CScheduleRegistration> registration;
  bool registered = false;
  CDealerPlay play;
};

SRouteState& State() {
  static SRouteState state;
  return state;
}

bool AllIn(CGalleryScene& scene) {
  SRouteState& state = State();
  if (scene.First()) {
    state = SRouteState();
    state.registration = std::make_unique<CScheduleRegistration>(scene.Run(), kFreezeout);
  }
  if (!state.registered) {
    state.registered = state.registration->Step(scene.Lobby());
    return false;
  }
  return state.play.PlayToAllIn(scene);
}

// Out of the way from here on (check, else fold) until a hand is shown
// down to another player's win: his seat names his hand.
bool Showdown(CGalleryScene& scene) { return State().play.PlayToShowdown(scene); }

// All in at every turn on to his end: the dialog tells his place.
bool Result(CGalleryScene& scene) {
  if (scene.TableShown("tridoraPlayAgainPopupPlacePlayAgainText") != nullptr) return true;
  State().play.Step(scene, CDealerPlay::EStyle::kAllIn);
  return false;
}

}  // namespace

SGalleryRoute TournamentHandRoute() {
  return {"mtt-hand",
          {"--tournaments", "4", "--dealer", "--fast", "--seed", "7", "--mtt-start-delay", "1", "--turn-seconds", "60",
           "--mtt-entrants", "3", "--mtt-break-seconds", "1"},
          {
              {"mtt-table-all-in", EGalleryWindow::kTable, AllIn},
              {"mtt-table-showdown", EGalleryWindow::kTable, Showdown},
              {"mtt-table-result", EGalleryWindow::kTable, Result},
          },
          [](COperatorDouble& operatorDouble) { operatorDouble.Control("POST", "dealer", R"({"hold": true})"); }};
}

#include "tests/app/gallery/table_promotions_route.h"

#include <memory>

#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/support/operator_double.h"

namespace {

// What the route's steps keep between frames: made anew at its first step.
struct SRouteState {
  std::unique_ptr<e2etest::CCashTableOpener> opener;
};

SRouteState& State() {
  static SRouteState state;
  return state;
}

// The double's scripted cash table, opened from the lobby by clicks.
bool PromotionsButton(CGalleryScene& scene) {
  SRouteState& state = State();
  if (!state.opener) state.opener = std::make_unique<e2etest::CCashTableOpener>(scene.Run());
  if (!state.opener->Step(scene.Lobby())) return false;
  return scene.TableShown("tablePlayersWaitingScreen") != nullptr &&
         scene.TableShown("promotionWidgetControlContainer") != nullptr;
}

}  // namespace

SGalleryRoute TablePromotionsRoute() {
  return {"table-promotions",
          {"--tournaments", "0", "--promotions"},
          {{"cash-table-promotions-button", EGalleryWindow::kTable, PromotionsButton}},
          [](COperatorDouble& operatorDouble) {
            State() = SRouteState{};
            operatorDouble.Control("POST", "cash-table", R"({"hold": true})");
          }};
}

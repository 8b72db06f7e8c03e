#include "tests/app/gallery/table_promotions_route.h"

#include <memory>

#include "libvint/display/display_helpers.h"

#include "tests/app/e2e/cash_table_opener.h"
#include "tests/app/e2e/x11_client_run.h"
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

// The double's first cash table, opened from the lobby by clicks.
bool PromotionsButton(CGalleryScene& scene) {
  SRouteState& state = State();
  if (!state.opener)
    state.opener = std::make_unique<e2etest::CCashTableOpener>(scene.Run(), e2etest::CCashTableOpener::kPromotionsRow);
  if (!state.opener->Step(scene.Lobby())) return false;
  return scene.TableShown("tablePlayersWaitingScreen") != nullptr &&
         scene.TableShown("promotionWidgetControlContainer") != nullptr;
}

// The side bar's third place, the bingo button of a game on the double's
// bingo board, clicked a second apart until the board shows.
bool BingoBoard(CGalleryScene& scene) {
  if (scene.TableShown("bingoPromoTableBingoBoardPopup") != nullptr) return true;
  if (!scene.Every(30)) return false;
  for (libvint::IStage* stage : CGalleryScene::StagesOf(CGalleryScene::TableWindow())) {
    libvint::IDisplayObject* bar = CX11ClientRun::FindShownObject(stage, "tableButtonsSideBarContainer");
    const auto button = bar == nullptr ? nullptr : libvint::TndGetChildByIndexPath(bar, "0/2");
    platform::SPoint point{};
    if (button && scene.Run().ScreenPointOfObject(stage, button.get(), 0.5f, 0.5f, point)) scene.Run().Click(point);
  }
  return false;
}

// The loyalty badge clicked until its brief shows beside the board.
bool LoyaltyBrief(CGalleryScene& scene) {
  if (scene.TableShown("loyaltyBriefInfoPopup") != nullptr) return true;
  if (scene.Every(30)) scene.ClickTable("loyaltyTableWidget");
  return false;
}

}  // namespace

SGalleryRoute TablePromotionsRoute() {
  return {"table-promotions",
          {"--tournaments", "0", "--promotions"},
          {{"cash-table-promotions-button", EGalleryWindow::kTable, PromotionsButton},
           {"cash-table-bingo-board", EGalleryWindow::kTable, BingoBoard},
           // The brief has no close control of its own.
           Closing({"cash-table-loyalty-brief", EGalleryWindow::kTable, LoyaltyBrief},
                   {"loyaltyBriefInfoPopup", "", true})},
          [](COperatorDouble& operatorDouble) {
            State() = SRouteState{};
            operatorDouble.Control("POST", "cash-table", R"({"hold": true})");
          }};
}

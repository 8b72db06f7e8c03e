#include "tests/app/gallery/jackpot_boost_route.h"

#include "tests/app/gallery/gallery_scene.h"

namespace {

// The jackpot page's Play and the buy-in's; the draw ends on the revealed
// table, over which the boost plays, and its end opens the prize popup.
bool BoostPrize(CGalleryScene& scene) {
  if (CGalleryScene::TableWindow() == nullptr) {
    if (!scene.OpenMenuEntry(4, "tridoraPlayPageButtonPlay")) return false;
    if (scene.Shown(scene.Modal(), "tridoraBuyInPopupButtonPlay")) {
      if (scene.Every(30)) scene.Click(scene.Modal(), "tridoraBuyInPopupButtonPlay");
      return false;
    }
    if (scene.Every(30)) scene.Click(scene.Main(), "tridoraPlayPageButtonPlay");
    return false;
  }
  return scene.TableShown("tridoraBoostPromoPrizePopup") != nullptr;
}

}  // namespace

SGalleryRoute JackpotBoostRoute() {
  return {"jackpot-boost",
          {"--tournaments", "0", "--jackpot-start-delay", "0.5", "--promotions", "--jackpot-boost", "2"},
          {
              {"jackpot-table-boost-prize", EGalleryWindow::kTable, BoostPrize},
          },
          nullptr};
}

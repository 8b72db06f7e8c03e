#include "tests/app/gallery/ragstoriches_route.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/promotion_tabs.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

// The promotions window's rags-to-riches tab, its page laid out. Every game
// page has parts of the same names: the title says whose is shown. The tab
// lies pages of the strip away.
bool Page(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  bool ours = false;
  {
    // The view names its page on its own thread meanwhile.
    const tndpokerlib::CTndStageLock lock(stage);
    auto* title = dynamic_cast<libvint::CTextField*>(
        CX11ClientRun::FindShownObject(stage, "lobbyCombinedPromotionsViewPromotionTitleText"));
    ours = title != nullptr && title->GetText() == "Rags to riches";
  }
  if (ours && scene.Shown(stage, "promoGamesPageItem0")) {
    return CX11ClientRun::LayoutSettled(stage, "promoGamesPage");
  }
  return scene.Every(60) && OpenPromotionTab(scene, "ragstoriches");
}

// The page's first row's play button opens the game's window; its popup shows.
bool InfoPopup(CGalleryScene& scene) {
  if (CGalleryScene::TableWindow() == nullptr) {
    if (!scene.Every(300)) return false;
    libvint::IStage* stage = scene.Main();
    auto* row = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, "promoGamesPageItem0"));
    libvint::IDisplayObject* play = row != nullptr && row->GetNumChildren() > 1 ? row->GetChildObjectAt(1) : nullptr;
    platform::SPoint point{};
    if (play != nullptr && scene.Run().ScreenPointOfObject(stage, play, 0.5f, 0.5f, point)) scene.Run().Click(point);
    return false;
  }
  return scene.TableShown("ragstorichesGameInfoPopupPanel") != nullptr;
}

// The popup closed: the row's tier opens the round at its first level.
bool Picking(CGalleryScene& scene) {
  if (scene.TableShown("ragstorichesGameInfoPopupPanel") != nullptr) {
    if (scene.Every(30)) scene.ClickTable("ragstorichesGameInfoPopupButtonClose");
    return false;
  }
  return scene.TableShown("gameLevel0ItemButton2") != nullptr;
}

// A pick on each of the first two levels, until the result's tiers show.
bool Result(CGalleryScene& scene) {
  if (scene.TableShown("gameRoundResultViewButtonExit") != nullptr) return true;
  if (!scene.Every(30)) return false;
  if (!scene.ClickTable("gameLevel0ItemButton1")) scene.ClickTable("gameLevel1ItemButton1");
  return false;
}

}  // namespace

SGalleryRoute RagsToRichesRoute() {
  return {"ragstoriches",
          {"--promo-games"},
          {
              {"ragstoriches-page", EGalleryWindow::kLobby, Page},
              Closing({"ragstoriches-info-popup", EGalleryWindow::kTable, InfoPopup, "ragstorichesGameInfoPopup"},
                      {"ragstorichesGameInfoPopup", "ragstorichesGameInfoPopupButtonClose"}),
              {"ragstoriches-picking", EGalleryWindow::kTable, Picking},
              // The result's exit leaves it for the next round.
              Closing({"ragstoriches-result", EGalleryWindow::kTable, Result, "gameRoundResultView"},
                      {"gameRoundResultView", "gameRoundResultViewButtonExit"}),
          },
          nullptr};
}

#include "tests/app/gallery/ragstoriches_route.h"

#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace {

// The game's window opened as a mini-games row's play button opens it; its popup shows.
bool InfoPopup(CGalleryScene& scene) {
  if (CGalleryScene::TableWindow() == nullptr) {
    if (!scene.Every(300)) return false;
    CTndVariant data;
    data.SetKey("promoGameId", "ragstoriches");
    CTndVariant tier;
    tier.SetKey("tier", 0);
    data.SetKey("promoGameData", tier);
    tndpokerlib::TndPostPromotionToEveryWindow(tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME, data);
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
              {"ragstoriches-info-popup", EGalleryWindow::kTable, InfoPopup, 1500, "ragstorichesGameInfoPopup"},
              {"ragstoriches-picking", EGalleryWindow::kTable, Picking},
              {"ragstoriches-result", EGalleryWindow::kTable, Result, 1500, "gameRoundResultView"},
          },
          nullptr};
}

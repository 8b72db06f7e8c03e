#include "tests/app/gallery/pokerflips_route.h"

#include "foundation/variant.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace {

// The game's window opened as a mini-games row's play button opens it; its popup shows.
bool InfoPopupOf(CGalleryScene& scene, const char* gameId) {
  if (CGalleryScene::TableWindow() == nullptr) {
    if (!scene.Every(300)) return false;
    CTndVariant data;
    data.SetKey("promoGameId", gameId);
    CTndVariant tier;
    tier.SetKey("tier", 0);
    data.SetKey("promoGameData", tier);
    tndpokerlib::TndPostPromotionToEveryWindow(tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME, data);
    return false;
  }
  return scene.TableShown("pokerflipsGameInfoPopupPanel") != nullptr;
}

bool InfoPopup(CGalleryScene& scene) { return InfoPopupOf(scene, "pokerflips"); }

// The popup closed, a hand played: the ladder's bottom ticket won, Collect offered.
bool Ladder(CGalleryScene& scene) {
  if (scene.TableShown("pokerflipsGameInfoPopupPanel") != nullptr) {
    if (scene.Every(30)) scene.ClickTable("pokerflipsGameInfoPopupButtonClose");
    return false;
  }
  if (scene.TableShown("pokerflipsButtonCollect") != nullptr) return true;
  if (scene.Every(60)) scene.ClickTable("pokerflipsButtonPlay");
  return false;
}

// Collect pressed: its question and its two answers.
bool CollectQuestion(CGalleryScene& scene) {
  if (scene.TableShown("pokerflipsMsgBoxPanel") != nullptr) return true;
  if (scene.Every(30)) scene.ClickTable("pokerflipsButtonCollect");
  return false;
}

// Collect, its question answered: the prize collected.
bool PrizeWinPopup(CGalleryScene& scene) {
  if (scene.TableShown("pokerflipsPrizeWinPopupPanel") != nullptr) return true;
  if (!scene.Every(30)) return false;
  if (!scene.ClickTable("pokerflipsMsgBoxButton0")) scene.ClickTable("pokerflipsButtonCollect");
  return false;
}

}  // namespace

SGalleryRoute PokerFlipsRoute() {
  return {"pokerflips",
          {"--promo-games"},
          {
              Closing({"pokerflips-info-popup", EGalleryWindow::kTable, InfoPopup, "pokerflipsGameInfoPopup"},
                      {"pokerflipsGameInfoPopup", "pokerflipsGameInfoPopupButtonClose"}),
              {"pokerflips-ladder", EGalleryWindow::kTable, Ladder},
              {"pokerflips-collect-question", EGalleryWindow::kTable, CollectQuestion, "appFullScreenMsgBox"},
              Closing({"pokerflips-prize-win-popup", EGalleryWindow::kTable, PrizeWinPopup, "pokerflipsPrizeWinPopup"},
                      {"pokerflipsPrizeWinPopup", "pokerflipsPrizeWinPopupButtonClose"}),
          },
          nullptr};
}

SGalleryRoute LumoraFlipsRoute() {
  return {"lumoraflips",
          {"--promo-games"},
          {
              {"lumoraflips-info-popup", EGalleryWindow::kTable,
               [](CGalleryScene& scene) { return InfoPopupOf(scene, "lumoraflips"); }},
              // The game's own exit control closes its window.
              Closing({"lumoraflips-villains", EGalleryWindow::kTable, Ladder}, {"", "promoGameButtonExit"}),
          },
          nullptr};
}

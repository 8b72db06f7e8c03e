#include "tests/app/gallery/promotion_games_route.h"

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/promotion_tabs.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace {

// Every tier row of the shown page shows its tokens: the game's data has
// come to all of them.
bool RowsFilled(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  const tndpokerlib::CTndStageLock lock(stage);
  int32_t filled = 0;
  for (;; ++filled) {
    auto* row = dynamic_cast<libvint::CDisplayObject*>(
        CX11ClientRun::FindShownObject(stage, "promoGamesPageItem" + std::to_string(filled)));
    if (row == nullptr) return filled > 0;
    auto* tokens = row->GetNumChildren() > 3 ? dynamic_cast<libvint::CTextField*>(row->GetChildObjectAt(3)) : nullptr;
    if (tokens == nullptr || tokens->GetText().empty()) return false;
  }
}

// Both games' tabs show the same page records: the tab and its title tell
// them apart, the rows' tokens that the page shows its game's data.
SGalleryScreen GameTab(const char* screen, const char* itemId, const char* title) {
  return {screen, EGalleryWindow::kLobby, [itemId, title](CGalleryScene& scene) {
            if (PromotionTabShown(scene, itemId, title) && RowsFilled(scene)) return true;
            return scene.Every(60) && OpenPromotionTab(scene, itemId);
          }};
}

// The game's window opened as its row's play button opens it; its popup shows.
bool PenaltyInfoPopup(CGalleryScene& scene) {
  if (CGalleryScene::TableWindow() == nullptr) {
    if (!scene.Every(300)) return false;
    CTndVariant data;
    data.SetKey("promoGameId", "penalty");
    CTndVariant tier;
    tier.SetKey("tier", 0);
    data.SetKey("promoGameData", tier);
    tndpokerlib::TndPostPromotionToEveryWindow(tndpokerlib::VRM_TNDPOKERLIB_OPEN_PROMO_GAME, data);
    return false;
  }
  return scene.TableShown("penaltyGameInfoPopupText") != nullptr;
}

// The popup closed, the tiers to pick from with their tokens.
bool PenaltyTiers(CGalleryScene& scene) {
  if (scene.TableShown("penaltyGameInfoPopup") != nullptr) {
    if (scene.Every(30)) scene.ClickTable("penaltyGameInfoPopupButtonClose");
    return false;
  }
  const auto* tokens = dynamic_cast<const libvint::CTextField*>(scene.TableShown("penaltyTierButton0Tokens"));
  return tokens != nullptr && !tokens->GetText().empty();
}

// A kick zone picked: the shoot button offered.
bool PenaltyShoot(CGalleryScene& scene) {
  if (scene.TableShown("penaltyButtonStart") != nullptr) return true;
  if (scene.Every(30)) scene.ClickTable("button_kick_zone1");
  return false;
}

// The double scores every shot: the first tier's ladder climbed to its top,
// its prize in the message that ends the round.
bool PenaltyTopPrize(CGalleryScene& scene) {
  if (scene.TableShown("penaltyMsgBoxPanel") != nullptr) return true;
  if (!scene.Every(30)) return false;
  if (!scene.ClickTable("penaltyButtonStart")) scene.ClickTable("button_kick_zone1");
  return false;
}

}  // namespace

SGalleryRoute PromotionGamesRoute() {
  return {"promotion-games",
          {"--promotions", "--promo-games"},
          {GameTab("promotions-poker-flips", "pokerflips", "Poker flips"),
           GameTab("promotions-penalty", "penalty", "Penalty shoot-out"),
           Closing({"penalty-info-popup", EGalleryWindow::kTable, PenaltyInfoPopup, "penaltyGameInfoPopup"},
                   {"penaltyGameInfoPopup", "penaltyGameInfoPopupButtonClose"}),
           {"penalty-tiers", EGalleryWindow::kTable, PenaltyTiers},
           {"penalty-shoot", EGalleryWindow::kTable, PenaltyShoot},
           {"penalty-top-prize", EGalleryWindow::kTable, PenaltyTopPrize, "appFullScreenMsgBox"}},
          nullptr};
}

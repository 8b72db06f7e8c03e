#include "tests/app/gallery/promotion_games_route.h"

#include <cstdint>
#include <memory>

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

// The shown page's first tier row shows its tokens: the game's data has come.
bool FirstRowFilled(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  const tndpokerlib::CTndStageLock lock(stage);
  auto* row = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, "promoGamesPageItem0"));
  auto* tokens = row != nullptr && row->GetNumChildren() > 3
                     ? dynamic_cast<libvint::CTextField*>(row->GetChildObjectAt(3))
                     : nullptr;
  return tokens != nullptr && !tokens->GetText().empty();
}

// Both games' tabs show the same page records: the tab and its title tell
// them apart, the first row's tokens that the page shows its game's data.
SGalleryScreen GameTab(const char* screen, const char* itemId, const char* title) {
  // The frame the tab first showed: its rows fill over the next second.
  auto shownAt = std::make_shared<int32_t>(-1);
  return {screen, EGalleryWindow::kLobby, [itemId, title, shownAt](CGalleryScene& scene) {
            if (PromotionTabShown(scene, itemId, title) && FirstRowFilled(scene)) {
              if (*shownAt < 0) *shownAt = scene.Waited();
              return scene.Waited() - *shownAt > 60;
            }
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
  return scene.TableShown("penaltyTierButton0Tokens") != nullptr && scene.Waited() > 60;
}

}  // namespace

SGalleryRoute PromotionGamesRoute() {
  return {"promotion-games",
          {"--promotions", "--promo-games"},
          {GameTab("promotions-poker-flips", "pokerflips", "Poker flips"),
           GameTab("promotions-penalty", "penalty", "Penalty shoot-out"),
           {"penalty-info-popup", EGalleryWindow::kTable, PenaltyInfoPopup, 1500, "penaltyGameInfoPopup"},
           {"penalty-tiers", EGalleryWindow::kTable, PenaltyTiers}},
          nullptr};
}

#include "tests/app/gallery/bonus_time_route.h"

#include <memory>

#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tndpokerlib/promogames/bonus_time_promotion_game.h"

namespace {

using tndpokerlib::CBonusTimePromotionGame;

bool Picking() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss == nullptr) return false;
  for (const auto& module : boss->GetGameModulesManager()->GetGameModules()) {
    auto game = std::dynamic_pointer_cast<CBonusTimePromotionGame>(module);
    if (game) return game->GetState() == CBonusTimePromotionGame::kStatePicking;
  }
  return false;
}

// The bonus-time page's resume button: the page's child 5, then 1.
libvint::IDisplayObject* ResumeButton(libvint::IStage* stage) {
  auto* page = dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, "bonusTimePromoViewPage"));
  if (page == nullptr || page->GetNumChildren() <= 5) return nullptr;
  libvint::CDisplayObject* broken = page->GetChildObjectAt(5);
  if (broken == nullptr || !broken->IsVisible() || broken->GetNumChildren() <= 1) return nullptr;
  libvint::CDisplayObject* button = broken->GetChildObjectAt(1);
  return button != nullptr && button->IsVisible() ? button : nullptr;
}

// The promotions window's tabs one after the other, the strip's next page
// past its last, until the bonus-time page offers to resume; its button;
// the countdown.
bool Countdown(CGalleryScene& scene, int32_t& tab) {
  if (Picking()) return true;
  if (!scene.Every(45) || scene.TableWindow() != nullptr) return false;
  libvint::IStage* stage = scene.Main();
  platform::SPoint point{};
  if (libvint::IDisplayObject* resume = ResumeButton(stage)) {
    if (scene.Run().ScreenPointOfObject(stage, resume, 0.5f, 0.5f, point)) scene.Run().Click(point);
    return false;
  }
  if (!scene.Shown(stage, "lobbyCombinedPromotionsViewTabCtrl")) {
    scene.Click(stage,
                scene.Shown(stage, "lobbyBottomBarContextMenuContainer") ? "lobbyBottomBarContextMenuList"
                                                                         : "lobbyOpenPromotionsButton",
                scene.Shown(stage, "lobbyBottomBarContextMenuContainer") ? 0 : -1);
    return false;
  }
  if (scene.Click(stage, "lobbyCombinedPromotionsViewTabCtrl", tab)) {
    ++tab;
  } else if (tab > 0 &&
             scene.Run().ScreenPointOf(stage, "lobbyCombinedPromotionsViewTabCtrl", 1.5f, 0.5f, point, tab - 1)) {
    scene.Run().Click(point);
    tab = 1;
  }
  return false;
}

}  // namespace

SGalleryRoute BonusTimeRoute() {
  auto tab = std::make_shared<int32_t>(0);
  return {"bonus-time",
          {"--tournaments", "0", "--promo-games"},
          {{"bonus-time-countdown", EGalleryWindow::kTable,
            [tab](CGalleryScene& scene) { return Countdown(scene, *tab); }}},
          nullptr};
}

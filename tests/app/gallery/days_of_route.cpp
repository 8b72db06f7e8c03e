#include "tests/app/gallery/days_of_route.h"

#include <memory>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/promotion_tabs.h"

namespace {

bool DaysOfTab(CGalleryScene& scene) {
  if (scene.Shown(scene.Main(), "daysOfPromoView")) return true;
  return scene.Every(60) && OpenPromotionTab(scene, "daysofpromo");
}

// The calendar's tab, then its header button.
bool CalendarFullView(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "daysOfChristmasFullViewPopup")) return true;
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "daysOfChristmasPromoView")) return OpenPromotionTab(scene, "daysOfChristmas");
  scene.Click(stage, "lobbyCombinedPromotionsViewButtonCustomPromoPage");
  return false;
}

// The weekly mission's tab: its open phase with its first open step expanded.
bool MissionPhase(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "missionDetailsPage")) return true;
  if (!scene.Every(60)) return false;
  // The calendar's full view covers the tabs.
  if (scene.Shown(stage, "daysOfChristmasFullViewPopup")) {
    scene.Click(stage, "daysOfChristmasFullViewPopupButtonClose");
    return false;
  }
  return OpenPromotionTab(scene, "missions13");
}

// The header's overview button over the phase page: the mission's phases.
bool MissionOverview(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "missionContextPage")) return true;
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "missionDetailsPage")) return OpenPromotionTab(scene, "missions13");
  scene.Click(stage, "lobbyCombinedPromotionsViewContextViewIndicator");
  return false;
}

// The cup's tab, its second item opened.
bool CupPage(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "frenchCupPromoView")) {
    if (!scene.Shown(stage, "frenchCupPromoViewItemContainer1")) return false;
    auto* item = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("frenchCupPromoViewItemContainer1"));
    const bool open = item != nullptr && item->GetNumChildren() > 1 && item->GetChildAt(1)->IsVisible();
    if (!open && scene.Every(60)) scene.Click(stage, "frenchCupPromoViewItemContainer1");
    return open;
  }
  return scene.Every(60) && OpenPromotionTab(scene, "frenchcup");
}

// The cup's header button: its full view.
bool CupFullView(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "frenchCupFullViewPopup")) return true;
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "frenchCupPromoView")) return OpenPromotionTab(scene, "frenchcup");
  scene.Click(stage, "lobbyCombinedPromotionsViewButtonCustomPromoPage");
  return false;
}

}  // namespace

SGalleryRoute DaysOfRoute() {
  return {"days-of",
          {"--tournaments", "0", "--promotions", "--missions-view", "--cup-promotion"},
          {{"promotions-days-of", EGalleryWindow::kLobby, DaysOfTab},
           {"calendar-full-view", EGalleryWindow::kLobby, CalendarFullView},
           {"promotions-mission-phase", EGalleryWindow::kLobby, MissionPhase},
           {"promotions-mission-overview", EGalleryWindow::kLobby, MissionOverview},
           {"promotions-cup", EGalleryWindow::kLobby, CupPage},
           Closing({"cup-full-view", EGalleryWindow::kLobby, CupFullView},
                   {"frenchCupFullViewPopup", "frenchCupFullViewPopupButtonClose"})},
          nullptr};
}

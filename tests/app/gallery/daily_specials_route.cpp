#include "tests/app/gallery/daily_specials_route.h"

#include "libvint/core/istage.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/promotion_tabs.h"

namespace {

// The bottom bar's promotions menu, its promotions entry, then the tab.
bool DailySpecialsTab(CGalleryScene& scene) {
  if (scene.Shown(scene.Main(), "dailySpecialsPromoViewPageCountdown")) return true;
  return scene.Every(60) && OpenPromotionTab(scene, "dailyspecials");
}

// The header's button opens the week.
bool DailySpecialsWeek(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "dailySpecialsFullViewPopupSelectedEventDataLayout")) return true;
  if (scene.Every(60)) scene.Click(stage, "lobbyCombinedPromotionsViewButtonCustomPromoPage");
  return false;
}

}  // namespace

SGalleryRoute DailySpecialsRoute() {
  return {"daily-specials",
          {"--tournaments", "0", "--promotions", "--daily-specials-soon"},
          {{"promotions-daily-specials", EGalleryWindow::kLobby, DailySpecialsTab},
           {"daily-specials-full-view", EGalleryWindow::kLobby, DailySpecialsWeek}},
          nullptr};
}

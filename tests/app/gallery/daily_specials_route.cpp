#include "tests/app/gallery/daily_specials_route.h"

#include <memory>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

// The daily specials tab's point in the strip, as fractions of its width;
// false while the strip has no such tab in view.
bool TabPoint(libvint::IStage* stage, float& fraction) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* tabs =
      dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName("lobbyCombinedPromotionsViewTabCtrl"));
  if (tabs == nullptr || tabs->GetWidth() <= 0) return false;
  auto provider =
      std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(tabs->GetDataProvider());
  const int32_t index = provider ? provider->IndexOf("dailyspecials") : -1;
  if (index < tabs->GetFirstVisibleIndex() || index >= tabs->GetFirstVisibleIndex() + tabs->GetItemsPerPage())
    return false;
  const int32_t arrow = tabs->GetPreviousArrow() && tabs->GetPreviousArrow()->IsVisible() ? tabs->GetItemSize() : 0;
  fraction = static_cast<float>(arrow + (index - tabs->GetFirstVisibleIndex()) * tabs->GetItemSize() +
                                tabs->GetItemSize() / 2) /
             static_cast<float>(tabs->GetWidth());
  return true;
}

// The bottom bar's promotions menu, its promotions entry, then the tab.
bool DailySpecialsTab(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "dailySpecialsPromoViewPageCountdown")) return scene.Waited() > 60;
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "lobbyCombinedPromotionsViewTabCtrl")) {
    if (scene.Shown(stage, "lobbyBottomBarContextMenuContainer")) {
      scene.Click(stage, "lobbyBottomBarContextMenuList", 0);
    } else {
      scene.Click(stage, "lobbyOpenPromotionsButton");
    }
    return false;
  }
  float fraction = 0.0f;
  platform::SPoint point{};
  if (TabPoint(stage, fraction) &&
      scene.Run().ScreenPointOf(stage, "lobbyCombinedPromotionsViewTabCtrl", fraction, 0.5f, point)) {
    scene.Run().Click(point);
  }
  return false;
}

// The header's button opens the week; the selection's tween ends first.
bool DailySpecialsWeek(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "dailySpecialsFullViewPopupSelectedEventDataLayout")) return scene.Waited() > 60;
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

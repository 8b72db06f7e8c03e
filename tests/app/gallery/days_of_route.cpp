#include "tests/app/gallery/days_of_route.h"

#include <memory>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/promotions/views/combined_promotions_view_tab_ctrl_data_provider.h"

namespace {

// The tab of `itemId` in the strip, as a fraction of the strip's width;
// false while the strip has no such tab in view.
bool TabPoint(libvint::IStage* stage, const char* itemId, float& fraction) {
  const tndpokerlib::CTndStageLock lock(stage);
  auto* tabs =
      dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName("lobbyCombinedPromotionsViewTabCtrl"));
  if (tabs == nullptr || tabs->GetWidth() <= 0) return false;
  auto provider =
      std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(tabs->GetDataProvider());
  const int32_t index = provider ? provider->IndexOf(itemId) : -1;
  if (index < tabs->GetFirstVisibleIndex() || index >= tabs->GetFirstVisibleIndex() + tabs->GetItemsPerPage())
    return false;
  const int32_t arrow = tabs->GetPreviousArrow() && tabs->GetPreviousArrow()->IsVisible() ? tabs->GetItemSize() : 0;
  fraction = static_cast<float>(arrow + (index - tabs->GetFirstVisibleIndex()) * tabs->GetItemSize() +
                                tabs->GetItemSize() / 2) /
             static_cast<float>(tabs->GetWidth());
  return true;
}

bool DaysOfTab(CGalleryScene& scene) {
  if (scene.Shown(scene.Main(), "daysOfPromoView")) return scene.Waited() > 60;
  return scene.Every(60) && OpenPromotionsTab(scene, "daysofpromo");
}

// The calendar's tab, then its header button.
bool CalendarFullView(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "daysOfChristmasFullViewPopup")) return scene.Waited() > 60;
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "daysOfChristmasPromoView")) return OpenPromotionsTab(scene, "daysOfChristmas");
  scene.Click(stage, "lobbyCombinedPromotionsViewButtonCustomPromoPage");
  return false;
}

}  // namespace

bool OpenPromotionsTab(CGalleryScene& scene, const char* itemId) {
  libvint::IStage* stage = scene.Main();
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
  if (TabPoint(stage, itemId, fraction) &&
      scene.Run().ScreenPointOf(stage, "lobbyCombinedPromotionsViewTabCtrl", fraction, 0.5f, point)) {
    scene.Run().Click(point);
  }
  return false;
}

namespace {

// The weekly mission's tab: its open phase with its first open step expanded.
bool MissionPhase(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "missionDetailsPage")) return scene.Waited() > 60;
  if (!scene.Every(60)) return false;
  // The calendar's full view covers the tabs.
  if (scene.Shown(stage, "daysOfChristmasFullViewPopup")) {
    scene.Click(stage, "daysOfChristmasFullViewPopupButtonClose");
    return false;
  }
  return OpenPromotionsTab(scene, "missions13");
}

// The header's overview button over the phase page: the mission's phases.
bool MissionOverview(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "missionContextPage")) return scene.Waited() > 60;
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "missionDetailsPage")) return OpenPromotionsTab(scene, "missions13");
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
    return open && scene.Waited() > 60;
  }
  return scene.Every(60) && OpenPromotionsTab(scene, "frenchcup");
}

// The cup's header button: its full view.
bool CupFullView(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "frenchCupFullViewPopup")) return scene.Waited() > 60;
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "frenchCupPromoView")) return OpenPromotionsTab(scene, "frenchcup");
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
           {"cup-full-view", EGalleryWindow::kLobby, CupFullView}},
          nullptr};
}

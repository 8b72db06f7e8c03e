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
// false while the strip has no such tab in view, with `page` telling which
// way it lies (-1 before the strip's page, 1 after it, 0 for no such tab).
bool TabPoint(libvint::IStage* stage, const char* itemId, float& fraction, int32_t& page) {
  const tndpokerlib::CTndStageLock lock(stage);
  page = 0;
  auto* tabs =
      dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName("lobbyCombinedPromotionsViewTabCtrl"));
  if (tabs == nullptr || tabs->GetWidth() <= 0) return false;
  auto provider =
      std::dynamic_pointer_cast<tndpokerlib::CCombinedPromotionsViewTabCtrlDataProvider>(tabs->GetDataProvider());
  const int32_t index = provider ? provider->IndexOf(itemId) : -1;
  if (index < 0) return false;
  if (index < tabs->GetFirstVisibleIndex() || index >= tabs->GetFirstVisibleIndex() + tabs->GetItemsPerPage()) {
    page = index < tabs->GetFirstVisibleIndex() ? -1 : 1;
    return false;
  }
  const int32_t arrow = tabs->GetPreviousArrow() && tabs->GetPreviousArrow()->IsVisible() ? tabs->GetItemSize() : 0;
  fraction = static_cast<float>(arrow + (index - tabs->GetFirstVisibleIndex()) * tabs->GetItemSize() +
                                tabs->GetItemSize() / 2) /
             static_cast<float>(tabs->GetWidth());
  return true;
}

// The promotions window from the bottom bar, then the tab of `itemId`.
bool OpenTab(CGalleryScene& scene, const char* itemId) {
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
  int32_t page = 0;
  platform::SPoint point{};
  if (TabPoint(stage, itemId, fraction, page)) {
    if (scene.Run().ScreenPointOf(stage, "lobbyCombinedPromotionsViewTabCtrl", fraction, 0.5f, point)) {
      scene.Run().Click(point);
    }
    return false;
  }
  // A tab off the strip's page: the arrow towards it.
  auto* tabs =
      dynamic_cast<tndpokerlib::CPromoViewTabControl*>(stage->FindObjectByName("lobbyCombinedPromotionsViewTabCtrl"));
  const libvint::CDisplayObject* arrow = nullptr;
  if (tabs != nullptr && page != 0) arrow = (page < 0 ? tabs->GetPreviousArrow() : tabs->GetNextArrow()).get();
  if (arrow != nullptr && arrow->IsVisible() && scene.Run().ScreenPointOfObject(stage, arrow, 0.5f, 0.5f, point)) {
    scene.Run().Click(point);
  }
  return false;
}

bool DaysOfTab(CGalleryScene& scene) {
  if (scene.Shown(scene.Main(), "daysOfPromoView")) return scene.Waited() > 60;
  return scene.Every(60) && OpenTab(scene, "daysofpromo");
}

// The calendar's tab, then its header button.
bool CalendarFullView(CGalleryScene& scene) {
  libvint::IStage* stage = scene.Main();
  if (scene.Shown(stage, "daysOfChristmasFullViewPopup")) return scene.Waited() > 60;
  if (!scene.Every(60)) return false;
  if (!scene.Shown(stage, "daysOfChristmasPromoView")) return OpenTab(scene, "daysOfChristmas");
  scene.Click(stage, "lobbyCombinedPromotionsViewButtonCustomPromoPage");
  return false;
}

}  // namespace

bool GalleryOpenPromotionsTab(CGalleryScene& scene, const char* itemId) { return OpenTab(scene, itemId); }

SGalleryRoute DaysOfRoute() {
  return {"days-of",
          {"--tournaments", "0", "--promotions"},
          {{"promotions-days-of", EGalleryWindow::kLobby, DaysOfTab},
           {"calendar-full-view", EGalleryWindow::kLobby, CalendarFullView}},
          nullptr};
}

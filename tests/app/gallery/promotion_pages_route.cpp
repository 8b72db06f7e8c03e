#include "tests/app/gallery/promotion_pages_route.h"

#include <string>

#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/gallery_scene.h"
#include "tests/app/gallery/promotion_tabs.h"

namespace {

// The tab of the hub item, shown once its page is laid out.
SGalleryScreen TabScreen(const char* screen, const char* itemId, const char* page) {
  return {screen, EGalleryWindow::kLobby, [itemId, page](CGalleryScene& scene) {
            if (scene.Shown(scene.Main(), page)) return CX11ClientRun::LayoutSettled(scene.Main(), page);
            return scene.Every(60) && OpenPromotionTab(scene, itemId);
          }};
}

}  // namespace

SGalleryRoute PromotionPagesRoute() {
  return {"promotion-pages",
          {"--tournaments", "10", "--promotions", "--virtual-promotions"},
          {TabScreen("promotions-token-wheel", "tridora21", "tridora21PromoViewPage"),
           TabScreen("promotions-bonus-time", "bonustime", "bonusTimePromoViewPage"),
           TabScreen("promotions-sports-predictor", "sportspredictor", "sportsPredictorPromoView"),
           TabScreen("promotions-virtual-phased", "_virtualPhasedMTT", "phasedMTTVirtualPromoPage"),
           TabScreen("promotions-virtual-series", "_virtualSeriesMTT", "seriesMTTVirtualPromoPage"),
           TabScreen("promotions-virtual-highroller", "_virtualHighrollerNights", "highrollerNightsVirtualPromoPage"),
           TabScreen("promotions-virtual-generic", "freerollWeek", "virtualPromoGenericMTTPage")},
          nullptr};
}
